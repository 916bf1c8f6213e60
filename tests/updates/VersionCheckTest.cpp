// A check against the stand-in service: what each mode shows for each outcome, the request it
// sends, the user's cancel while waiting, and the offer with its what's-new window.
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include "RefusingPort.h"
#include "QtPrinters.h"
#include "UpdateFixture.h"
#include "updates/Dlg_Progress.h"
#include "updates/Dlg_VersionHistory.h"
#include "updates/cVersionChecker.h"

using namespace ferrovane;
using namespace ferrovane::testing;
using platform::AlertAnswer;
using platform::AlertIcon;

namespace {

// Runs real checks against the local service and compares the alerts, the progress window and the
// recorded requests with what each mode should produce. A test first sets the routes and alert
// answers, then calls runCheck, which starts a checker, notes the progress window, lets the test
// act while the reply is outstanding and turns the event loop until the check ends. The alerts and
// requests pile up across checks, so a test that runs several has to clear them or count on the
// earlier ones having left none.
class VersionCheck : public UpdateFixture {
protected:
    // Runs a check to its end; true when it ended in time.
    bool runCheck(bool manual, const std::function<void()>& whileWaiting = {})
    {
        // Nothing here deletes the checker. The QPointer turns null if the object is destroyed
        // during the wait, where a raw pointer would dangle.
        QPointer<cVersionChecker> checker = new cVersionChecker;
        checker->Check(QStringLiteral("12"), QStringLiteral("Ferrovane"), manual);
        // Noted straight after Check returns, before the wait below gives the reply a chance to
        // close the window.
        progressShown = Dlg_Progress::openWindow() != nullptr;
        // Without a window the text of an earlier run stays in progressStatus, so it means
        // something only when progressShown is true.
        if (progressShown)
            progressStatus = Dlg_Progress::openWindow()->ST_Status()->text();
        if (whileWaiting)
            whileWaiting();
        // A vanished checker counts as ended, and that test has to come first because hasEnded()
        // needs a live object.
        const bool ended = waitUntil([&] { return !checker || checker->hasEnded(); });
        // Objects queued with deleteLater are destroyed now, so callers can check right away that
        // no progress window is left.
        flushDeferredDeletes();
        return ended;
    }

    bool progressShown = false;
    QString progressStatus;
};

} // namespace

