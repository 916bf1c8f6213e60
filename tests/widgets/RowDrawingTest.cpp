// Row drawing: the row picture's size, where characters go, and the link records a row leaves.
#include <gtest/gtest.h>

#include "LabelProbe.h"
#include "QtPrinters.h"

using ferrovane::testing::LabelProbe;

namespace {

// "X1-X2 Y1-Y2 url row" for each record.
QStringList records(const LabelProbe& label)
{
    QStringList out;
    for (const auto& l : label.Links)
        out << QStringLiteral("%1-%2 %3-%4 %5 %6")
                   .arg(l.X1)
                   .arg(l.X2)
                   .arg(l.Y1)
                   .arg(l.Y2)
                   .arg(l.URL)
                   .arg(l.Row);
    return out;
}

} // namespace

TEST(HtmlLabelRowDrawing, LinkRecordsOfARow)
{
    struct Case {
        const char* row;
        double scale;
        QStringList links;
    };
    // Link coordinates are in unscaled units and leave out the fixed 2 of the width: at scale 2,
    // "cd" still runs from 12 to 24, and size 11 ends at 5.5. A URL stops at its second equals
    // sign and loses its quotes. A closing abbr tag also ends a record but keeps the URL, so "cd"
    // gets a second one. An inner href replaces the outer, and a link without text or without a
    // closing tag leaves no record.
    const Case cases[] = {
        {"<a href=x>abc</a>", 1, {"0-18 0-0 x 4"}},
        {"ab<a href=x>cd</a>", 2, {"12-24 0-0 x 4"}},
        {"<font size=11><a href=x>a</a></font>", 2, {"0-5.5 0-0 x 4"}},
        {"<a href=\"page?id=3\">p</a>", 1, {"0-6 0-0 page?id 4"}},
        {"<a href='it's'>p</a>", 1, {"0-6 0-0 its 4"}},
        {"<A HREF=x>ab</A>", 1, {"0-12 0-0 x 4"}},
        {"<a>x</a>", 1, {}},
        {"<a href=x>abc", 1, {}},
        {"<a href=x></a>", 1, {}},
        {"<a name=q>x</a>", 1, {}},
        {"<a name=q>x<a href=y>z</a></a>", 1, {"6-12 0-0 y 4"}},
        {"<a href=x>ab</abbr>cd</a>", 1, {"0-12 0-0 x 4", "12-24 0-0 x 4"}},
        {"<a href=o><a href=n>k</a></a>", 1, {"0-6 0-0 n 4"}},
        {"<a href=1>a</a> <a href=2>b</a>", 1, {"0-6 0-0 1 4", "12-18 0-0 2 4"}},
        {"a\n<a href=x>b</a>", 1, {"0-6 12-12 x 4"}},
        {"<a href=x>a\rb\x03"
         "c</a>",
         1,
         {"0-18 0-0 x 4"}},
    };
    for (const Case& c : cases) {
        LabelProbe label(c.scale);
        // The width of 10000 is far beyond these rows, so nothing is cut; the final 4 is the row
        // number that comes back as the last field of a record.
        label.DrawHTMLTextRow(QString::fromUtf8(c.row), 10000, 0, 0, 4);
        EXPECT_EQ(records(label), c.links) << c.row << " at " << c.scale;
    }
}

TEST(HtmlLabelRowDrawing, PictureSizeAndCharacterPlacement)
{
    LabelProbe label;
    const std::optional<QImage> picture = label.DrawHTMLTextRow(QStringLiteral("<font size=20>A</font>b"),
                                                                1000, 0, 0, 0);
    // An assertion that stops the test, because the lines below dereference the optional.
    ASSERT_TRUE(picture);
    // The picture takes the measured size: 2 + 10 + 6 wide, and 25 high for the size 20 character.
    EXPECT_EQ(picture->size(), QSize(18, 25));
    EXPECT_EQ(picture->pixelColor(0, 0).alpha(), 255) << "A's box starts at the top";
    EXPECT_EQ(picture->pixelColor(17, 24).alpha(), 0) << "no background";
    ASSERT_EQ(label.fake->drawn.size(), 2u);
    // The tops are level: each baseline stands at its own ascent.
    EXPECT_EQ(label.fake->drawn[0].baseline, 20);
    EXPECT_EQ(label.fake->drawn[1].baseline, 12);
    // The pen has moved by the advance of A, 10 at size 20.
    EXPECT_EQ(label.fake->drawn[1].x, 10);

    // The fake keeps adding to its list, so the characters of the first row have to go before the
    // next one is checked.
    label.fake->drawn.clear();
    label.DrawHTMLTextRow(QStringLiteral("a\rb\x03") + QChar(0) + u'c', 1000, 0, 0, 0);
    QList<double> xs;
    for (const auto& d : label.fake->drawn)
        xs << d.x;
    // Six characters go in and three are drawn; the carriage return, code 3 and code 0 leave no
    // entry at all.
    EXPECT_EQ(xs, QList<double>({0, 6, 12})) << "skipped characters do not advance the pen";

    // No picture is made when there is no area to draw: an empty row or one of bare tags has
    // height 0, and the last row is given a width of 0.
    EXPECT_FALSE(label.DrawHTMLTextRow(QString(), 1000, 0, 0, 0));
    EXPECT_FALSE(label.DrawHTMLTextRow(QStringLiteral("<b><i></i></b>"), 1000, 0, 0, 0));
    EXPECT_FALSE(label.DrawHTMLTextRow(QStringLiteral("abc"), 0, 0, 0, 0));
    EXPECT_TRUE(label.Links.empty());
}

TEST(HtmlLabelRowDrawing, ARowWiderThanTheGreatestWidthIsCutNotWrapped)
{
    LabelProbe label;
    const std::optional<QImage> picture = label.DrawHTMLTextRow(QStringLiteral("abcdef<a href=x>gh</a>"),
                                                                20.5, 0, 0, 0);
    ASSERT_TRUE(picture);
    // The row needs 2 + 8 * 6 = 50, so the limit of 20.5 applies and is cut to 20 whole pixels.
    EXPECT_EQ(picture->size(), QSize(20, 15));
    // Column 19 lies in the box of the fourth character, which runs from 18 to 24, so that
    // character is drawn partly and not dropped.
    EXPECT_EQ(picture->pixelColor(19, 5).alpha(), 255);
    // The link starts after six characters, at 6 * 6 = 36, although the picture ends at 20.
    EXPECT_EQ(records(label), QStringList({"36-48 0-0 x 0"}))
        << "a link past the edge still gets coordinates";
    EXPECT_EQ(label.fake->drawn.size(), 8u) << "every character is still drawn";
}
