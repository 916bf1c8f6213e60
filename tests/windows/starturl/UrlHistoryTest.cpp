#include <gtest/gtest.h>

#include "windows/starturl/core/UrlHistory.h"

using namespace ferrovane;
using namespace ferrovane::history;

namespace {

StringArray historyOf(const QStringList& entries)
{
    StringArray h(0);
    for (const QString& e : entries)
        h.append(e);
    return h;
}

QStringList entriesOf(const StringArray& h)
{
    QStringList out;
    for (int i = 1; i <= h.upperBound(); ++i)
        out << h.at(i);
    return out;
}

QStringList numbered(int first, int last)
{
    QStringList out;
    for (int i = first; i <= last; ++i)
        out << QStringLiteral("http://site%1.example/").arg(i);
    return out;
}

// Rows of (url, name, flag) as the URL-lists window stores them.
StringTable listsOf(std::initializer_list<std::array<const char*, 3>> rows)
{
    StringTable t(0, 5);
    for (const auto& r : rows) {
        const int i = t.appendRow();
        t.at(i, 1) = QString::fromUtf8(r[0]);
        t.at(i, 2) = QString::fromUtf8(r[1]);
        t.at(i, 3) = QString::fromUtf8(r[2]);
    }
    return t;
}

const QString kClear = QStringLiteral("Clear Menu");

TEST(UrlHistory, NewestFirstAndCappedAtTheMaximum)
{
    StringArray empty(0);
    EXPECT_TRUE(add(empty, QStringLiteral("http://a.example/"), 25));
    EXPECT_EQ(entriesOf(empty), QStringList{QStringLiteral("http://a.example/")});

    StringArray h24 = historyOf(numbered(1, 24));
    EXPECT_TRUE(add(h24, QStringLiteral("http://new.example/"), 25));
    EXPECT_EQ(h24.upperBound(), 25);
    EXPECT_EQ(entriesOf(h24), QStringList{QStringLiteral("http://new.example/")} + numbered(1, 24));

    StringArray h25 = historyOf(numbered(1, 25));
    EXPECT_TRUE(add(h25, QStringLiteral("http://new.example/"), 25));
    EXPECT_EQ(h25.upperBound(), 25);
    EXPECT_EQ(entriesOf(h25), QStringList{QStringLiteral("http://new.example/")} + numbered(1, 24))
        << "the oldest goes";
}

TEST(UrlHistory, AKnownUrlInAnotherLetterCaseChangesNothing)
{
    StringArray h = historyOf(
        {QStringLiteral("http://a.example/"), QStringLiteral("http://Known.example/Path")});
    const StringArray before = h;
    EXPECT_FALSE(add(h, QStringLiteral("HTTP://KNOWN.EXAMPLE/path"), 25));
    EXPECT_EQ(h, before);
    EXPECT_TRUE(add(h, QStringLiteral(" http://a.example/"), 25)) << "the duplicate test does not trim";
}

TEST(UrlHistory, APasswordInTheUserPartIsNotKept)
{
    struct Case {
        const char* url;
        const char* entry;
    };
    const Case cases[] = {
        {"http://ann:secret@example.com/a", "http://ann@example.com/a"},
        {"https://ann:p@ss@example.com:8443/", "https://ann@example.com:8443/"},
        {"ann:secret@example.com", "ann@example.com"},
        {"http://ann@example.com:8080/", "http://ann@example.com:8080/"},
        {"http://example.com/?mail=a:b@c", "http://example.com/?mail=a:b@c"},
        {"http://example.com:81/x", "http://example.com:81/x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(historyEntry(QString::fromUtf8(c.url)), QString::fromUtf8(c.entry)) << c.url;

    StringArray h = historyOf({QStringLiteral("http://ann@example.com/")});
    EXPECT_FALSE(add(h, QStringLiteral("http://ann:other@example.com/"), 25));
}

TEST(UrlHistory, StartBoxRows)
{
    struct Case {
        const char* name;
        QStringList history;
        StringTable lists;
        QStringList rows;
    };
    const Case cases[] = {
        {"nothing_gives_no_rows", {}, listsOf({}), {}},
        {"history_only",
         {QStringLiteral("http://b/"), QStringLiteral("  http://a/ "), QStringLiteral("   ")},
         listsOf({}),
         {QStringLiteral("http://b/"), QStringLiteral("http://a/"), QString(), kClear}},
        {"list_only_has_no_empty_row_above_the_name",
         {},
         listsOf({{"http://x/", "Shops", "1"}}),
         {QStringLiteral("Shops"), QString(), kClear}},
        {"history_and_lists",
         {QStringLiteral("http://b/")},
         listsOf({{"u1", "Shops", "0"},
                  {"u2", "Work", "1"},
                  {"u3", "shops", "1"},
                  {"u4", "WORK", "1"},
                  {"u5", "Shops", "1"}}),
         {QStringLiteral("http://b/"), QString(), QStringLiteral("Work"), QStringLiteral("shops"), QString(),
          kClear}},
        {"disabled_only_and_blank_names_give_no_row",
         {},
         listsOf({{"u1", "Off", "0"}, {"u2", "   ", "1"}, {"u3", "", "1"}, {"u4", "Odd", "1 "}}),
         {}},
        {"names_are_shown_untrimmed",
         {},
         listsOf({{"u1", " Padded ", "1"}}),
         {QStringLiteral(" Padded "), QString(), kClear}},
        {"names_holding_angle_brackets",
         {},
         listsOf({{"u", "a", "1"}, {"u", "b", "1"}, {"u", "a><b", "1"}, {"u", "<c>", "1"}, {"u", "c", "1"}}),
         {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("<c>"), QString(), kClear}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(startBoxRows(historyOf(c.history), c.lists, kClear), c.rows) << c.name;
}

TEST(UrlHistory, PickedRowsAreToldApartByTheirText)
{
    EXPECT_EQ(pickOf(QStringLiteral("clear menu"), kClear), StartBoxPick::ClearHistory);
    EXPECT_EQ(pickOf(QString(), kClear), StartBoxPick::EmptyRow);
    EXPECT_EQ(pickOf(QStringLiteral("http://a/"), kClear), StartBoxPick::Entry);
    StringArray h = historyOf({QStringLiteral("x")});
    clear(h);
    EXPECT_EQ(h.upperBound(), 0);
}

} // namespace
