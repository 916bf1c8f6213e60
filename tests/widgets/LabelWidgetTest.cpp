// The HTML label as a control: its properties, the hit test, presses and moves delivered by Qt,
// the pointer over links, links opened in the browser, and the Qt text facility it paints with.
#include <QAccessible>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "LabelProbe.h"
#include "QtPrinters.h"
#include "platform/AlertPresenter.h"
#include "platform/Browser.h"
#include "widgets/LinkOpening.h"

using ferrovane::testing::LabelProbe;
using ferrovane::widgets::CharStyle;
using ferrovane::widgets::QtTextFacility;

namespace {

// A parent that records the presses that reach it.
class PressRecorder : public QWidget {
public:
    int presses = 0;

protected:
    // Qt offers a mouse press to the parent widget when the child leaves the event ignored, so a
    // count here shows that the label did not accept the press.
    void mousePressEvent(QMouseEvent* event) override
    {
        ++presses;
        // Accepting stops the press here instead of letting it travel on to a further ancestor.
        event->accept();
    }
};

// A label on a shown window, painted once, with links at known places: "u1" over points 0-18 of
// the first row and "u2" over 0-12 of the second (rows 15 points high).
class ShownLabel : public ::testing::Test {
protected:
    // At scale 1 points and pixels agree. With the fake metrics "abc" is three characters of
    // advance 6, so u1 covers x 0-18 and y 0-15; "de" gives u2 x 0-12 and y 15-30. The text "
    // plain" after it belongs to no link.
    ShownLabel()
    {
        window.resize(300, 100);
        label = new LabelProbe(1.0);
        // The window owns the label from here on and deletes it as its child, so the fixture must
        // not delete it.
        label->setParent(&window);
        label->setGeometry(10, 10, 200, 40);
        label->setText(QStringLiteral("<a href=u1>abc</a><br><a href=u2>de</a> plain"));
        window.show();
        // ASSERT cannot be used in a constructor because it returns a value-less return, so a
        // window that is not exposed is reported and the setup goes on.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        // The link rectangles come from painting. repaint() paints before it returns, while
        // update() would wait for the event loop, so the links are in place when a test body
        // starts.
        label->repaint();
    }

    PressRecorder window;
    LabelProbe* label = nullptr;
};

} // namespace

// The default link colour is black, the same as plain text, which is why tests that tell links by
// colour set another one first.
TEST(HtmlLabelControl, NewControlDefaults)
{
    VedudizaHTMLLabel label;
    EXPECT_EQ(label.Text(), QString());
    EXPECT_EQ(label.LinkColor(), QColor(0, 0, 0));
    EXPECT_EQ(label.CharacterSpacing(), 1.0);
    EXPECT_EQ(label.LineSpacing(), 1.0);
    EXPECT_EQ(label.TextAlign(), 0);
    EXPECT_EQ(label.TextAlignVertical(), VedudizaHTMLLabel::Top);
    EXPECT_TRUE(label.hasMouseTracking()) << "moves without a button held change the pointer";
    EXPECT_EQ(label.focusPolicy(), Qt::NoFocus);
    LabelProbe probe;
    // Before a paint there are no link records, and the hit test answers null.
    EXPECT_EQ(probe.LinkFromXY(0, 0), nullptr);
}

// Line spacing has a floor of 1.0: 0.5 and -3 read back as 1.0, while 2.5 is kept. Character
// spacing has no such limit, and zero and negative values are stored. Alignments outside the known
// values are stored as well; the layout tests show what painting does with them.
TEST(HtmlLabelControl, SettersStoreWhatTheyAreGiven)
{
    struct Case {
        double lineSpacing;
        double readBack;
    };
    for (const Case c : {Case{0.5, 1.0}, Case{1, 1}, Case{2.5, 2.5}, Case{-3, 1.0}}) {
        VedudizaHTMLLabel label;
        label.setLineSpacing(c.lineSpacing);
        EXPECT_EQ(label.LineSpacing(), c.readBack) << c.lineSpacing;
    }
    for (const double spacing : {0.5, 0.0, -2.0}) {
        VedudizaHTMLLabel label;
        label.setCharacterSpacing(spacing);
        EXPECT_EQ(label.CharacterSpacing(), spacing);
    }
    VedudizaHTMLLabel label;
    label.setTextAlignVertical(7);
    label.setTextAlign(-4);
    EXPECT_EQ(label.TextAlignVertical(), 7);
    EXPECT_EQ(label.TextAlign(), -4);
    // The property returns the markup untouched, line endings and break tags included, because
    // preparation for drawing changes a separate working text.
    label.setText(QStringLiteral("a<br>\r\nb"));
    EXPECT_EQ(label.Text(), QStringLiteral("a<br>\r\nb"));
}

