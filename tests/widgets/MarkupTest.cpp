// The markup rules as drawing and measuring apply them: the open-tag stack, attributes, the
// style of each character and colour values.
#include <gtest/gtest.h>

#include "LabelProbe.h"
#include "QtPrinters.h"

using ferrovane::testing::FakeTextFacility;
using ferrovane::testing::LabelProbe;
using ferrovane::widgets::CharStyle;

namespace {

// "x:b/i/u face size #rrggbb" for each drawn character.
QString describe(const FakeTextFacility::Drawn& d)
{
    // The flags stand in the fixed order bold, italic, underline, with a dash for one that is off.
    // The colour name leaves out alpha.
    const CharStyle& s = d.style;
    QString flags;
    flags += s.bold ? u'b' : u'-';
    flags += s.italic ? u'i' : u'-';
    flags += s.underline ? u'u' : u'-';
    return d.text + u':' + flags + u' ' + s.face + u' ' + QString::number(double(s.size)) + u' '
           + s.color.name();
}

QStringList drawnStyles(LabelProbe& label, const QString& row)
{
    // The fake's log grows with every draw, so it is emptied to hold this row alone.
    label.fake->drawn.clear();
    // The width of 10000 is far beyond the test rows, so nothing is cut. The row goes in as
    // written, without text preparation.
    label.DrawHTMLTextRow(row, 10000, 0, 0, 0);
    QStringList out;
    for (const auto& d : label.fake->drawn)
        out << describe(d);
    return out;
}

} // namespace

// The newest entry is at the end of the list. Names match without regard to case, and a space
// after the stored name is allowed. An entry with attributes is matched for font and a, but not
// for b, so "b class=x" survives a closing b. The font match is a prefix match, which also takes
// "fonts". A match below the top is removed and leaves the entries above it.
TEST(HtmlLabelMarkup, ClosingTagsTakeTheNewestMatchingEntry)
{
    struct Case {
        QStringList stack;
        QString name;
        QStringList after;
    };
    const Case cases[] = {
        {{"b", "i"}, "b", {"i"}},
        {{"b", "b"}, "b", {"b"}},
        {{"B"}, "b", {}},
        {{"b class=x"}, "b", {"b class=x"}},
        {{"b"}, "b ", {"b"}},
        {{"b "}, "b ", {}},
        {{"font color=red", "font size=9"}, "font", {"font color=red"}},
        {{"fonts size=9"}, "FONT", {}},
        {{"font size=9"}, "font size=9", {}},
        {{"a href=x", "a href=y"}, "a", {"a href=x"}},
        {{"a"}, "a", {}},
        {{"a href=x"}, "abbr", {"a href=x"}},
        {{"p", "b"}, "p", {"b"}},
        {{"b"}, "i", {"b"}},
        {{}, "b", {}},
    };
    for (const Case& c : cases) {
        // The function edits the list it is given, so it gets a copy and the table stays intact
        // for the failure message.
        QStringList stack = c.stack;
        VedudizaHTMLLabel::RemoveFromArray(stack, c.name);
        EXPECT_EQ(stack, c.after) << c.stack.join(u',').toStdString() << " minus " << c.name.toStdString();
    }
}

TEST(HtmlLabelMarkup, HexToRGB)
{
    struct Case {
        const char* text;
        QColor color;
    };
    // Every "#" is dropped, then pairs of digits are read: "#abc" gives ab, c and nothing, or 171,
    // 12, 0. A pair that is not hexadecimal counts as 0, so "red" gives 0, 13, 0. Digits after the
    // sixth are ignored, and alpha stays 255.
    const Case cases[] = {
        {"#FF8000", QColor(255, 128, 0)},
        {"FF8000", QColor(255, 128, 0)},
        {"#abc", QColor(171, 12, 0)},
        {"", QColor(0, 0, 0)},
        {"#12#3456", QColor(18, 52, 86)},
        {"#717980", QColor(113, 121, 128)},
        {"#ffffff99", QColor(255, 255, 255)},
        {"red", QColor(0, 13, 0)},
        {"#", QColor(0, 0, 0)},
    };
    for (const Case& c : cases) {
        const QColor color = VedudizaHTMLLabel::HexToRGB(QString::fromUtf8(c.text));
        EXPECT_EQ(color, c.color) << c.text;
        EXPECT_EQ(color.alpha(), 255) << c.text;
    }
}

