/*
 * Checks the tables behind the export dialog's two pop-ups and the path from a stored tag or a row
 * text to a charset name and on to an ICU converter. Tags are what the preferences keep, so they
 * are pinned one by one: a changed tag would give a stored choice another meaning.
 */
#include <gtest/gtest.h>

#include "AppFixture.h"
#include "text/moToolbox.h"
#include "windows/export/core/ExportFormats.h"

using namespace ferrovane;
using namespace ferrovane::exporting;

namespace {

using ExportFormats = ferrovane::testing::AppFixture;

TEST_F(ExportFormats, FiveDelimitersWithTheirTagsAndCharacters)
{
    const QList<DelimiterRow> rows = delimiterRows();
    ASSERT_EQ(rows.size(), 5);
    const char* const texts[] = {"Tab", "Comma", "Colon", "Semicolon", "Space"};
    const char* const chars[] = {"\t", ",", ":", ";", " "};
    for (int i = 0; i < 5; ++i) {
        // For delimiters the tag equals the row position, which does not hold for encodings.
        EXPECT_EQ(rows[i].tag, i);
        EXPECT_EQ(rows[i].text, QLatin1String(texts[i]));
        EXPECT_EQ(rows[i].delimiter, QLatin1String(chars[i]));
        EXPECT_EQ(delimiterAt(i), QLatin1String(chars[i]));
    }
    // An index outside 0 to 4 gives a null string, not the nearest row.
    EXPECT_TRUE(delimiterAt(-1).isNull());
    EXPECT_TRUE(delimiterAt(5).isNull());
}

TEST_F(ExportFormats, FortyEightEncodingRowsWithTheStoredTags)
{
    const QList<EncodingRow> rows = encodingRows();
    ASSERT_EQ(rows.size(), 48);
    EXPECT_EQ(rows[0].text, QStringLiteral("None"));
    EXPECT_EQ(rows[0].tag, -1);
    int separators = 0;
    QList<qint64> tags;
    for (const EncodingRow& r : rows) {
        if (r.isSeparator())
            ++separators;
        else
            tags << r.tag;
    }
    EXPECT_EQ(separators, 7);
    for (int position : {1, 18, 26, 29, 31, 33, 37})
        EXPECT_TRUE(rows[position].isSeparator()) << position;
    // The tags have gaps and do not run in order: 50 stands between 11 and 12, and 15 is missing.
    // A row must therefore be found by its tag. These 41 tags and the 7 separators make up the 48
    // rows.
    const QList<qint64> expected = {-1, 0,  1,  2,  3,   4,  5,  6,  7,  8,   9,  10, 11, 50,
                                    12, 13, 14, 90, 100, 16, 17, 18, 19, 110, 21, 60, 70, 80,
                                    23, 24, 25, 27, 28,  29, 30, 31, 32, 33,  34, 35, 36};
    EXPECT_EQ(tags, expected);
    EXPECT_EQ(rows[14].text, QStringLiteral("ISO-8859-15 Europe (\u20ac)"));
    EXPECT_EQ(rows[23].text, QStringLiteral("X-EUC-TW Chinese Taiwan"));
    EXPECT_EQ(rows[47].text, QStringLiteral("Windows-874 DOS/Windows Thai"));
}

TEST_F(ExportFormats, CharsetNameIsTheTextUpToTheFirstBlank)
{
    EXPECT_EQ(charsetNameOfTag(12), QStringLiteral("ISO-2022-JP"));
    EXPECT_EQ(charsetNameOfTag(50), QStringLiteral("ISO-8859-15"));
    // The None row exists under tag -1 but yields no charset name here, although charsetNameOf()
    // returns "None" for its text. Tag 15 belongs to no row.
    EXPECT_TRUE(charsetNameOfTag(-1).isEmpty());
    EXPECT_TRUE(charsetNameOfTag(-666).isEmpty());
    EXPECT_TRUE(charsetNameOfTag(15).isEmpty());
    EXPECT_EQ(charsetNameOf(QStringLiteral("X-EUC-TW Chinese Taiwan")), QStringLiteral("X-EUC-TW"));
    EXPECT_EQ(charsetNameOf(QStringLiteral("Shift-JIS Japanese")), QStringLiteral("Shift-JIS"));
    EXPECT_EQ(charsetNameOf(QStringLiteral("None")), QStringLiteral("None"));
}

// Every one of the 40 charset rows resolves, under the installed ICU, to a converter of its own
// charset: none falls to the default encoding and none is refused.
TEST_F(ExportFormats, EveryCharsetRowHasItsOwnConverter)
{
    int charsetRows = 0;
    for (const EncodingRow& r : encodingRows()) {
        if (r.isSeparator() || r.tag == kNoneEncodingTag)
            continue;
        ++charsetRows;
        const QString name = charsetNameOf(r.text);
        const TextEncoding e = moToolbox::Internet_CharsetToEncoding(name);
        ASSERT_FALSE(e.isNil()) << r.text.toStdString();
        EXPECT_TRUE(encodingConverters().hasConverter(e))
            << r.text.toStdString() << " -> " << e.name().toStdString();
        // An unresolved name can come back as the default encoding, UTF-8, which does have a
        // converter. Only the UTF-8 row itself may therefore end at that name.
        if (name != QLatin1String("UTF-8")) {
            EXPECT_NE(e.name(), QStringLiteral("UTF-8")) << r.text.toStdString() << " fell to the default";
        }
    }
    // 48 rows less 7 separators and None; the count shows that the loop has skipped no charset
    // row.
    EXPECT_EQ(charsetRows, 40);

    // Rows ICU knows by no IANA or MIME name.
    struct Case {
        const char* charset;
        const char* converter;
    };
    for (const Case& c : {Case{"EUC-CN", "ibm-1383_P110-1999"}, Case{"X-EUC-TW", "euc-tw-2014"},
                          Case{"Windows-874", "windows-874-2000"}, Case{"Shift-JIS", "ibm-943_P15A-2003"}})
        EXPECT_EQ(moToolbox::Internet_CharsetToEncoding(QLatin1String(c.charset)).name(),
                  QLatin1String(c.converter))
            << c.charset;
    EXPECT_FALSE(encodingConverters().hasConverter(TextEncoding()));
    EXPECT_FALSE(encodingConverters().hasConverter(TextEncoding(QStringLiteral("no-such-charset"))));
}

} // namespace
