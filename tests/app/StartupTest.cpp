/*
 * Checks the start-up sequence and the channel through which a second launch reaches the running
 * one. The Startup tests call Event_Opening, which prepares folders, settings and menu texts
 * without opening a window; Event_DocumentCreated or the File menu's handler then opens the first.
 * The channel tests need no fixture: they pair two ReopenChannel objects of one name within a
 * single process, so events must be pumped for the listening side.
 */
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTimer>
#include <gtest/gtest.h>

#include "AppFixture.h"
#include "app/Menu.h"
#include "platform/ReopenChannel.h"
#include "platform/SystemChecks.h"
#include "settings/moReview_State.h"
#include "windows/crawl/Dlg_Dumper.h"

using namespace ferrovane;

namespace {

class Startup : public ferrovane::testing::AppFixture {
protected:
    // Event_Opening is left to the tests, so that one of them can replace the system checks before
    // it runs.
    Startup()
    {
        Menu::instance();
        app->AddMenuHandlers();
    }
    ~Startup() override
    {
        // Deleting a null pointer does nothing, so empty slots need no test.
        for (int i = 0; i <= app->WindowPtr.upperBound(); ++i)
            delete app->WindowPtr.at(i).data();
        Menu::reset();
    }
};

} // namespace

TEST_F(Startup, OpeningPreparesEverythingTheFirstWindowNeeds)
{
    // The count is not a member of app, so the test compares with the value read beforehand and
    // expects a rise of one.
    const qint64 launches = moReview::LaunchCount;
    app->Event_Opening();
    EXPECT_FALSE(app->quitRequested());
    EXPECT_TRUE(app->Startingup);
    EXPECT_FALSE(app->isSandBoxed);
    EXPECT_FALSE(app->Status_RTL);
    EXPECT_EQ(app->Prefs_AppVersion, QStringLiteral("1.3.5-US (8)"));
    EXPECT_EQ(app->Window_Number, -1);
    EXPECT_EQ(app->icon_htm, 610);
    EXPECT_EQ(app->icon_zip, 680);
    // Folders, then the settings file with the factory file-type map built from the icon numbers.
    EXPECT_TRUE(QFileInfo(app->Folder_ErrorLogs.path()).isDir());
    EXPECT_TRUE(app->Folder_Prefs.child(QStringLiteral("Preferences")).exists());
    EXPECT_EQ(app->etx_map.lastRow(), 21);
    // The cell holds icon_htm as text, so the icon numbers have to be set before the map is built.
    EXPECT_EQ(app->etx_map.at(1, 9), QStringLiteral("610"));
    EXPECT_EQ(app->Prefs_Connections, 6);
    EXPECT_EQ(moReview::LaunchCount, launches + 1);
    EXPECT_FALSE(WindowMenuUntitled(-1)->isVisible());
    EXPECT_EQ(AppleAboutMenu()->text(), QStringLiteral("About Ferrovane..."));
    EXPECT_EQ(HelpAppMenu()->text(), QStringLiteral("Ferrovane Help"));
    EXPECT_EQ(HelpHomePageMenu()->text(), QStringLiteral("Talvenor Home Page"));
    EXPECT_TRUE(alerts.shown.empty());
    EXPECT_TRUE(QDir(app->Folder_ErrorLogs.path()).entryList(QDir::Files).isEmpty()) << "no error logged";

    // Up to here the number is -1 and the template item hidden; the first document takes number 0,
    // shows that item and ends the start-up state.
    app->Event_DocumentCreated();
    EXPECT_EQ(app->Window_Number, 0);
    EXPECT_FALSE(app->Startingup);
    EXPECT_EQ(app->WindowPtr.at(0)->windowTitle(), QStringLiteral("untitled"));
    EXPECT_TRUE(WindowMenuUntitled(-1)->isVisible());
}

