// The what's-new and licence windows' common design, and their web view: layout and anchoring,
// the version line and icon, the keys, links and resources.
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryFile>
#include <QTest>
#include <gtest/gtest.h>

#include "RefusingPort.h"
#include "Pictures.h"
#include "QtPrinters.h"
#include "UpdateFixture.h"
#include "updates/Dlg_LicenseAgreement.h"
#include "updates/Dlg_VersionHistory.h"
#include "updates/HtmlViewer.h"
#include "updates/ProgressWheel.h"
#include "platform/widgets/Canvas.h"

using namespace ferrovane;
using namespace ferrovane::testing;

namespace {

class InfoWindows : public UpdateFixture {
protected:
    // The seam keeps using the loader it is given, so it is put in place only here, once the
    // pictures member is built, and the destructor takes it out before that member goes.
    InfoWindows() { picturesSeam.emplace(pictures); }
    ~InfoWindows() override { picturesSeam.reset(); }

    // Builds a window without showing it. That matters to the tests that set a time-out, a
    // connection or an event filter first, because showing the window already starts its load.
    Dlg_VersionHistory* newsWindow()
    {
        return new Dlg_VersionHistory(QStringLiteral("What's new?"), QStringLiteral("12"),
                                      QStringLiteral("1.3.5"), QStringLiteral("2.0.0"));
    }

    // Declared before the seam so that it is built first and destroyed last. Names missing from
    // its map load as a null pixmap, so a test adds just the pictures it looks at.
    SolidPictures pictures;
    std::optional<platform::ScopedSeam<PictureLoader>> picturesSeam;
};

QRect geometryOf(QWidget* w)
{
    return w->geometry();
}

// The picture a document holds for a name, whether kept as bytes or as an image.
QImage pictureIn(QTextDocument* document, const QUrl& name)
{
    // The document hands back a variant whose type depends on how the picture was stored. A name
    // it does not hold gives an invalid variant, which falls through to empty bytes and so to a
    // null image; callers read null as "not loaded".
    const QVariant held = document->resource(QTextDocument::ImageResource, name);
    if (held.metaType().id() == QMetaType::QImage)
        return held.value<QImage>();
    if (held.metaType().id() == QMetaType::QPixmap)
        return held.value<QPixmap>().toImage();
    return QImage::fromData(held.toByteArray());
}

} // namespace

// Uses one window for the three sizes in turn, so a layout that moved widgets by steps and drifted
// would show up in a later case.
TEST_F(InfoWindows, TheStripKeepsItsPlaceAsTheWindowResizes)
{
    Dlg_VersionHistory* news = newsWindow();
    news->show();
    EXPECT_EQ(news->size(), QSize(900, 500));
    EXPECT_EQ(news->minimumSize(), QSize(600, 300));
    struct Case {
        QSize size;
        QRect viewer, close, wheel, icon, name, version;
    };
    // Positions follow the bottom and right edges. At 900 by 500 the viewer is 500 - 57 = 443 high
    // and the close button stands at 900 - 120 = 780, 500 - 40 = 460. Asking for 400 by 200 gives
    // the minimum of 600 by 300, hence a viewer of 243 and a button at 480, 260. Icon, name and
    // version keep their left offsets and move only with the height.
    const Case cases[] = {
        {{900, 500},
         {0, 0, 900, 443},
         {780, 460, 100, 20},
         {752, 463, 16, 16},
         {9, 456, 32, 32},
         {50, 454, 420, 20},
         {50, 472, 420, 20}},
        {{400, 200},
         {0, 0, 600, 243},
         {480, 260, 100, 20},
         {452, 263, 16, 16},
         {9, 256, 32, 32},
         {50, 254, 420, 20},
         {50, 272, 420, 20}},
        {{1000, 600},
         {0, 0, 1000, 543},
         {880, 560, 100, 20},
         {852, 563, 16, 16},
         {9, 556, 32, 32},
         {50, 554, 420, 20},
         {50, 572, 420, 20}},
    };
    for (const Case& c : cases) {
        // The window is already shown, so the resize event is delivered before this call returns
        // and the geometries can be read at once. A hidden widget would hold the event back until
        // it is shown.
        news->resize(c.size);
        EXPECT_EQ(geometryOf(news->HTML_Viewer()), c.viewer) << c.size.width();
        EXPECT_EQ(geometryOf(news->PB_Close()), c.close) << c.size.width();
        EXPECT_EQ(geometryOf(news->Progress_Wheel()), c.wheel) << c.size.width();
        EXPECT_EQ(geometryOf(news->Canvas1()), c.icon) << c.size.width();
        EXPECT_EQ(geometryOf(news->StaticText7()), c.name) << c.size.width();
        EXPECT_EQ(geometryOf(news->StaticText4()), c.version) << c.size.width();
    }
}

