/*
 * Checks what a crawl window does when it becomes active and what its toolbar items do. An idle
 * window copies the application's preferences into its session and resets its crawl buttons; in
 * the other crawl states both are left alone, while the Window menu's check mark still follows the
 * active window. The activation tests change the shared preferences or the buttons first, then
 * force a new activation and read the session, toolbar or menu. The toolbar test runs its table on
 * one window, so the state and status line left by one row carry into the next.
 */
#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include "CrawlWindowFixture.h"
#include "app/Pictures.h"
#include "platform/widgets/Canvas.h"
#include "windows/crawl/Toolbar_Main.h"
#include "windows/export/Dlg_Export.h"

using ferrovane::CrawlState;

namespace {

class Activation : public ferrovane::testing::CrawlWindowFixture {
protected:
    static void reactivate(Dlg_Dumper* w)
    {
        // Qt reports an activation when the active window changes, so the window must first lose
        // that place; activating it while it is already active could pass without any event.
        QApplication::setActiveWindow(nullptr);
        QCoreApplication::processEvents();
        activate(w);
    }
};

} // namespace

// The snapshot's own values are the crawl's (the settings snapshot tests); here, that an idle
// activation takes one and keeps the window's own choices.
TEST_F(Activation, AnIdleActivationTakesTheSnapshot)
{
    Dlg_Dumper* w = open();
    app->Prefs_UserAgent = QStringLiteral("agent/1");
    app->Prefs_Connections = 6;
    app->Prefs_ExtractLinks = 1;
    // The session is given values that differ from what the snapshot should bring, so that each
    // check below can tell an overwritten setting from one that was kept.
    ferrovane::CrawlSettings odd = w->session().settings();
    odd.Prefs_HeadBeforeGet = 1;
    odd.Prefs_SaveFile = true;
    odd.Prefs_Auth = true;
    odd.Prefs_ExtractLinks = 0;
    w->session().setSettings(odd);
    reactivate(w);
    const ferrovane::CrawlSettings& s = w->session().settings();
    EXPECT_EQ(s.Prefs_UserAgent, QStringLiteral("agent/1"));
    // The session holds one less than the preference: 6 becomes 5 here, and 4 becomes 3 in the
    // next test.
    EXPECT_EQ(s.Prefs_Connections, 5);
    EXPECT_EQ(s.Prefs_HeadBeforeGet, 0);
    EXPECT_FALSE(s.Prefs_SaveFile);
    EXPECT_TRUE(s.Prefs_Auth) << "the window's own settings stay";
    // The application says 1 and the window says 0; the window's choice wins.
    EXPECT_EQ(s.Prefs_ExtractLinks, 0);
}

TEST_F(Activation, ActivationOutsideIdleCopiesNothing)
{
    Dlg_Dumper* w = open();
    for (CrawlState state : {CrawlState::Running, CrawlState::Paused, CrawlState::Cancelling}) {
        app->Prefs_Connections = 4;
        app->Prefs_UserAgent = QStringLiteral("before");
        // The pass before left the window in another state, in which an activation copies nothing,
        // so it goes back to idle to load the known values 4 and "before".
        w->setCrawlState(CrawlState::Idle);
        reactivate(w);
        w->setCrawlState(state);
        // These two are the reverse of what an idle activation leaves, so an unwanted reset would
        // show.
        w->ToolbarMain()->PauseButton->setEnabled(true);
        w->ToolbarMain()->PreferencesButton->setEnabled(false);
        app->Prefs_Connections = 9;
        app->Prefs_UserAgent = QStringLiteral("changed");
        reactivate(w);
        // Still 4 - 1 = 3; a copy of the new preference would have made it 8.
        EXPECT_EQ(w->session().settings().Prefs_Connections, 3);
        EXPECT_EQ(w->session().settings().Prefs_UserAgent, QStringLiteral("before"));
        EXPECT_TRUE(w->ToolbarMain()->PauseButton->isEnabled()) << "the toolbar keeps its crawl states";
        EXPECT_FALSE(w->ToolbarMain()->PreferencesButton->isEnabled());
        EXPECT_TRUE(WindowMenuUntitled(-1)->isChecked());
    }
}

TEST_F(Activation, AnIdleActivationResetsTheCrawlButtons)
{
    Dlg_Dumper* w = open();
    Toolbar_Main* bar = w->ToolbarMain();
    // The four crawl buttons start reversed, so each has to change for the test to pass. Export is
    // switched on although the lists are empty, and must come through untouched.
    bar->DumpButton->setEnabled(false);
    bar->PauseButton->setEnabled(true);
    bar->StopButton->setEnabled(true);
    bar->PreferencesButton->setEnabled(false);
    bar->ExportButton->setEnabled(true);
    reactivate(w);
    EXPECT_TRUE(bar->DumpButton->isEnabled());
    EXPECT_FALSE(bar->PauseButton->isEnabled());
    EXPECT_FALSE(bar->StopButton->isEnabled());
    EXPECT_TRUE(bar->PreferencesButton->isEnabled());
    EXPECT_TRUE(bar->ExportButton->isEnabled()) << "Export follows the result lists only";
}