// The first two records share the edge y 16. Both contain the point (40,16) since edges are
// inclusive, and the earlier record answers.
TEST(HtmlLabelControl, HitTestHasInclusiveEdgesAndTheFirstRecordWins)
{
    LabelProbe label;
    label.Links.push_back({10, 40, 0, 16, QStringLiteral("first"), 0});
    label.Links.push_back({10, 40, 16, 32, QStringLiteral("second"), 1});
    // With the left edge at 50 and the right at 40 no x can satisfy both bounds, so (45,8) misses
    // although it lies between them.
    label.Links.push_back({50, 40, 0, 16, QStringLiteral("backwards"), 0});
    struct Case {
        int x;
        int y;
        const char* url;
    };
    // The misses sit one point outside the edges: x 9 and 41 against 10-40. A null url marks a
    // point where no link is expected.
    const Case cases[] = {
        {10, 0, "first"},   {40, 16, "first"},  {25, 8, "first"},  {9, 8, nullptr},  {41, 8, nullptr},
        {25, 17, "second"}, {25, 32, "second"}, {25, 40, nullptr}, {45, 8, nullptr},
    };
    for (const Case& c : cases) {
        const VedudizaHTMLLabel::LinkRecord* link = label.LinkFromXY(c.x, c.y);
        if (!c.url) {
            EXPECT_EQ(link, nullptr) << c.x << "," << c.y;
            continue;
        }
        ASSERT_NE(link, nullptr) << c.x << "," << c.y;
        EXPECT_EQ(link->URL, QString::fromUtf8(c.url)) << c.x << "," << c.y;
        // The result points into Links, so it stays usable only until the list is changed, as a
        // repaint does.
        EXPECT_GE(link, label.Links.data()) << "the stored record itself";
    }
}

// The points fall in u1 (17 of 18 across, 14 of 15 down), in u2 on the second row, and to the
// right of both links. The third press raises no signal, yet all three reach the parent.
TEST_F(ShownLabel, APressOnALinkRaisesLinkClickAndReachesTheParent)
{
    ASSERT_EQ(label->Links.size(), 2u);
    QSignalSpy clicks(label, &VedudizaHTMLLabel::LinkClick);
    QTest::mousePress(label, Qt::LeftButton, {}, QPoint(17, 14));
    QTest::mousePress(label, Qt::LeftButton, {}, QPoint(5, 20));
    QTest::mousePress(label, Qt::LeftButton, {}, QPoint(100, 5));
    ASSERT_EQ(clicks.size(), 2);
    EXPECT_EQ(clicks[0][0].toString(), QStringLiteral("u1"));
    EXPECT_EQ(clicks[1][0].toString(), QStringLiteral("u2"));
    EXPECT_EQ(window.presses, 3) << "the press is never claimed";
}

// Setting the text leaves the link records alone; they are replaced when the label paints. The
// press at (5,5) therefore still answers u1 although the new text holds no link.
TEST_F(ShownLabel, UntilTheNextPaintPressesAnswerFromTheOldLinks)
{
    QSignalSpy clicks(label, &VedudizaHTMLLabel::LinkClick);
    label->setText(QStringLiteral("plain"));
    QTest::mousePress(label, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks[0][0].toString(), QStringLiteral("u1"));
    label->repaint();
    QTest::mousePress(label, Qt::LeftButton, {}, QPoint(5, 5));
    // The count stays at the one click from before the repaint, since the new paint recorded no
    // links.
    EXPECT_EQ(clicks.size(), 1);
}