TEST_F(InfoWindows, NameVersionLineAndIconFollowTheApplication)
{
    // The fallback picture is 128 pixels square, four times the canvas each way, so drawing it
    // unscaled would also colour both corners. The oblong icon further down is the stricter check
    // of the scaling.
    pictures.pictures[QStringLiteral("Icon_App_Default")] = {Qt::red, {128, 128}};
    for (const bool sandboxed : {false, true}) {
        // Set before the window is built. The window is never shown in this loop, so its labels
        // must be complete after construction alone.
        app->isSandBoxed = sandboxed;
        auto* licence = new Dlg_LicenseAgreement(QStringLiteral("License Agreement"), QStringLiteral("--"));
        EXPECT_EQ(licence->StaticText7()->text(), QStringLiteral("Ferrovane"));
        EXPECT_TRUE(licence->StaticText7()->font().bold());
        EXPECT_EQ(licence->StaticText4()->text(), sandboxed ? QStringLiteral("1.3.5-US (8) 64bit (SandBoxed)")
                                                            : QStringLiteral("1.3.5-US (8) 64bit"));
        EXPECT_EQ(licence->StaticText4()->palette().color(QPalette::WindowText), QColor(0x2D, 0x53, 0x82));
        EXPECT_EQ(licence->StaticText7()->palette().color(QPalette::WindowText), QColor(0x4F, 0x4F, 0x4F));
        delete licence;
    }
    auto* news = newsWindow();
    // No application icon yet: the default one, scaled into the whole 32 by 32 canvas.
    EXPECT_EQ(shownColour(news->Canvas1(), {0, 0}), QColor(Qt::red));
    EXPECT_EQ(shownColour(news->Canvas1(), {31, 31}), QColor(Qt::red));
    // Twice as wide as high on purpose. Scaling that kept the proportions would give 32 by 16 and
    // leave at least one of the two corners unpainted; filling the canvas needs a quarter of the
    // width and half of the height.
    QPixmap icon(128, 64);
    icon.fill(Qt::blue);
    // Set after the window was built and drew the default icon. The next grab paints afresh, so
    // the canvas must look up the icon when it paints and not keep the one it started with.
    app->Prefs_AppIcon = icon;
    EXPECT_EQ(shownColour(news->Canvas1(), {0, 0}), QColor(Qt::blue));
    EXPECT_EQ(shownColour(news->Canvas1(), {31, 31}), QColor(Qt::blue)) << "each direction scaled by itself";
    delete news;
}

TEST_F(InfoWindows, ReturnAndEscapeClose)
{
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        // A QPointer turns null when its object is destroyed, which lets the test see that closing
        // also released the window. For the same reason there is no delete at the end of the loop.
        QPointer<Dlg_VersionHistory> news = newsWindow();
        // Return reaches the close button through its role as the dialog's default button, so
        // losing that role would break the Return half of this test.
        EXPECT_TRUE(news->PB_Close()->isDefault());
        news->show();
        news->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(news));
        QTest::keyClick(news, key);
        // A deletion put off with deleteLater does not happen inside the key press. It is carried
        // out here, before the pointer is checked.
        flushDeferredDeletes();
        EXPECT_TRUE(news.isNull()) << "closed and released by key " << key;
    }
}