TEST_F(Activation, TheCheckMarkFollowsTheActiveWindow)
{
    Dlg_Dumper* w0 = open();
    EXPECT_TRUE(WindowMenuUntitled(-1)->isChecked()) << "window 0 uses the template item";
    // Opening a window also activates it, so the mark moves here without a call to activate.
    Dlg_Dumper* w1 = open();
    EXPECT_TRUE(app->WindowMenuItem.at(1)->isChecked());
    EXPECT_FALSE(WindowMenuUntitled(-1)->isChecked());
    activate(w0);
    EXPECT_TRUE(WindowMenuUntitled(-1)->isChecked());
    EXPECT_FALSE(app->WindowMenuItem.at(1)->isChecked());
    (void)w1;
}

namespace {
class ToolbarActions : public ferrovane::testing::CrawlWindowFixture {};
} // namespace

TEST_F(ToolbarActions, EachItemRunsItsAction)
{
    Dlg_Dumper* w = open();
    Toolbar_Main* bar = w->ToolbarMain();
    QLabel* status = control<QLabel>(w, "ST_GeneralStatus");
    // The crawl items, each told by the state and status line its action leaves: a start with an
    // empty box is refused, a pause pauses, a stop cancels. Reset asks first; Export opens the
    // export dialog, cancelled here.
    const struct {
        QAction* item;
        CrawlState state;
        QString status;
        // What the item asked, in order: the marker for the export dialog, then the messages of
        // the alerts.
        QStringList asked;
        QStringList windows;
    } cases[] = {
        {bar->DumpButton, CrawlState::Idle, "Your URL address is not valid!", {}, {}},
        {bar->PauseButton, CrawlState::Paused, "Process paused!", {}, {}},
        {bar->StopButton, CrawlState::Idle, "Process canceled by user.", {}, {}},
        {bar->ListsButton, CrawlState::Idle, "Process canceled by user.", {}, {"Lists"}},
        {bar->ResetButton,
         CrawlState::Idle,
         "Process canceled by user.",
         {"Are you sure you want to remove all the addresses?"},
         {}},
        {bar->ExportButton, CrawlState::Idle, "Process canceled by user.", {"Export dialog"}, {}},
        {bar->HelpButton, CrawlState::Idle, "Process canceled by user.", {}, {}},
        {bar->PreferencesButton, CrawlState::Idle, "Process canceled by user.", {}, {"Preferences"}},
    };
    // The order of the rows matters: Stop brings the window back from the pause to idle, and its
    // status line is what the later rows expect to find unchanged.
    for (const auto& c : cases) {
        // Triggering a disabled action does nothing, and the row before may have left this one
        // disabled.
        for (QAction* a : bar->actions())
            a->setEnabled(true);
        alerts.shown.clear();
        neighbours.calls.clear();
        // Cleared so that finding this window here afterwards means that this item set it.
        app->ParentWindow = nullptr;
        QStringList asked;
        if (c.item == bar->ExportButton)
            QTimer::singleShot(0, [&asked] {
                // Queued before the trigger, so the cancel can run while the dialog is up even if
                // the trigger does not return until it closes. The word class is needed because
                // the function of the same name hides the type.
                class Dlg_Export* d = Dlg_Export();
                if (d->isVisible()) {
                    asked << QStringLiteral("Export dialog");
                    d->PB_Cancel()->click();
                }
            });
        c.item->trigger();
        QCoreApplication::processEvents();
        for (const auto& alert : alerts.shown)
            asked << alert.message;
        EXPECT_EQ(w->crawlState(), c.state) << c.item->objectName().toStdString();
        EXPECT_EQ(status->text(), c.status) << c.item->objectName().toStdString();
        EXPECT_EQ(asked, c.asked) << c.item->objectName().toStdString();
        EXPECT_EQ(neighbours.calls, c.windows) << c.item->objectName().toStdString();
        EXPECT_EQ(app->ParentWindow == w, c.item == bar->ListsButton || c.item == bar->ExportButton)
            << "Lists and Export name the parent window";
    }
    // Equal cache keys mean that both are copies of one picture, so no pixels need comparing.
    EXPECT_EQ(w->Canvas1()->backdrop().cacheKey(), IconStop().cacheKey());
    // An action that is not one of the toolbar's own must be ignored; the status line is emptied
    // first so that any text set by the call would show.
    QAction stranger(QStringLiteral("Stranger"));
    stranger.setObjectName(QStringLiteral("Stranger"));
    status->clear();
    alerts.shown.clear();
    w->ToolbarMain_Pressed(&stranger);
    EXPECT_TRUE(alerts.shown.empty());
    EXPECT_EQ(status->text(), QString());
}
