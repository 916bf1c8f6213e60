// The paint path: text preparation, vertical and horizontal placement of rows, link rectangles
// in control points, and what the finished picture holds.
#include <gtest/gtest.h>

#include "LabelProbe.h"
#include "QtPrinters.h"

using ferrovane::testing::LabelProbe;

namespace {

// Gives left-right, top-bottom and address, so "0-6.4 -5-11 1" is a link from y -5 to y 11. The
// address is filled in last, which keeps a percent sign in it from being taken for a placeholder.
QStringList records(const LabelProbe& label)
{
    QStringList out;
    for (const auto& l : label.Links)
        out << QStringLiteral("%1-%2 %3-%4 %5").arg(l.X1).arg(l.X2).arg(l.Y1).arg(l.Y2).arg(l.URL);
    return out;
}

// Paints a label of size points at scale with text and returns its links.
QStringList paintedLinks(const QString& text, QSize size, double scale, qint64 align, qint64 valign)
{
    // A fresh label keeps one case from affecting the next. renderPicture() is called directly, so
    // no window or event loop is involved.
    LabelProbe label(scale);
    label.resize(size);
    label.setTextAlign(align);
    label.setTextAlignVertical(valign);
    label.setText(text);
    label.renderPicture();
    return records(label);
}

// An image without pixels counts as transparent, so callers must check the size as well.
bool transparent(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).alpha() != 0)
                return false;
    return true;
}

} // namespace

// Line endings in the raw text vanish, and break tags then become line feeds; in the other order
// the breaks would vanish too. Between two adjacent breaks a space is put in, which gives the
// empty row something to hold. "<br >" is not among the accepted spellings and stays as markup.
TEST(HtmlLabelLayout, TextPreparation)
{
    struct Case {
        const char* text;
        const char* prepared;
    };
    const Case cases[] = {
        {"a\r\nb", "ab"},          {"a\rb\nc", "abc"},
        {"a<br>b", "a\nb"},        {"a</br>b", "a\nb"},
        {"a<BR />b", "a\nb"},      {"a<Br/>b", "a\nb"},
        {"a<br><br>b", "a\n \nb"}, {"a<br><br><br>b", "a\n \n \nb"},
        {"<br>a<br>", "\na\n"},    {"a\n<br>b", "a\nb"},
        {"a<br >b", "a<br >b"},
    };
    LabelProbe label;
    for (const Case& c : cases) {
        label.setText(QString::fromUtf8(c.text));
        EXPECT_EQ(label.WorkText, QString::fromUtf8(c.text)) << "the setter keeps the raw text";
        // Works in place on WorkText, which the setter has filled; Text() must still return the
        // raw markup afterwards.
        label.PrepText();
        EXPECT_EQ(label.WorkText, QString::fromUtf8(c.prepared)) << c.text;
        EXPECT_EQ(label.Text(), QString::fromUtf8(c.text));
    }
}