TEST_F(InfoWindows, LinksOpenInTheBrowserOnlyWhenTheyAreWebAddresses)
{
    auto* news = newsWindow();
    updates::HtmlViewer* viewer = news->HTML_Viewer();
    // A page has to be loaded first, because its address is the base against which the relative
    // link below is resolved.
    viewer->load(QUrl(standIn.server.url(QStringLiteral("/store/getnews.php"))));
    ASSERT_TRUE(waitUntil([&] { return viewer->toPlainText().contains(QStringLiteral("News")); }));
    for (const char* link : {"https://example.com/a", "/relative/page", "mailto:someone@example.com",
                             "file:///etc/passwd", "javascript:alert(1)", "#top"})
        emit viewer->anchorClicked(QUrl(QString::fromLatin1(link)));
    EXPECT_EQ(browser.opened, (QList<QUrl>{QUrl(QStringLiteral("https://example.com/a")),
                                           QUrl(standIn.server.url(QStringLiteral("/relative/page")))}));
    delete news;
}

TEST_F(InfoWindows, AWebLinkWithNoBrowserToStartSaysSo)
{
    // Takes the place of the fixture's browser for this test and notes what it was asked to open.
    // It is declared before the seam so that it outlives it.
    platform::MissingBrowser missing;
    platform::ScopedSeam<platform::Browser> seam(missing);
    auto* news = newsWindow();
    updates::HtmlViewer* viewer = news->HTML_Viewer();
    viewer->load(QUrl(standIn.server.url(QStringLiteral("/store/getnews.php"))));
    ASSERT_TRUE(waitUntil([&] { return viewer->toPlainText().contains(QStringLiteral("News")); }));
    // The web address comes last. The first two must be dropped before a browser is tried,
    // otherwise the list of attempts would be longer and more than one alert would appear.
    for (const char* link : {"mailto:someone@example.com", "#top", "https://example.com/a"})
        emit viewer->anchorClicked(QUrl(QString::fromLatin1(link)));
    EXPECT_EQ(missing.tried, QList<QUrl>({QUrl(QStringLiteral("https://example.com/a"))}));
    // Asserted and not merely expected, since the next lines index the first alert and would read
    // past the end of an empty list.
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_EQ(alerts.shown[0].message, QStringLiteral("No web browser could be started."));
    EXPECT_TRUE(alerts.shown[0].explanation.contains(QStringLiteral("https://example.com/a")));
    delete news;
}

TEST_F(InfoWindows, PicturesComeFromTheWebAndNeverFromLocalFiles)
{
    QPixmap red(8, 8);
    red.fill(Qt::red);
    // The X's are replaced to make a unique name. The file stays on disk after close and is
    // removed when this object is destroyed, so it exists for as long as the viewer could try to
    // read it.
    QTemporaryFile local(root.path() + QStringLiteral("/XXXXXX.png"));
    ASSERT_TRUE(local.open());
    red.save(&local, "PNG");
    // Closing flushes the picture to disk. Reading the file back by name before that could give a
    // truncated PNG.
    local.close();
    QByteArray png;
    {
        QFile f(local.fileName());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        png = f.readAll();
    }
    // Points to the very file whose bytes the server hands out as /pic.png. Since the web copy
    // decodes, a null local picture cannot be blamed on bad data.
    const QUrl fileUrl = QUrl::fromLocalFile(local.fileName());
    standIn.server.route("/pic.png", route::page(png, "image/png"));
    standIn.server.route("/store/getnews.php", route::page("<html><body><img src=\"/pic.png\"><img src=\""
                                                           + fileUrl.toEncoded() + "\"></body></html>"));
    auto* news = newsWindow();
    news->show();
    news->Event_Activated();
    updates::HtmlViewer* viewer = news->HTML_Viewer();
    // The request reaching the server does not mean that the picture is in the document, so the
    // arrival is waited for separately in the next step.
    ASSERT_TRUE(waitUntil([&] { return !standIn.server.requestsFor("/pic.png").isEmpty(); }));
    const QUrl webPicture(standIn.server.url(QStringLiteral("/pic.png")));
    ASSERT_TRUE(waitUntil([&] { return !pictureIn(viewer->document(), webPicture).isNull(); }));
    EXPECT_EQ(pictureIn(viewer->document(), webPicture).pixelColor(2, 2), QColor(Qt::red));
    // Checked only after the web picture has arrived, so the page has been parsed and its pictures
    // asked for by then. Checked earlier, null would prove nothing.
    EXPECT_TRUE(pictureIn(viewer->document(), fileUrl).isNull()) << "a local file is never read";
    delete news;
}

