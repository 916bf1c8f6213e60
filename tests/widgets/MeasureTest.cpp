// Row measuring over the fixed-metric facility: advance 6 and line height 15 at size 12, bold one
// pixel wider.
#include <gtest/gtest.h>

#include "LabelProbe.h"
#include "QtPrinters.h"

using ferrovane::testing::LabelProbe;

// The row's text goes through both measures on a fresh label, so a case fails separately for its
// width and its height.
TEST(HtmlLabelMeasure, WidthAndHeightOfRows)
{
    struct Case {
        const char* row;
        double scale;
        double width;
        double height;
    };
    // A width is a fixed 2 plus the advances: "abc" gives 2 + 3 * 6 = 20, and at scale 2 it gives
    // 2 + 3 * 12 = 38, so the 2 is not scaled. An A at size 20 advances 10 and raises the whole
    // row to 25, hence 2 + 10 + 6 = 18. Entities are not decoded, so the ampersand row counts five
    // characters, while the surrogate pair in the last row advances once.
    const Case cases[] = {
        {"", 1, 2, 0},
        {"<b></b>", 1, 2, 0},
        {"abc", 1, 20, 15},
        {"abc", 2, 38, 30},
        {"x<>y", 1, 20, 15},
        {"<font size=20>A</font>b", 1, 18, 25},
        {"<p>x</p>", 1, 8, 15},
        {"&amp;", 1, 32, 15},
        {"<b>x</b>", 1, 9, 15},
        {"<a href=x>a</a>", 1, 8, 15},
        {"1 < 2", 1, 32, 15},
        // Carriage returns and code 3 are passed over by the width and counted by the height.
        {"\x03", 1, 2, 15},
        {"\r", 1, 2, 15},
        {"a\rb", 1, 14, 15},
        // A line feed ends the measure.
        {"ab\n<font size=40>cdefg", 1, 14, 15},
        {"\xF0\x9F\x98\x80", 1, 8, 15},
    };
    for (const Case& c : cases) {
        LabelProbe label(c.scale);
        const QString row = QString::fromUtf8(c.row);
        EXPECT_DOUBLE_EQ(label.GetHTMLTextWidth(row), c.width) << c.row << " at " << c.scale;
        EXPECT_DOUBLE_EQ(label.GetHTMLTextHeight(row, 0), c.height) << c.row << " at " << c.scale;
    }
    LabelProbe label;
    EXPECT_DOUBLE_EQ(label.GetHTMLTextWidth(QString(QChar(0)) + u'a'), 8) << "code 0 is passed over";
    // Unlike the carriage return and code 3 above, code 0 gives the row no height either.
    EXPECT_DOUBLE_EQ(label.GetHTMLTextHeight(QString(QChar(0)), 0), 0);
}

TEST(HtmlLabelMeasure, SpacingFactorsScaleAdvancesAndLineHeights)
{
    struct Case {
        double characterSpacing;
        double lineSpacing;
        double width;
        double height;
    };
    // The character factor scales the advances but not the fixed 2, and a negative one is not
    // clamped: -1 gives 2 - 18 = -16. A line factor of 1.5 turns 15 into 22.5, while 0.5 leaves
    // 15, so it does not shrink the line.
    const Case cases[] = {
        {2, 1, 2 + 3 * 6 / 100.0 * 200, 15}, {0.5, 1, 2 + 9, 15}, {0, 1, 2, 15}, {-1, 1, 2 - 18, 15},
        {1, 1.5, 20, 15 / 100.0 * 150},      {1, 0.5, 20, 15},
    };
    for (const Case& c : cases) {
        LabelProbe label;
        label.setCharacterSpacing(c.characterSpacing);
        label.setLineSpacing(c.lineSpacing);
        EXPECT_DOUBLE_EQ(label.GetHTMLTextWidth(QStringLiteral("abc")), c.width) << c.characterSpacing;
        EXPECT_DOUBLE_EQ(label.GetHTMLTextHeight(QStringLiteral("abc"), 0), c.height) << c.lineSpacing;
    }
}

TEST(HtmlLabelMeasure, WidthHeldToALimit)
{
    struct Case {
        const char* row;
        double limit;
        double width;
    };
    // Here the fixed part is 1. With less than 4 to spare the limit itself comes back: 25 stands
    // under 29, but 28.9 gives 28.9. A carriage return or code 3 starts a new stretch and the
    // widest one counts, six characters giving 1 + 36 = 37.
    const Case cases[] = {
        {"", 100, 1},
        {"x", 0, 0},
        {"abcd", 100, 25},
        {"abcdefghij", 30, 30},
        {"abcd", 29, 25},
        {"abcd", 28.9, 28.9},
        {"ab\rabcdef", 1000, 37},
        {"abcdef\x03"
         "ab",
         1000, 37},
        {"ab\ncdefgh", 1000, 13},
        {"<font face='x'>ab", 1000, 13},
    };
    LabelProbe label;
    // This measure ignores the spacing: with it "abcd" would be 1 + 4 * 18 = 73 and not 25.
    label.setCharacterSpacing(3);
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(label.GetHTMLTextWidth2(QString::fromUtf8(c.row), c.limit), c.width) << c.row;
}

TEST(HtmlLabelMeasure, LargestIsTheTruncatedGreatestValueAboveZero)
{
    struct Case {
        QList<double> values;
        qint64 largest;
    };
    // The fraction is dropped, not rounded, so 2.9 gives 2; an empty list and a negative value
    // both give 0.
    const Case cases[] = {{{}, 0},         {{-3.5}, 0},      {{0.5}, 0},
                          {{2.9, 2.1}, 2}, {{1, 7.9, 3}, 7}, {{2.1, 2.9}, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(LabelProbe::GetLargest(c.values), c.largest);
}
