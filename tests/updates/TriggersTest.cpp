// The update triggers: the launch-time check at most once a day with its question, the menu's
// manual check, and the what's-new window of the Help menu.
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "QtPrinters.h"
#include "UpdateFixture.h"
#include "settings/SettingsFile.h"
#include "updates/Dlg_Progress.h"
#include "updates/Dlg_VersionHistory.h"
#include "updates/HtmlViewer.h"
#include "updates/ProgressWheel.h"
#include "updates/cVersionChecker.h"

using namespace ferrovane;
using namespace ferrovane::testing;
using platform::AlertAnswer;

namespace {

// Year, month and day written as one whole number, so 7 March 2026 is 20260307 and dates can be
// compared as integers.
constexpr qint64 kToday = 20260307; // the fixture's clock

class Triggers : public UpdateFixture {
protected:
    Triggers() { app->Prefs_Load(); }

    QString settingsText() const
    {
        // Read from disk at each call, so it shows what has really been saved and not what the
        // application holds in memory.
        return readText(app->Folder_Prefs.child(QStringLiteral("Preferences")).path());
    }
    // The value of key in the settings file, or "absent".
    QString storedValue(const QString& key) const
    {
        // A line is the key with its equals sign, a tab and the value. For "LastUpdateCheckDate="
        // the cut at key length plus one skips the tab and leaves the digits.
        for (const QString& line : settingsText().split(u'\n'))
            if (line.startsWith(key + u'\t'))
                return line.mid(key.size() + 1);
        return QStringLiteral("absent");
    }
    // Lets a started check run to its end.
    static void settle()
    {
        // Waits until no checker object is alive. If no check was started this holds at once, so
        // cases that must stay quiet can call it too.
        EXPECT_TRUE(waitUntil([] { return cVersionChecker::liveCount() == 0; }));
    }
    int versionRequests() const { return int(standIn.server.requestsFor("/pads/getversion.php").size()); }
};

} // namespace