TEST_F(InfoWindows, TheFirstShowLoadsThePageWithoutAnActivation)
{
    // As under a window manager that never activates the window: no activation reaches it.
    struct NoActivation : QObject {
        // Returning true stops an event before the window sees it, so both kinds of activation
        // notice are swallowed and all other events pass.
        bool eventFilter(QObject*, QEvent* event) override
        {
            return event->type() == QEvent::ActivationChange || event->type() == QEvent::WindowActivate;
        }
    } noActivation;
    auto* news = newsWindow();
    // Must come before show, which could otherwise let the first activation through. The filter
    // object is a local that outlives the window, as the window is deleted at the end of the test.
    news->installEventFilter(&noActivation);
    news->show();
    // Read before the event loop is run by a wait, so showing the window has to start the wheel by
    // itself.
    EXPECT_TRUE(news->Progress_Wheel()->isVisible());
    ASSERT_TRUE(waitUntil(
        [&] { return news->HTML_Viewer()->toPlainText().contains(QStringLiteral("Faster crawls.")); }));
    EXPECT_FALSE(news->Progress_Wheel()->isVisible());
    EXPECT_EQ(standIn.server.requestsFor("/store/getnews.php").size(), 1);
    delete news;
}

TEST_F(InfoWindows, ComingBackToTheWindowKeepsThePageAndItsScrollPosition)
{
    // Four hundred paragraphs make the page far taller than the view, which gives the scroll bar a
    // range to work with.
    QByteArray page = "<html><body>";
    for (int i = 0; i < 400; ++i)
        page += "<p>Line " + QByteArray::number(i) + "</p>";
    standIn.server.route("/site/support/us/common/license_agreement.php",
                         route::page(page + "</body></html>"));
    auto* licence = new Dlg_LicenseAgreement(QStringLiteral("License Agreement"), QStringLiteral("--"));
    licence->show();
    QScrollBar* bar = licence->HTML_Viewer()->verticalScrollBar();
    // The range grows only when the page has arrived and been laid out, so this wait stands for
    // the end of the load as well.
    ASSERT_TRUE(waitUntil([&] { return bar->maximum() > 100; }));
    // Halfway down, so a jump to either end would change the value. The position is read back from
    // the bar because that is what must be found again later.
    bar->setValue(bar->maximum() / 2);
    const int scrolled = bar->value();

    auto* other = newsWindow();
    // Goes away and back twice, so a reload that skipped the first return would still be caught.
    for (int i = 0; i < 2; ++i) {
        other->show();
        other->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(other));
        licence->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(licence));
        // Gives a wrongly started reload time to reach the server before its requests are counted.
        spinFor(50);
    }
    EXPECT_EQ(standIn.server.requestsFor("/site/support/us/common/license_agreement.php").size(), 1);
    EXPECT_EQ(bar->value(), scrolled);
    delete other;
    delete licence;
}

