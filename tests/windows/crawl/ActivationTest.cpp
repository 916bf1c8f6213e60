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
    // Distinct values in every setting the snapshot reads.
    void fillSettings()
    {
        Main& m = *app;
        m.Map_Init();
        m.Prefs_Download_Path = QStringLiteral("/downloads");
        m.Prefs_LogTransactions = 1;
        m.Prefs_LogAllContents = 2;
        m.Prefs_LogURLs = 3;
        m.Prefs_LogCookies = 4;
        m.Prefs_LogEmails = 5;
        m.Prefs_FileSize1 = 6;
        m.Prefs_FileSize1Rule = 7;
        m.Prefs_FileSize1Size = 8;
        m.Prefs_FileSize1Unit = 9;
        m.Prefs_FileSize2 = 10;
        m.Prefs_FileSize2Rule = 11;
        m.Prefs_FileSize2Size = 12;
        m.Prefs_FileSize2Unit = 13;
        m.Prefs_RebuildHierarchy = 14;
        m.Prefs_FileHandling = 15;
        m.Prefs_External_Links = 2;
        m.Prefs_Relink = 16;
        m.Prefs_UserID = QStringLiteral("ann");
        m.Prefs_Password = QStringLiteral("secret");
        m.Prefs_DephLevel = 500;
        m.Prefs_OnlyDeeperURLs = 1;
        m.Prefs_Connections = 6;
        m.Prefs_UserAgent = QStringLiteral("agent/1");
        m.Prefs_TimeOut = 25;
        m.Prefs_UseProxy = 1;
        m.Prefs_ProxyServer = QStringLiteral("proxy.example");
        m.Prefs_ProxyPort = 3128;
        m.Prefs_ProxyUserID = QStringLiteral("pu");
        m.Prefs_ProxyPassword = QStringLiteral("pp");
        m.Prefs_URL_Skip.redim(2, 3);
        for (int r = 1; r <= 2; ++r)
            for (int c = 1; c <= 3; ++c)
                m.Prefs_URL_Skip.at(r, c) = QStringLiteral("skip %1.%2").arg(r).arg(c);
    }
    static QStringList snapshot(const Dlg_Dumper* w)
    {
        const auto n = [](qint64 v) { return QString::number(v); };
        return {w->session().Prefs_Download_Path,
                n(w->session().Prefs_HeadBeforeGet),
                n(w->session().Prefs_LogTransactions),
                n(w->session().Prefs_LogAllContents),
                n(w->session().Prefs_LogLinks),
                n(w->session().Prefs_LogCookies),
                n(w->session().Prefs_LogEmails),
                n(w->session().Prefs_FileSize1),
                n(w->session().Prefs_FileSize1Rule),
                n(w->session().Prefs_FileSize1Size),
                n(w->session().Prefs_FileSize1Unit),
                n(w->session().Prefs_FileSize2),
                n(w->session().Prefs_FileSize2Rule),
                n(w->session().Prefs_FileSize2Size),
                n(w->session().Prefs_FileSize2Unit),
                n(w->session().Prefs_RebuildHierarchy),
                n(w->session().Prefs_FileHandling),
                n(w->session().Prefs_SaveFile),
                n(w->session().Prefs_AllowExternalURL),
                n(w->session().Prefs_Relink),
                w->session().Prefs_UserID,
                w->session().Prefs_Password,
                n(w->session().Prefs_DepthLevel),
                n(w->session().Prefs_OnlyDeeperURLs),
                n(w->session().Prefs_Connections),
                w->session().Prefs_UserAgent,
                n(w->session().Prefs_TimeOut),
                n(w->session().Prefs_UseProxy),
                w->session().Prefs_ProxyServer,
                n(w->session().Prefs_ProxyPort),
                w->session().Prefs_ProxyUserID,
                w->session().Prefs_ProxyPassword};
    }
    static void reactivate(Dlg_Dumper* w)
    {
        QApplication::setActiveWindow(nullptr);
        QCoreApplication::processEvents();
        activate(w);
    }
};

} // namespace