TEST_F(Triggers, TheLaunchCheckRunsOnceADayAndAsksUntilAnswered)
{
    struct Case {
        const char* what;
        qint64 lastDate;
        qint64 setting;
        bool checks;
        bool asks;
    };
    // On the stored day nothing happens, whatever the setting. On another day 0 does nothing, 1
    // checks silently and other values, here -1 and 5, ask. Another day means a different one, not
    // a later one: a stored 20260308 still leads to a check on 20260307.
    const Case cases[] = {
        {"same day, checking", kToday, 1, false, false},
        {"same day, asking", kToday, -1, false, false},
        {"another day, never", 20260306, 0, false, false},
        {"another day, checking", 20260306, 1, true, false},
        {"clock set back, checking", 20260308, 1, true, false},
        {"first run", 0, -1, false, true},
        {"odd value asks", 20260306, 5, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        alerts.shown.clear();
        // No answer is queued, so the cases that ask must end without a request to the server.
        alerts.answers.clear();
        standIn.server.clearRequests();
        app->Prefs_LastUpdateCheckDate = c.lastDate;
        app->Prefs_CheckForUpdatesAtLaunch = c.setting;
        // Writes the case's starting values to disk. Without it a case that does nothing would
        // find the date saved by an earlier case.
        app->Prefs_Save();
        app->Prefs_CheckForUpdates();
        settle();

        // The date moves to today if a check or a question took place. A setting of 0 leaves it
        // alone, even on another day.
        const bool ran = c.checks || c.asks;
        EXPECT_EQ(versionRequests(), c.checks ? 1 : 0);
        EXPECT_EQ(app->Prefs_LastUpdateCheckDate, ran ? kToday : c.lastDate);
        EXPECT_EQ(storedValue(QStringLiteral("LastUpdateCheckDate=")),
                  QString::number(ran ? kToday : c.lastDate))
            << "saved before the check or the question";
        if (c.asks) {
            // Asserted before the first alert is read, as indexing an empty list would be
            // undefined.
            ASSERT_EQ(alerts.shown.size(), 1u);
            const platform::AlertRequest& q = alerts.shown[0];
            EXPECT_EQ(q.icon, platform::AlertIcon::Question);
            EXPECT_EQ(q.title, QStringLiteral("Software Update"));
            EXPECT_EQ(q.message, QStringLiteral("Ferrovane can inform you when new versions are available."));
            EXPECT_EQ(q.explanation,
                      QStringLiteral("This helps make sure that you always have the latest version. This "
                                     "check may be turned off in the General preferences."));
            EXPECT_EQ(q.actionCaption, QStringLiteral("Activate"));
            EXPECT_EQ(q.cancelCaption, QStringLiteral("Deactivate"));
            EXPECT_EQ(q.alternateCaption, QStringLiteral("Check Now"));
            EXPECT_TRUE(q.cancelVisible && q.alternateVisible);
            EXPECT_FALSE(q.beep);
        } else {
            EXPECT_TRUE(alerts.shown.empty()) << "a silent check that finds no update says nothing";
        }
    }
}

TEST_F(Triggers, TheThreeAnswersOfTheQuestion)
{
    struct Case {
        const char* what;
        AlertAnswer answer;
        qint64 setting;
        bool checks;
        bool manual;
    };
    // Activate stores 1 and checks silently, Deactivate stores 0 and sends nothing. Check Now
    // leaves the setting at -1, so the question will return on another day, and runs a manual
    // check with its progress window.
    const Case cases[] = {
        {"Activate", AlertAnswer::Action, 1, true, false},
        {"Deactivate", AlertAnswer::Cancel, 0, false, false},
        {"Check Now", AlertAnswer::Alternate, -1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        alerts.shown.clear();
        alerts.answers = {c.answer};
        standIn.server.clearRequests();
        // Has to be another day than the fixture's clock, or the question would not be asked at
        // all. The setting is put back to -1 for the same reason, since the previous case may have
        // changed it.
        app->Prefs_LastUpdateCheckDate = 20260306;
        app->Prefs_CheckForUpdatesAtLaunch = -1;
        app->Prefs_CheckForUpdates();
        // Looked up before settle runs the event loop, because the progress window belongs to a
        // check in progress and may be gone once the check has ended.
        const bool progressShown = Dlg_Progress::openWindow() != nullptr;
        settle();

        EXPECT_EQ(app->Prefs_CheckForUpdatesAtLaunch, c.setting);
        EXPECT_EQ(storedValue(QStringLiteral("CheckForUpdatesAtLaunch=")), QString::number(c.setting));
        EXPECT_EQ(versionRequests(), c.checks ? 1 : 0);
        EXPECT_EQ(progressShown, c.manual);
        // A manual check reports that the program is up to date; a silent one says nothing.
        EXPECT_EQ(alerts.shown.size(), c.manual ? 2u : 1u);
        if (c.manual) {
            EXPECT_EQ(alerts.shown[1].message,
                      QStringLiteral("You are using the latest version of Ferrovane."));
        }
    }
}

TEST_F(Triggers, TheMenuCommandChecksWhateverTheSettingsSay)
{
    // Either of these two values alone would stop the launch-time check: never check, and already
    // checked today. The menu command has to ignore both.
    app->Prefs_CheckForUpdatesAtLaunch = 0;
    app->Prefs_LastUpdateCheckDate = kToday;
    app->Prefs_Save();
    // The whole file is kept for comparison, so a manual check that saved a preference differently
    // would be noticed, whichever one it was.
    const QString before = settingsText();
    EXPECT_FALSE(app->_AppleCheckForUpdatesMenu_Action());
    // The progress window is there as soon as the command returns, before a reply can have been
    // handled by settle.
    EXPECT_NE(Dlg_Progress::openWindow(), nullptr);
    settle();
    EXPECT_EQ(versionRequests(), 1);
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_EQ(alerts.shown[0].message, QStringLiteral("You are using the latest version of Ferrovane."));
    EXPECT_EQ(app->Prefs_CheckForUpdatesAtLaunch, 0);
    EXPECT_EQ(settingsText(), before);
}

TEST_F(Triggers, WhatsNewOpensAWindowPerCallThatLoadsOnEachActivation)
{
    // The menu action and the direct call each open a window of their own, so two are expected
    // below.
    EXPECT_TRUE(app->_HelpWhatsNewMenu_Action());
    app->ShowWhatsNew();
    QList<Dlg_VersionHistory*> windows;
    // The windows are not handed back by the calls, so they are searched for among the
    // application's top-level widgets. Hidden ones are left out, as they may remain from
    // elsewhere.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* news = qobject_cast<Dlg_VersionHistory*>(w); news && news->isVisible())
            windows << news;
    ASSERT_EQ(windows.size(), 2) << "a new window for each call";
    Dlg_VersionHistory* news = windows[0];
    EXPECT_FALSE(news->isModal());
    EXPECT_EQ(news->windowTitle(), QStringLiteral("What's new?"));
    // Compared fully encoded, the form in which the address goes out. The parameter fromversion is
    // present although it is empty.
    EXPECT_EQ(news->pageAddress().toString(QUrl::FullyEncoded),
              standIn.server.url(
                  QStringLiteral("/store/getnews.php?sku=--&fromversion=&toversion=1.3.5&output=html")));

    // One window is enough for the rest. Closing it also keeps it from taking the activation meant
    // for the other.
    windows[1]->close();
    news->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(news));
    ASSERT_TRUE(waitUntil(
        [&] { return news->HTML_Viewer()->toPlainText().contains(QStringLiteral("Faster crawls.")); }));
    EXPECT_FALSE(news->Progress_Wheel()->isVisible());
    const auto requests = standIn.server.requestsFor("/store/getnews.php");
    // At least one and not exactly one, because the closed window may have sent its request as
    // well. Both use the same address, so looking at the last is enough.
    ASSERT_GE(requests.size(), 1);
    EXPECT_EQ(requests.last().target, "/store/getnews.php?sku=--&fromversion=&toversion=1.3.5&output=html");

    // Coming back to the window keeps the page: no second request.
    const qsizetype before = standIn.server.requestsFor("/store/getnews.php").size();
    // Leaving and returning are imitated: sendEvent delivers the deactivation at once and the
    // handler is then called directly, with no need for a second window.
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(news, &deactivate);
    news->Event_Activated();
    // Leaves time for an unwanted request to arrive; comparing the counts straight away would miss
    // it.
    spinFor(100);
    EXPECT_EQ(standIn.server.requestsFor("/store/getnews.php").size(), before);
    EXPECT_FALSE(news->Progress_Wheel()->isVisible());
}