TEST(HtmlLabelLayout, VerticalPlacementOfTheBlock)
{
    // Rows 15 pixels high; the second text's first row is 16 high.
    const QString two = QStringLiteral("<a href=1>a</a><br><a href=2>b</a>");
    // Size 12.8 gives a row height of 12.8 × 1.25 = 16 and an advance of 6.4.
    const QString tall = QStringLiteral("<a href=1><font size=12.8>a</font></a><br><a href=2>b</a>");
    struct Case {
        QString text;
        int height;
        qint64 valign;
        QStringList links;
    };
    // Two rows of 15 make a block of 30. In a height of 100 it starts at 0, at 35 when centred and
    // at 70 at the bottom; the unknown value 7 acts as top. A break at the end adds no row. The
    // tall block is 31 high: centred in 20 it starts at -5.5, recorded as -5, and at the bottom at
    // -11, so its first row begins above the control.
    const Case cases[] = {
        {two, 100, 0, {"0-6 0-15 1", "0-6 15-30 2"}},
        {two, 100, 1, {"0-6 35-50 1", "0-6 50-65 2"}},
        {two, 100, 2, {"0-6 70-85 1", "0-6 85-100 2"}},
        {two, 100, 7, {"0-6 0-15 1", "0-6 15-30 2"}},
        {QStringLiteral("<a href=1>a</a><br>"), 100, 2, {"0-6 85-100 1"}},
        {QStringLiteral("<a href=1>a</a><br><br><a href=2>b</a>"), 100, 0, {"0-6 0-15 1", "0-6 30-45 2"}},
        {tall, 20, 1, {"0-6.4 -5-11 1", "0-6 11-26 2"}},
        {tall, 20, 2, {"0-6.4 -11-5 1", "0-6 5-20 2"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(paintedLinks(c.text, QSize(200, c.height), 1, 0, c.valign), c.links)
            << c.text.toStdString() << " valign " << c.valign;
    EXPECT_EQ(paintedLinks(QStringLiteral("x<br><a href=1>a</a>"), QSize(100, 50), 2, 0, 0),
              QStringList({"0-6 15-30 1"}))
        << "a row at y 30 with height 30 at scale 2";
}

TEST(HtmlLabelLayout, HorizontalPlacementShiftsLinksByWholePoints)
{
    // A row 101 pixels wide: 2 plus one character of advance 99.
    struct Case {
        double scale;
        qint64 align;
        QStringList links;
    };
    // The control is 300 pixels wide at both scales. Centring gives (300 - 101) / 2 = 99.5,
    // recorded as 99; at scale 2 that is 49.75 points, recorded as 49. Right alignment starts at
    // 199. The height of 247.5 is recorded as 247, or 123 at scale 2. Alignments 4 and -1 leave
    // the link unshifted and with no height.
    const Case cases[] = {
        {1, 0, {"0-99 0-247 u"}},    {1, 1, {"0-99 0-247 u"}},   {1, 2, {"99-198 0-247 u"}},
        {1, 3, {"199-298 0-247 u"}}, {2, 0, {"0-49.5 0-123 u"}}, {2, 2, {"49-98 0-123 u"}},
        {2, 3, {"99-148 0-123 u"}},  {1, 4, {"0-99 0-0 u"}},     {1, -1, {"0-99 0-0 u"}},
    };
    for (const Case& c : cases) {
        // Dividing by the scale keeps the drawn size at 198 pixels, and so the advance at 99.
        const QString text = QStringLiteral("<a href=u><font size=%1>a</font></a>").arg(198 / c.scale);
        const QSize size(int(300 / c.scale), int(500 / c.scale));
        EXPECT_EQ(paintedLinks(text, size, c.scale, c.align, 0), c.links) << c.scale << " align " << c.align;
    }
}

// At scale 2 a character is 12 pixels wide and 24 high. "xx" takes pixels 0-24 and "link" 24-72,
// which is 12-36 in points. The underline is the pixel row at y 24.
TEST(HtmlLabelLayout, PictureHoldsRowsInTheirColoursWithinTheMargin)
{
    LabelProbe label(2);
    label.resize(100, 20);
    label.setLinkColor(QColor(0, 0, 255));
    label.setText(QStringLiteral("xx<a href=u>link</a>") + QString(40, u'a'));
    const QImage picture = label.renderPicture();
    ASSERT_EQ(picture.size(), QSize(200, 40));
    ASSERT_EQ(records(label), QStringList({"12-36 0-15 u"}));
    EXPECT_EQ(picture.pixelColor(2, 2), QColor(0, 0, 0));
    EXPECT_EQ(picture.pixelColor(30, 2), QColor(0, 0, 255)) << "inside the link's rectangle";
    EXPECT_EQ(picture.pixelColor(30, 24), QColor(0, 0, 255)) << "the underline";
    EXPECT_EQ(picture.pixelColor(30, 26).alpha(), 0);
    // The row is cut 20 points before the right edge.
    EXPECT_EQ(picture.pixelColor(159, 2).alpha(), 255);
    // The margin of 20 points is 40 pixels here, so drawing ends at 160. The fourteenth character
    // spans 156-168 and is cut in the middle, not dropped whole.
    for (int x = 160; x < 200; ++x)
        ASSERT_EQ(picture.pixelColor(x, 2).alpha(), 0) << x;
}

TEST(HtmlLabelLayout, NothingIsDrawnWithoutRoomOrText)
{
    struct Case {
        const char* name;
        QSize size;
        QString text;
        qint64 align;
    };
    // A control 20 points wide is all margin and leaves nothing to draw in. In these cases the
    // picture still has its full size but stays transparent.
    const Case cases[] = {
        {"empty text", QSize(100, 20), QString(), 0},
        {"20 points wide", QSize(20, 20), QStringLiteral("<a href=u>abc</a>"), 0},
        {"unknown alignment", QSize(100, 20), QStringLiteral("abc"), 7},
    };
    for (const Case& c : cases) {
        LabelProbe label;
        label.resize(c.size);
        label.setTextAlign(c.align);
        label.setText(c.text);
        const QImage picture = label.renderPicture();
        EXPECT_EQ(picture.size(), c.size) << c.name;
        EXPECT_TRUE(transparent(picture)) << c.name;
    }

    LabelProbe label;
    label.resize(100, 20);
    label.setText(QStringLiteral("<a href=u>abc</a>"));
    label.renderPicture();
    ASSERT_EQ(label.Links.size(), 1u);
    for (const QSize size : {QSize(100, 0), QSize(0, 20), QSize(0, 0)}) {
        label.resize(size);
        EXPECT_TRUE(label.renderPicture().isNull());
        EXPECT_TRUE(label.Links.empty()) << "the paint still empties the links";
        // Painting at full size again refills Links; otherwise the next round would find them
        // empty whatever the paint did.
        label.resize(100, 20);
        label.renderPicture();
    }
    // A zero or negative measure is refused with false.
    EXPECT_FALSE(label.DrawHTMLText(0, 20));
    EXPECT_FALSE(label.DrawHTMLText(100, -1));
}

TEST(HtmlLabelLayout, LineEndingsInTheTextDoNotBreakRows)
{
    LabelProbe label;
    label.resize(100, 40);
    label.setText(QStringLiteral("a\r\nb"));
    label.renderPicture();
    ASSERT_EQ(label.fake->drawn.size(), 2u);
    // The second character follows directly after the first, whose advance is 6, on the same
    // baseline: the line ending left neither a row nor a space.
    EXPECT_EQ(label.fake->drawn[1].x, 6);
    EXPECT_EQ(label.fake->drawn[1].baseline, label.fake->drawn[0].baseline);
}