// Each character is drawn by itself, in the style that the open tags give at that point. The emoji
// is a surrogate pair in UTF-16 but still one drawn character.
TEST(HtmlLabelMarkup, EveryDrawnCharacterGetsTheStyleOfTheStack)
{
    struct Case {
        const char* row;
        QStringList styles;
    };
    // The end of a description in the default style at scale 1.
    const QString d = QStringLiteral(" System 12 #000000");
    // In the third row the closing tag removes the plain b, and the "b class=x" left over makes
    // nothing bold. An inner font tag changes just what it names, so the red of the outer one
    // lasts. A repeated attribute takes its last value, "+1" is size 1 and not a step up, and a
    // missing or unreadable size keeps 12. Between a link and a font tag the inner one sets the
    // colour. A "<" with no ">" after it is drawn.
    const Case cases[] = {
        {"<b>bo</b> p", {"b:b--" + d, "o:b--" + d, " :---" + d, "p:---" + d}},
        {"<B>x</b>", {"x:b--" + d}},
        {"<b><b class=x>y</b>z", {"y:b--" + d, "z:---" + d}},
        {"<i><b>x</i>y</b>", {"x:bi-" + d, "y:b--" + d}},
        {"<b><b>x</b>y</b>z", {"x:b--" + d, "y:b--" + d, "z:---" + d}},
        {"<u>u</u>", {"u:--u" + d}},
        {"<font color=#FF0000><font size=20>x</font>y</font>",
         {"x:--- System 20 #ff0000", "y:--- System 12 #ff0000"}},
        {"<font color=\"#717980\" face=\"Arial, Helvetica, Verdana\" size=\"11\">n</font>",
         {"n:--- Arial, 11 #717980"}},
        {"<font face='Times'>t</font>", {"t:--- Times 12 #000000"}},
        {"<fonts size=20>q", {"q:--- System 20 #000000"}},
        {"<font size=+1>q", {"q:--- System 1 #000000"}},
        {"<font size>q<font size=abc>r", {"q:---" + d, "r:---" + d}},
        {"<font  size=20>q", {"q:--- System 20 #000000"}},
        {"<font size=20 size=30>q", {"q:--- System 30 #000000"}},
        {"<FONT SIZE=9>q", {"q:--- System 9 #000000"}},
        {"<p>t</p>", {"t:---" + d}},
        {"x<>y", {"x:---" + d, ">:---" + d, "y:---" + d}},
        {"a > b", {"a:---" + d, " :---" + d, ">:---" + d, " :---" + d, "b:---" + d}},
        {"&amp;", {"&:---" + d, "a:---" + d, "m:---" + d, "p:---" + d, ";:---" + d}},
        {"1 < 2", {"1:---" + d, " :---" + d, "<:---" + d, " :---" + d, "2:---" + d}},
        {"\xF0\x9F\x98\x80", {"\xF0\x9F\x98\x80:---" + d}},
        {"<a>x</a>", {"x:---" + d}},
        {"<a href=x>k</a>", {"k:--u System 12 #0000ff"}},
        {"<a href=x><font color=#00FF00>k</font></a>", {"k:--u System 12 #00ff00"}},
        {"<font color=#00FF00><a href=x>k</a></font>", {"k:--u System 12 #0000ff"}},
        {"<a href=x>abc", {"a:--u System 12 #0000ff", "b:--u System 12 #0000ff", "c:--u System 12 #0000ff"}},
    };
    LabelProbe label;
    // Blue sets link text apart from the default black.
    label.setLinkColor(QColor(0, 0, 255));
    for (const Case& c : cases)
        EXPECT_EQ(drawnStyles(label, QString::fromUtf8(c.row)), c.styles) << c.row;
}

// Scaling applies to a given size and to the default: 10 becomes 20 and 12 becomes 24. A row
// starts with an empty stack, so the b left open in the second call does not reach the third,
// where the closing tag finds nothing to remove.
TEST(HtmlLabelMarkup, SizesAreScaledAndTagsDoNotReachTheNextRow)
{
    LabelProbe label(2.0);
    EXPECT_EQ(drawnStyles(label, QStringLiteral("<font size=10>q</font>r")),
              QStringList({"q:--- System 20 #000000", "r:--- System 24 #000000"}));
    EXPECT_EQ(drawnStyles(label, QStringLiteral("<b>one")),
              QStringList({"o:b-- System 24 #000000", "n:b-- System 24 #000000", "e:b-- System 24 #000000"}));
    EXPECT_EQ(drawnStyles(label, QStringLiteral("t</b>")), QStringList({"t:--- System 24 #000000"}));
}

// Drawing reads the same tag as Times without quotes, but measuring keeps the single quotes as
// part of the face. Tags themselves are not measured, so one visible character gives one entry.
TEST(HtmlLabelMarkup, MeasuringKeepsSingleQuotesAndIgnoresLinks)
{
    LabelProbe label;
    label.setLinkColor(QColor(0, 0, 255));
    label.GetHTMLTextWidth(QStringLiteral("<font face='Times'>t</font>"));
    ASSERT_EQ(label.fake->measured.size(), 1u);
    EXPECT_EQ(label.fake->measured[0].face, QStringLiteral("'Times'"));

    label.fake->measured.clear();
    label.GetHTMLTextWidth(QStringLiteral("<a href=x>k</a>"));
    ASSERT_EQ(label.fake->measured.size(), 1u);
    // Equal to a default style in all respects, although a link colour is set: measuring does not
    // apply the look of a link.
    EXPECT_EQ(label.fake->measured[0], CharStyle()) << "no link colour, no underline";

    // The counter's tag measures in what it draws.
    label.fake->measured.clear();
    label.GetHTMLTextWidth(
        QStringLiteral("<font color=\"#717980\" face=\"Arial, Helvetica, Verdana\" size=\"11\">n</font>"));
    ASSERT_EQ(label.fake->measured.size(), 1u);
    EXPECT_EQ(label.fake->measured[0].face, QStringLiteral("Arial,"));
    EXPECT_EQ(label.fake->measured[0].size, 11.0f);
    // Colour has no effect on a width, but the measuring pass reads it from the tag too.
    EXPECT_EQ(label.fake->measured[0].color, QColor(113, 121, 128));
}