TEST_F(Startup, ARefusedStartShowsTheRequirementAndAsksToQuit)
{
    platform::FixedSystemChecks refused(false);
    // Has to be in place before Event_Opening runs the checks. Being declared after refused, it is
    // undone first.
    platform::ScopedSeam<platform::SystemChecks> seam(refused);
    app->Event_Opening();
    EXPECT_TRUE(app->quitRequested());
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_EQ(alerts.shown[0].icon, platform::AlertIcon::Stop);
    EXPECT_EQ(alerts.shown[0].title, QStringLiteral("Error"));
    EXPECT_TRUE(alerts.shown[0].message.contains(QStringLiteral("'Qt 6.4'")));
    EXPECT_TRUE(alerts.shown[0].beep);
    // The remaining steps still run.
    EXPECT_EQ(app->etx_map.lastRow(), 21);
}

// The result does not say whether a handler did its work: _FileNew_Action returns false and still
// opens window 0. That number also shows that the three calls before it opened none.
TEST_F(Startup, MenuHandlersReturnWhatTheTableSays)
{
    app->Event_Opening();
    app->Startingup = false;
    EXPECT_FALSE(app->_FileOpen_Action());
    EXPECT_FALSE(app->_WindowMenuUntitled_Action(-1));
    EXPECT_TRUE(app->_HelpWhatsNewMenu_Action());
    EXPECT_FALSE(app->_FileNew_Action());
    EXPECT_EQ(app->Window_Number, 0);
}

TEST(ReopenChannel, ASecondLaunchReachesTheFirst)
{
    // The process id keeps test runs going on at the same time from sharing a channel.
    const QString name = QStringLiteral("ferrovane-test-%1").arg(QCoreApplication::applicationPid());
    platform::ReopenChannel first(name);
    QStringList received;
    ASSERT_TRUE(first.listen([&](const QString& c, const QString& id) { received << c + u' ' + id; }));

    platform::ReopenChannel second(name);
    bool delivered = false;
    // The asking side blocks, so it runs beside the event loop of the listening side.
    QTimer::singleShot(0, [&] { delivered = second.askRunningInstance(2000); });
    // The timer's lambda finishes inside processEvents, so delivered is set before the loop
    // condition is tested again. The limit of 3000 exceeds the 2000 given to the asking side, and
    // a lost message ends in failed expectations, not in a hang.
    QElapsedTimer t;
    t.start();
    while (received.isEmpty() && t.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_TRUE(delivered);
    EXPECT_EQ(received, QStringList{QStringLiteral("aevt rapp")});
}

// Addresses given to a second launch reach the first whole and in order, whatever they hold.
TEST(ReopenChannel, ASecondLaunchHandsItsAddressesOver)
{
    const QString name = QStringLiteral("ferrovane-test-open-%1").arg(QCoreApplication::applicationPid());
    platform::ReopenChannel first(name);
    QStringList reopened;
    QList<QStringList> opened;
    ASSERT_TRUE(first.listen([&](const QString& c, const QString& id) { reopened << c + u' ' + id; }));
    // Addresses have their own callback; both are set before events are pumped, and reopened must
    // stay empty.
    first.onOpen([&](const QStringList& addresses) { opened << addresses; });

    // Brackets, a non-ASCII letter, a space, a percent escape and an ampersand would reveal any
    // splitting or re-encoding on the way.
    const QStringList addresses = {QStringLiteral("http://a.example/x[1-3].html"),
                                   QStringLiteral("caf\u00e9 example.org"),
                                   QStringLiteral("h.example/?q=a%20b&x=1")};
    platform::ReopenChannel second(name);
    bool delivered = false;
    QTimer::singleShot(0, [&] { delivered = second.askToOpen(addresses, 2000); });
    QElapsedTimer t;
    t.start();
    while (opened.isEmpty() && t.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_TRUE(delivered);
    // One inner list means that the three addresses came in a single call.
    EXPECT_EQ(opened, QList<QStringList>{addresses});
    EXPECT_TRUE(reopened.isEmpty());
}

// With no listener under this name, asking has to report failure, which tells a launch that it is
// alone.
TEST(ReopenChannel, NobodyListeningMeansNoDelivery)
{
    platform::ReopenChannel lonely(QStringLiteral("ferrovane-test-nobody"));
    EXPECT_FALSE(lonely.askRunningInstance(200));
}