// Each way a load can fail ends in the view with the reason, and the wheel stops within the
// request's time-out.
TEST_F(InfoWindows, AFailedLoadIsToldInTheViewAndStopsTheWheel)
{
    // Lives for the whole test so that the port belongs to it while the closed-port case runs.
    const RefusingPort closed;
    ASSERT_NE(closed.port(), 0);
    const QString closedPort = QStringLiteral("https://127.0.0.1:%1").arg(closed.port());
    struct Case {
        const char* what;
        QString service; // the services' base, or empty for the stand-in
        Handler news;
        const char* reason;
    };
    const Case cases[] = {
        {"500", QString(), route::status(500, "<html><body>Internal trouble</body></html>"),
         "HTTP 500 Internal Server Error"},
        {"404", QString(), route::status(404, "<html><body>No news here</body></html>"),
         "HTTP 404 Not Found"},
        {"closed port", closedPort, {}, "refused"},
        {"unresolvable host", QStringLiteral("https://ferrovane-stand-in.invalid"), {}, "not found"},
        {"silent service", QString(), route::silent(), "no answer within 1 seconds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<platform::ScopedServiceUrl> elsewhere;
        if (!c.service.isEmpty())
            elsewhere.emplace(c.service);
        if (c.news)
            standIn.server.route("/store/getnews.php", c.news);
        auto* news = newsWindow();
        // Has to precede show, which starts the load. With one second set, the silent service must
        // fail with that number in its reason.
        news->HTML_Viewer()->setTimeoutSeconds(1);
        QString reason;
        // Connected before the load begins so that an early failure is not missed. The handler
        // writes to the local string above, which is still alive when the window is deleted.
        QObject::connect(news->HTML_Viewer(), &updates::HtmlViewer::loadFailed,
                         [&](const QUrl&, const QString& why) { reason = why; });
        news->show();
        // Well before the default minute: the silent service's reason names the second it waited.
        ASSERT_TRUE(waitUntil([&] { return !news->Progress_Wheel()->isVisible(); }, 20000));
        const QString shown = news->HTML_Viewer()->toPlainText();
        EXPECT_TRUE(shown.startsWith(QStringLiteral("The page could not be loaded: "))) << qPrintable(shown);
        // Compared without regard to case and as a part only, because a reason may carry more
        // words around it, such as a host name.
        EXPECT_TRUE(reason.contains(QString::fromLatin1(c.reason), Qt::CaseInsensitive))
            << qPrintable(reason);
        EXPECT_TRUE(shown.contains(reason));
        EXPECT_FALSE(shown.contains(QStringLiteral("Internal trouble")))
            << "an error page is not shown as the page";
        // An error text in the view must not count as a page, or coming back to the window would
        // keep it instead of trying again.
        EXPECT_FALSE(news->HTML_Viewer()->hasPage());
        delete news;
    }
}

TEST_F(InfoWindows, AfterAFailureComingBackAsksAgain)
{
    standIn.server.route("/store/getnews.php", route::status(503, "busy"));
    auto* news = newsWindow();
    news->show();
    ASSERT_TRUE(waitUntil([&] { return !news->Progress_Wheel()->isVisible(); }));
    // The route is changed only after the first load has failed, so the first request gets the 503
    // and the second one this page.
    standIn.server.route("/store/getnews.php", route::page("<html><body>Back again</body></html>"));
    // Called directly in place of a real return to the window, so the retry does not depend on a
    // window manager.
    news->Event_Activated();
    ASSERT_TRUE(
        waitUntil([&] { return news->HTML_Viewer()->toPlainText().contains(QStringLiteral("Back again")); }));
    // One failed request and one retry. A third would mean that the window also asks at some other
    // moment.
    EXPECT_EQ(standIn.server.requestsFor("/store/getnews.php").size(), 2);
    EXPECT_FALSE(news->Progress_Wheel()->isVisible()) << "the wheel does not come back";
    delete news;
}