TEST_F(VersionCheck, EachModeReportsEachOutcomeAsItShould)
{
    struct Case {
        const char* what;
        bool manual;
        QByteArray body;
        // The rows without a server give 0. It is still routed, but no request reaches that route.
        int status;
        // 0: the stand-in; 1: a closed port; 2: a host name that does not resolve.
        int serverDown;
        // Expected alert: empty title for none.
        const char* title;
        AlertIcon icon;
        const char* message;
        const char* explanation;
        bool beep;
    };
    const char* upToDate = "You are using the latest version of Ferrovane.";
    const char* noUpdate = "There is no update for Ferrovane available at this time. Please try again later.";
    const char* corrupt = "Could not retrieve version Data. Corrupt data.";
    const char* noServer =
        "The Talvenor update server could not be contacted. Please check your Internet connection or try again later.";
    const char* newer =
        "Version 2.0.0 is now available. You are using version 1.3.5. This is a free upgrade. Would you "
        "like to automatically download this update?";
    // The fixture runs as 1.3.5, so that answer means up to date and 2.0.0 means newer. A silent
    // check speaks up only for a newer version; being up to date or failing shows nothing. In the
    // 500 and 503 rows the body is a good version number, which proves that the status alone makes
    // the reply a failure.
    const Case cases[] = {
        {"manual, up to date", true, "1.3.5", 200, 0, "Caution", AlertIcon::Note, upToDate, noUpdate, false},
        {"silent, up to date", false, "1.3.5", 200, 0, "", AlertIcon::None, "", "", false},
        {"manual, newer", true, "2.0.0", 200, 0, "Caution", AlertIcon::Question, newer, "", false},
        {"silent, newer", false, "2.0.0", 200, 0, "Caution", AlertIcon::Question, newer, "", false},
        {"manual, server error", true, "1.3.5", 500, 0, "Error", AlertIcon::Stop, corrupt, "", true},
        {"manual, ERROR body", true, "error", 200, 0, "Error", AlertIcon::Stop, corrupt, "", true},
        {"silent, server error", false, "1.3.5", 503, 0, "", AlertIcon::None, "", "", false},
        {"manual, no server", true, "", 0, 1, "Error", AlertIcon::Stop, noServer, "Error #1", true},
        {"silent, no server", false, "", 0, 1, "", AlertIcon::None, "", "", false},
        {"manual, unknown host", true, "", 0, 2, "Error", AlertIcon::Stop, noServer, "Error #3", true},
    };
    // Kept alive for the whole table, because the address built from its port is used by several
    // rows.
    const RefusingPort closed;
    ASSERT_NE(closed.port(), 0);
    const QString downUrl = QStringLiteral("https://127.0.0.1:%1").arg(closed.port());

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both lists grow with each check, and the counts below expect the results of this row
        // alone.
        alerts.shown.clear();
        standIn.server.clearRequests();
        standIn.setVersion(c.body, c.status);
        std::optional<platform::ScopedServiceUrl> down;
        // Names under .invalid are reserved and never resolve, so that row fails at the name
        // lookup, while the closed port fails at the connection. The two are told apart by the
        // error number in the explanation.
        if (c.serverDown)
            down.emplace(c.serverDown == 1 ? downUrl : QStringLiteral("https://ferrovane-stand-in.invalid"));
        ASSERT_TRUE(runCheck(c.manual));
        EXPECT_EQ(progressShown, c.manual);
        if (c.manual) {
            EXPECT_EQ(progressStatus, QStringLiteral("Checking for updates..."));
        }
        EXPECT_EQ(Dlg_Progress::openWindow(), nullptr) << "the progress window is closed at the end";
        if (QByteArray(c.title).isEmpty()) {
            EXPECT_TRUE(alerts.shown.empty());
        } else {
            // Fatal on purpose: the next line indexes the list.
            ASSERT_EQ(alerts.shown.size(), 1u);
            const platform::AlertRequest& a = alerts.shown[0];
            EXPECT_EQ(a.title, QString::fromLatin1(c.title));
            EXPECT_EQ(a.icon, c.icon);
            EXPECT_EQ(a.message, QString::fromLatin1(c.message));
            EXPECT_EQ(a.explanation, QString::fromLatin1(c.explanation));
            EXPECT_EQ(a.beep, c.beep);
        }
        // Exactly one request also shows that a failed reply is not tried again. The whole target
        // is compared, so the order of the parameters counts; sku is the first argument given to
        // Check.
        if (!c.serverDown) {
            ASSERT_EQ(standIn.server.requests().size(), 1);
            const RecordedRequest& r = standIn.server.requests()[0];
            EXPECT_EQ(r.target, "/pads/getversion.php?sku=12&os=mac");
            EXPECT_EQ(r.header("User-Agent"),
                      "Mozilla/5.0 (Macintosh; U; Intel Mac OS X 10_6_2; en-us) "
                      "AppleWebKit/531.21.8 (KHTML, like Gecko) Version/4.0.4 Safari/531.21.10");
        }
    }
}

// A build that kept the placeholder service address has nobody to ask: Check Now says so (not
// that the Internet connection failed), a check at launch stays silent, and no request goes out.
TEST_F(VersionCheck, ABuildWithoutAServiceAddressSaysSoAndAsksNobody)
{
    // Takes the place of the fixture's service address until the test ends.
    platform::ScopedServiceUrl placeholder(QStringLiteral(FERROVANE_SERVICE_PLACEHOLDER "/"));
    for (const bool manual : {true, false}) {
        SCOPED_TRACE(manual ? "manual" : "silent");
        alerts.shown.clear();
        standIn.server.clearRequests();
        ASSERT_TRUE(runCheck(manual));
        EXPECT_FALSE(progressShown);
        EXPECT_TRUE(standIn.server.requests().isEmpty());
        // The silent pass stops here, as there is no alert to look into.
        if (!manual) {
            EXPECT_TRUE(alerts.shown.empty());
            continue;
        }
        ASSERT_EQ(alerts.shown.size(), 1u);
        EXPECT_EQ(alerts.shown[0].message,
                  QStringLiteral("This copy of Ferrovane cannot check for updates."));
        EXPECT_TRUE(alerts.shown[0].explanation.startsWith(
            QStringLiteral("It was built without the address of an update service.")));
        EXPECT_FALSE(alerts.shown[0].explanation.contains(QStringLiteral("Internet")));
    }
}

