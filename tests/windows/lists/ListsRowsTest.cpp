/*
 * Checks the plain functions behind the URL list with small tables of input and expected output:
 * cutting dropped text into lines, gathering list names for a menu, and reading, writing and
 * applying column-width texts. No window or fixture is involved.
 */
#include <gtest/gtest.h>

#include "windows/lists/ColumnWidths.h"
#include "windows/lists/UrlListRows.h"

using namespace ferrovane;
using namespace ferrovane::urllists;

namespace {

TEST(ListsRows, DroppedLines)
{
    struct Case {
        const char* text;
        bool fromFile;
        QStringList lines;
    };
    // Text from a file ends a line at CRLF, CR or LF. Other text splits at LF alone and loses its
    // CRs and tabs, so "a\r\nb\rc" gives a, b, c in one case and a, bc in the other.
    const Case cases[] = {
        {"a\n\nb\n", true, {"a", "", "b", ""}},
        {"a\r\nb\rc", true, {"a", "b", "c"}},
        {"a\r\nb\rc", false, {"a", "bc"}},
        {"x\ty", false, {"xy"}},
        {"", true, {}},
        {"\n", false, {"", ""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(droppedLines(QString::fromUtf8(c.text), c.fromFile), c.lines) << c.text;
}

TEST(ListsRows, MenuNamesOnceIgnoringCase)
{
    const std::vector<UrlListRow> rows = {
        {"u", "Work", true}, {"u", "work", true}, {"u", "Home", false},
        {"u", "", true},     {"u", "WORK", true}, {"u", "", true},
    };
    // The first spelling met wins and keeps its place, and the empty name counts as a name.
    EXPECT_EQ(menuNames(rows), (QStringList{"Work", "Home", ""}));
}

TEST(ListsRows, ColumnWidthsText)
{
    struct Case {
        const char* text;
        bool valid;
        const char* formatted;
        QList<int> pixels; // of two columns in 400 pixels
    };
    // Stars share what is left: "*,3*" cuts 400 into four parts and gives 100 and 300. A lone
    // "120" leaves the second column the other 280.
    const Case cases[] = {
        {"80%,20%", true, "80%,20%", {320, 80}},
        {"250,*", true, "250,*", {250, 150}},
        {"100px, 2*", true, "100,2*", {100, 300}},
        {"*,3*", true, "*,3*", {100, 300}},
        {"120", true, "120", {120, 280}},
        {"", false, "", {}},
        {"wide", false, "", {}},
        {"10%,-5", false, "", {}},
        {"50%,,", false, "", {}},
    };
    for (const Case& c : cases) {
        const auto parsed = parseColumnWidths(QString::fromLatin1(c.text));
        ASSERT_EQ(parsed.has_value(), c.valid) << c.text;
        if (!parsed)
            continue;
        EXPECT_EQ(formatColumnWidths(*parsed), QLatin1String(c.formatted)) << c.text;
        EXPECT_EQ(columnPixels(*parsed, 2, 400), c.pixels) << c.text;
    }
}

} // namespace