// The right edge belongs to the link: x 18 shows the hand and x 19 the arrow. On the second row x
// 3 is inside u2, and x 30 is over the plain text after it.
TEST_F(ShownLabel, ThePointerIsAHandOverLinksOnly)
{
    QTest::mouseMove(label, QPoint(5, 5));
    EXPECT_EQ(label->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseMove(label, QPoint(18, 5));
    EXPECT_EQ(label->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseMove(label, QPoint(19, 5));
    EXPECT_EQ(label->cursor().shape(), Qt::ArrowCursor);
    QTest::mouseMove(label, QPoint(3, 25));
    EXPECT_EQ(label->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseMove(label, QPoint(30, 25));
    EXPECT_EQ(label->cursor().shape(), Qt::ArrowCursor);
}

// Of the six targets two reach the browser. A script, a file, a bare name and a mail address are
// dropped without a request.
TEST_F(ShownLabel, OpenedLinksGoToTheBrowserWhenTheyAreHttpOrHttps)
{
    ferrovane::platform::RecordingBrowser browser;
    // Declared after the browser it refers to, so it is destroyed first and the reference stays
    // valid for its whole life.
    ferrovane::platform::ScopedSeam<ferrovane::platform::Browser> seam(browser);
    // One call is enough for the loop below: it concerns the label, not the text it holds at that
    // moment.
    ferrovane::widgets::openLinksInBrowser(*label);
    const char* targets[] = {"https://example.org/a?b=c",
                             "HTTP://example.org/",
                             "javascript:alert(1)",
                             "file:///etc/passwd",
                             "page",
                             "mailto:x@example.org"};
    for (const char* target : targets) {
        label->setText(QStringLiteral("<a href=%1>abc</a>").arg(QString::fromUtf8(target)));
        // Without this paint the press would still hit the link of the previous text.
        label->repaint();
        QTest::mousePress(label, Qt::LeftButton, {}, QPoint(5, 5));
    }
    // The first address arrives as "a?b": the value of href ends before its second equals sign.
    // The upper-case scheme compares equal because QUrl stores schemes in lower case.
    EXPECT_EQ(browser.opened, QList<QUrl>({QUrl(QStringLiteral("https://example.org/a?b")),
                                           QUrl(QStringLiteral("http://example.org/"))}));
}

// A web link with no browser to start says so, naming the address; a link that is no web address
// asks for no browser and says nothing.
TEST_F(ShownLabel, AWebLinkWithNoBrowserToStartSaysSo)
{
    ferrovane::platform::MissingBrowser missing;
    ferrovane::platform::ScopedSeam<ferrovane::platform::Browser> browserSeam(missing);
    ferrovane::platform::ScriptedAlertPresenter alerts;
    ferrovane::platform::ScopedSeam<ferrovane::platform::AlertPresenter> alertSeam(alerts);
    ferrovane::widgets::openLinksInBrowser(*label);
    // The script link comes first, so an alert raised for it would make the count below two and
    // fail the test.
    for (const char* target : {"javascript:alert(1)", "https://example.org/gone"}) {
        label->setText(QStringLiteral("<a href=%1>abc</a>").arg(QString::fromUtf8(target)));
        label->repaint();
        QTest::mousePress(label, Qt::LeftButton, {}, QPoint(5, 5));
    }
    EXPECT_EQ(missing.tried, QList<QUrl>({QUrl(QStringLiteral("https://example.org/gone"))}));
    // ASSERT rather than EXPECT, because the lines below index the first alert.
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_EQ(alerts.shown[0].message, QStringLiteral("No web browser could be started."));
    EXPECT_TRUE(alerts.shown[0].explanation.contains(QStringLiteral("https://example.org/gone")));
}

// The child is shown along with its window. The spy is connected before the first show(), or it
// would miss the signal; the second show() after hide() must add nothing.
TEST(HtmlLabelControl, OpenIsRaisedOnceWhenFirstShown)
{
    QWidget window;
    auto* label = new VedudizaHTMLLabel(&window);
    QSignalSpy opened(label, &VedudizaHTMLLabel::Open);
    window.show();
    window.hide();
    window.show();
    EXPECT_EQ(opened.size(), 1);
}

// A face that is not installed falls back to the application font instead of whatever substitute
// the font system would pick.
TEST(HtmlLabelTextFacility, StylesResolveToInstalledFontsInPixels)
{
    QtTextFacility facility;
    const QString system = QGuiApplication::font().family();
    EXPECT_EQ(QtTextFacility::fontFor(CharStyle()).family(), system);
    CharStyle counter;
    // The trailing comma is what the markup rules leave of a list such as "Arial, Helvetica,
    // Verdana", whose value is cut at the first space.
    counter.face = QStringLiteral("Arial,");
    EXPECT_FALSE(QFontDatabase::hasFamily(counter.face));
    EXPECT_EQ(QtTextFacility::fontFor(counter).family(), system) << "a face that is not installed";
    CharStyle mono;
    mono.face = QStringLiteral("DejaVu Sans Mono");
    // The test needs this font on the machine; without it the check on the next line would prove
    // nothing.
    ASSERT_TRUE(QFontDatabase::hasFamily(mono.face));
    EXPECT_EQ(QtTextFacility::fontFor(mono).family(), mono.face);

    // Sizes are pixels: 24 at scale 2 measures as a 24-pixel font, fractions kept.
    CharStyle big;
    big.size = 24;
    QFont pixels = QtTextFacility::fontFor(big);
    // Overwriting the size with 24 pixels gives the reference: if the facility took 24 as points,
    // the two heights would differ on a screen that is not 72 dpi.
    pixels.setPixelSize(24);
    EXPECT_NEAR(facility.textHeight(big), QFontMetricsF(pixels).height(), 0.01);
    EXPECT_NEAR(facility.textWidth(big, u"W"), QFontMetricsF(pixels).horizontalAdvance(u'W'), 0.01);
    CharStyle fraction;
    // QFont::setPixelSize takes an int, which would turn 13.75 into 13 and make both widths equal.
    // Four wide letters add up the small difference.
    fraction.size = 13.75f;
    CharStyle whole;
    whole.size = 13;
    EXPECT_GT(facility.textWidth(fraction, u"WWWW"), facility.textWidth(whole, u"WWWW"));
    CharStyle bold;
    bold.bold = true;
    EXPECT_GT(facility.textWidth(bold, u"mmmm"), facility.textWidth(CharStyle(), u"mmmm"));

    // At 72 dpi one point is one pixel. The far corner is read because a new QImage has undefined
    // contents until it is filled. A zero width gives a null image.
    const QImage picture = ferrovane::widgets::newLabelPicture(3, 2);
    EXPECT_EQ(picture.logicalDpiY(), 72);
    EXPECT_EQ(picture.pixelColor(2, 1).alpha(), 0);
    EXPECT_TRUE(ferrovane::widgets::newLabelPicture(0, 2).isNull());
}

// Paints with the real text facility, so fonts vary by machine and the test counts pixels instead
// of checking places. grab() renders the label without showing the window.
TEST(HtmlLabelTextFacility, ThePaintedControlShowsTheTextInItsColours)
{
    QWidget window;
    window.resize(200, 40);
    auto* label = new VedudizaHTMLLabel(&window);
    label->setGeometry(0, 0, 200, 40);
    label->setLinkColor(QColor(0, 0, 255));
    label->setText(QStringLiteral("<font color=#FF0000 size=20>MM</font><a href=x>MM</a>"));
    const QImage shot = label->grab().toImage();
    int red = 0;
    int blue = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            // Strict limits leave out the blended pixels at the edges of antialiased letters; each
            // bool adds 0 or 1.
            red += c.red() > 200 && c.green() < 60 && c.blue() < 60;
            blue += c.blue() > 200 && c.red() < 60 && c.green() < 60;
        }
    EXPECT_GT(red, 20);
    EXPECT_GT(blue, 20);
}

// A screen reader reads what the label draws: its characters without the markup, a "<" with no
// ">" after it as a character, a line feed as a space, an entity as it is written.
TEST(HtmlLabelControl, AScreenReaderReadsTheCharactersItDraws)
{
    const struct {
        const char* markup;
        const char* read;
    } cases[] = {
        {"<b>1024</b> characters remaining", "1024 characters remaining"},
        {"first\nsecond", "first second"},
        {"a < b", "a < b"},
        {"Tom &amp; Jerry", "Tom &amp; Jerry"},
    };
    for (const auto& c : cases) {
        VedudizaHTMLLabel label;
        label.setText(QString::fromUtf8(c.markup));
        // Qt keeps the interface in its own cache, so it must not be deleted here. The label has
        // not been painted, so the name cannot depend on a paint.
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(&label);
        ASSERT_TRUE(reader) << c.markup;
        EXPECT_EQ(reader->text(QAccessible::Name), QString::fromUtf8(c.read)) << c.markup;
    }
}