TEST_F(VersionCheck, TheOfferIsDownloadNotYetOrWhatsNewAndNotYetStoresNothing)
{
    standIn.setVersion("2.0.0");
    // The answers are used up in order: Alternate opens the news, after which the same offer
    // returns, and Cancel then declines it.
    alerts.answers = {AlertAnswer::Alternate, AlertAnswer::Cancel};
    QList<QUrl> newsPages;
    QList<QString> newsTitles;
    // The what's-new window is modal: close it from its own event loop.
    QTimer closer;
    // Polls every 5 ms, also inside the modal window's loop; the cast gives null while no such
    // window is active. Address and title are read before the click because the window may not
    // outlast it. The timer is declared after the lists its handler fills, so it is destroyed
    // before them.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* news = qobject_cast<Dlg_VersionHistory*>(QApplication::activeModalWidget())) {
            newsPages << news->pageAddress();
            newsTitles << news->windowTitle();
            news->PB_Close()->click();
        }
    });
    closer.start(5);
    // readBytes gives an empty array for a file it cannot open, so the comparison at the end also
    // holds if the preferences file exists neither before nor after.
    const QByteArray before = readBytes(app->Folder_Prefs.child(QStringLiteral("Preferences")).path());
    ASSERT_TRUE(runCheck(true));

    ASSERT_EQ(alerts.shown.size(), 2u) << "the offer comes again after the news";
    const platform::AlertRequest& offer = alerts.shown[0];
    EXPECT_EQ(offer.actionCaption, QStringLiteral("Download"));
    EXPECT_EQ(offer.cancelCaption, QStringLiteral("Not yet"));
    EXPECT_EQ(offer.alternateCaption, QStringLiteral("What's new?"));
    EXPECT_TRUE(offer.cancelVisible);
    EXPECT_TRUE(offer.alternateVisible);
    EXPECT_EQ(alerts.shown[1].message, offer.message);
    ASSERT_EQ(newsPages.size(), 1);
    EXPECT_EQ(newsTitles[0], QStringLiteral("What's new?"));
    EXPECT_EQ(newsPages[0].path(), QStringLiteral("/store/getnews.php"));
    EXPECT_EQ(newsPages[0].query(QUrl::FullyEncoded),
              QStringLiteral("sku=12&fromversion=1.3.5&toversion=2.0.0&output=html"));
    EXPECT_EQ(standIn.server.requestsFor("/pads/download.php").size(), 0);
    EXPECT_EQ(readBytes(app->Folder_Prefs.child(QStringLiteral("Preferences")).path()), before);
}

TEST_F(VersionCheck, CancelWhileWaitingDropsTheReplyButAFailureIsStillReported)
{
    // The delay of 150 ms leaves the reply outstanding when the click comes, since runCheck calls
    // the action before it starts waiting.
    standIn.server.route("/pads/getversion.php", route::slow(150, reply::page("2.0.0", "text/plain")));
    ASSERT_TRUE(runCheck(true, [] { Dlg_Progress::openWindow()->PB_Cancel()->click(); }));
    EXPECT_TRUE(alerts.shown.empty()) << "no offer after the user's cancel";
    EXPECT_EQ(Dlg_Progress::openWindow(), nullptr);

    standIn.server.route("/pads/getversion.php", route::slow(150, reply::status(500, "down")));
    // Cancelling does not keep the check from judging its reply: the offer is dropped, but a
    // failure still raises its alert. The list was not cleared, so the count of one relies on the
    // first half having shown nothing.
    ASSERT_TRUE(runCheck(true, [] { Dlg_Progress::openWindow()->PB_Cancel()->click(); }));
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_EQ(alerts.shown[0].message, QStringLiteral("Could not retrieve version Data. Corrupt data."));
}