TEST_F(Activation, AnIdleActivationTakesTheSnapshot)
{
    Dlg_Dumper* w = open();
    fillSettings();
    w->session().Prefs_HeadBeforeGet = 1;
    w->session().Prefs_SaveFile = true;
    w->session().Prefs_Auth = true;
    w->session().Prefs_ExtractLinks = 0;
    reactivate(w);
    EXPECT_EQ(snapshot(w), QStringList({"/downloads",
                                        "0",
                                        "1",
                                        "2",
                                        "3",
                                        "4",
                                        "5",
                                        "6",
                                        "7",
                                        "8",
                                        "9",
                                        "10",
                                        "11",
                                        "12",
                                        "13",
                                        "14",
                                        "15",
                                        "0",
                                        "2",
                                        "16",
                                        "ann",
                                        "secret",
                                        "500",
                                        "1",
                                        "5",
                                        "agent/1",
                                        "25",
                                        "1",
                                        "proxy.example",
                                        "3128",
                                        "pu",
                                        "pp"}));
    EXPECT_TRUE(w->session().Prefs_Auth) << "the window's own settings stay";
    EXPECT_EQ(w->session().Prefs_ExtractLinks, 0);

    const auto& map = app->etx_map;
    ASSERT_GE(map.lastRow(), 1);
    EXPECT_EQ(w->session().Prefs_etx_map.lastRow(), map.lastRow());
    EXPECT_EQ(w->session().Prefs_etx_map.lastColumn(), 9);
    for (int r = 1; r <= map.lastRow(); ++r)
        for (int c = 1; c <= 9; ++c)
            EXPECT_EQ(w->session().Prefs_etx_map.at(r, c), map.at(r, c)) << r << "," << c;
    EXPECT_EQ(w->session().Prefs_URL_Skip.lastRow(), 2);
    EXPECT_EQ(w->session().Prefs_URL_Skip.at(2, 3), QStringLiteral("skip 2.3"));
}

TEST_F(Activation, ThePoolAlwaysHasConnectionZeroAndATimeOut)
{
    Dlg_Dumper* w = open();
    const struct {
        qint64 connections;
        qint64 highest;
        qint64 timeOut;
        qint64 windowTimeOut;
    } cases[] = {{6, 5, 10, 10}, {1, 0, 1, 1}, {0, 0, 0, 1}, {-3, 0, -5, 1}};
    for (const auto& c : cases) {
        app->Prefs_Connections = c.connections;
        app->Prefs_TimeOut = c.timeOut;
        reactivate(w);
        EXPECT_EQ(w->session().Prefs_Connections, c.highest) << c.connections;
        EXPECT_EQ(w->session().Prefs_TimeOut, c.windowTimeOut) << c.timeOut;
    }
    app->Prefs_URL_Skip.redim(0, 3);
    reactivate(w);
    EXPECT_EQ(w->session().Prefs_URL_Skip.lastRow(), 0);
    EXPECT_EQ(w->session().Prefs_URL_Skip.lastColumn(), 3);
}

TEST_F(Activation, ActivationOutsideIdleCopiesNothing)
{
    Dlg_Dumper* w = open();
    for (CrawlState state : {CrawlState::Running, CrawlState::Paused, CrawlState::Cancelling}) {
        app->Prefs_Connections = 4;
        app->Prefs_UserAgent = QStringLiteral("before");
        w->setCrawlState(CrawlState::Idle);
        reactivate(w);
        w->setCrawlState(state);
        w->ToolbarMain()->PauseButton->setEnabled(true);
        w->ToolbarMain()->PreferencesButton->setEnabled(false);
        app->Prefs_Connections = 9;
        app->Prefs_UserAgent = QStringLiteral("changed");
        reactivate(w);
        EXPECT_EQ(w->session().Prefs_Connections, 3);
        EXPECT_EQ(w->session().Prefs_UserAgent, QStringLiteral("before"));
        EXPECT_TRUE(w->ToolbarMain()->PauseButton->isEnabled()) << "the toolbar keeps its crawl states";
        EXPECT_FALSE(w->ToolbarMain()->PreferencesButton->isEnabled());
        EXPECT_TRUE(WindowMenuUntitled(-1)->isChecked());
    }
}

TEST_F(Activation, AnIdleActivationResetsTheCrawlButtons)
{
    Dlg_Dumper* w = open();
    Toolbar_Main* bar = w->ToolbarMain();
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
    for (const auto& c : cases) {
        for (QAction* a : bar->actions())
            a->setEnabled(true);
        alerts.shown.clear();
        neighbours.calls.clear();
        app->ParentWindow = nullptr;
        QStringList asked;
        if (c.item == bar->ExportButton)
            QTimer::singleShot(0, [&asked] {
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
    EXPECT_EQ(w->Canvas1()->backdrop().cacheKey(), IconStop().cacheKey());
    QAction stranger(QStringLiteral("Stranger"));
    stranger.setObjectName(QStringLiteral("Stranger"));
    status->clear();
    alerts.shown.clear();
    w->ToolbarMain_Pressed(&stranger);
    EXPECT_TRUE(alerts.shown.empty());
    EXPECT_EQ(status->text(), QString());
}
