// The settings in and out of the preferences window: what the opening shows for stored values,
// what OK stores and saves, Cancel's restoring of the file-type map, and Factory Settings.
#include <functional>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTest>
#include <QWindow>

#include "PrefsFixture.h"
#include "QtPrinters.h"

namespace {

using PrefsSettings = ferrovane::testing::PrefsFixture;

// A map of three rows that are not the factory ones.
void setSmallMap(Main& app)
{
    // Three rows against the factory's 21 make it plain which map is in place. The third row's
    // flag "01" would change if a copy turned flags into numbers and back.
    app.etx_map.redim(3, 9);
    const char* rows[3][9] = {{"Picture", "image/gif", ".gif", "img", "", "", "0", "0", "600"},
                              {"Page", "text/html", ".htm", "html", "", "", "1", "1", "610"},
                              {"Archive", "application/zip", ".zip", "zip", "", "", "01", "0", "620"}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 9; ++c)
            app.etx_map.at(r + 1, c + 1) = QLatin1String(rows[r][c]);
}

} // namespace

TEST_F(PrefsSettings, OpeningShowsEveryStoredValue)
{
    // A case names itself, writes its values into the application object and checks the window
    // opened from it.
    struct Case {
        const char* what;
        std::function<void(Main&)> store;
        std::function<void(Dlg_Prefs*)> check;
    };
    // Bandwidth runs against the slider: 250 shows as 100, 2500 as 60 and 60000 as 0. A stored
    // number that no step or row has leaves the control on its starting choice, so 300 shows as
    // 100, 12 connections as "1" and a time-out of 12 as the first row.
    const Case cases[] = {
        {"depth 500 is unlimited", [](Main& m) { m.Prefs_DephLevel = 500; },
         [](Dlg_Prefs* w) {
             EXPECT_TRUE(w->CK_DephLevel()->isChecked());
             EXPECT_FALSE(w->Slider_Depth()->isEnabled());
             // Opening with the box checked leaves the slider at 1. Checking the box in an open
             // window moves it to 0 instead.
             EXPECT_EQ(w->Slider_Depth()->value(), 1);
             EXPECT_EQ(w->ST_DephValue()->text(), "\u221E");
         }},
        {"depth 7", [](Main& m) { m.Prefs_DephLevel = 7; },
         [](Dlg_Prefs* w) {
             EXPECT_FALSE(w->CK_DephLevel()->isChecked());
             EXPECT_TRUE(w->Slider_Depth()->isEnabled());
             EXPECT_EQ(w->Slider_Depth()->value(), 7);
             EXPECT_EQ(w->ST_DephValue()->text(), "7");
         }},
        {"depth 0 is no limit of its own", [](Main& m) { m.Prefs_DephLevel = 0; },
         [](Dlg_Prefs* w) { EXPECT_EQ(w->ST_DephValue()->text(), "0"); }},
        {"bandwidth 250", [](Main& m) { m.Prefs_Bandwidth = 250; },
         [](Dlg_Prefs* w) { EXPECT_EQ(w->Slider_Bandwidth()->value(), 100); }},
        {"bandwidth 60000", [](Main& m) { m.Prefs_Bandwidth = 60000; },
         [](Dlg_Prefs* w) { EXPECT_EQ(w->Slider_Bandwidth()->value(), 0); }},
        {"bandwidth 2500", [](Main& m) { m.Prefs_Bandwidth = 2500; },
         [](Dlg_Prefs* w) { EXPECT_EQ(w->Slider_Bandwidth()->value(), 60); }},
        {"bandwidth 300 is in no step", [](Main& m) { m.Prefs_Bandwidth = 300; },
         [](Dlg_Prefs* w) { EXPECT_EQ(w->Slider_Bandwidth()->value(), 100); }},
        {"6 connections", [](Main& m) { m.Prefs_Connections = 6; },
         [](Dlg_Prefs* w) { EXPECT_EQ(w->Popup_Connections()->currentIndex(), 5); }},
        {"10 connections", [](Main& m) { m.Prefs_Connections = 10; },
         [](Dlg_Prefs* w) { EXPECT_EQ(w->Popup_Connections()->currentIndex(), 9); }},
        {"15 connections", [](Main& m) { m.Prefs_Connections = 15; },
         [](Dlg_Prefs* w) { EXPECT_EQ(w->Popup_Connections()->currentText(), "15"); }},
        {"12 connections are in no row", [](Main& m) { m.Prefs_Connections = 12; },
         [](Dlg_Prefs* w) { EXPECT_EQ(w->Popup_Connections()->currentText(), "1"); }},
        {"time-out 45", [](Main& m) { m.Prefs_TimeOut = 45; },
         [](Dlg_Prefs* w) { EXPECT_EQ(w->PopupTimeOut()->currentIndex(), 5); }},
        {"time-out 12 is in no row", [](Main& m) { m.Prefs_TimeOut = 12; },
         [](Dlg_Prefs* w) { EXPECT_EQ(w->PopupTimeOut()->currentIndex(), 0); }},
        {"external links 1", [](Main& m) { m.Prefs_External_Links = 1; },
         [](Dlg_Prefs* w) { EXPECT_TRUE(w->Radio_ExternalNoProcess()->isChecked()); }},
        {"external links 2", [](Main& m) { m.Prefs_External_Links = 2; },
         [](Dlg_Prefs* w) { EXPECT_TRUE(w->Radio_ExternalProcess()->isChecked()); }},
        {"external links 3 keeps the design choice", [](Main& m) { m.Prefs_External_Links = 3; },
         [](Dlg_Prefs* w) { EXPECT_TRUE(w->Radio_NoExternal()->isChecked()); }},
        {"relink 2 and go-deeper 3 count as on, use-proxy 2 as off",
         [](Main& m) {
             // Flags are not read alike. Relink and go-deeper show 2 and 3 as on, while use-proxy
             // shows 2 as off and so leaves the proxy fields disabled.
             m.Prefs_Relink = 2;
             m.Prefs_OnlyDeeperURLs = 3;
             m.Prefs_UseProxy = 2;
         },
         [](Dlg_Prefs* w) {
             EXPECT_TRUE(w->CK_Relink()->isChecked());
             EXPECT_TRUE(w->CK_DeeperOnly()->isChecked());
             EXPECT_FALSE(w->CK_UseProxy()->isChecked());
             EXPECT_FALSE(w->ED_ProxyUrl()->isEnabled());
         }},
        {"update check not yet asked shows off", [](Main& m) { m.Prefs_CheckForUpdatesAtLaunch = -1; },
         [](Dlg_Prefs* w) { EXPECT_FALSE(w->CK_CheckUpdatesAtLaunch()->isChecked()); }},
        {"proxy on, its texts and port",
         [](Main& m) {
             m.Prefs_UseProxy = 1;
             // The blanks around the name have to survive the opening, and port 0 has to appear as
             // "0" and not as an empty field.
             m.Prefs_ProxyServer = QStringLiteral(" proxy.example ");
             m.Prefs_ProxyPort = 0;
             m.Prefs_ProxyUserID = QStringLiteral("me");
             m.Prefs_ProxyPassword = QStringLiteral("pw");
         },
         [](Dlg_Prefs* w) {
             EXPECT_TRUE(w->CK_UseProxy()->isChecked());
             EXPECT_TRUE(w->ED_ProxyPassword()->isEnabled());
             EXPECT_TRUE(w->ST_ProxyPassword()->isEnabled());
             EXPECT_EQ(w->ED_ProxyUrl()->text(), " proxy.example ");
             EXPECT_EQ(w->ED_ProxyPort()->text(), "0");
             EXPECT_EQ(w->ED_ProxyUserID()->text(), "me");
             EXPECT_EQ(w->ED_ProxyPassword()->text(), "pw");
             EXPECT_EQ(w->ED_ProxyPassword()->echoMode(), QLineEdit::Password);
         }},
        {"a user agent that is no preset", [](Main& m) { m.Prefs_UserAgent = QStringLiteral("Crawler/2.0"); },
         [](Dlg_Prefs* w) {
             EXPECT_EQ(w->ED_UserAgent()->currentText(), "Crawler/2.0");
             // A foreign agent goes into the edit field alone and adds no row to the presets.
             EXPECT_EQ(w->ED_UserAgent()->count(), 20);
         }},
        {"size rules and file handling",
         [](Main& m) {
             m.Prefs_FileSize1 = 1;
             m.Prefs_FileSize1Rule = 2;
             m.Prefs_FileSize1Size = 200;
             m.Prefs_FileSize1Unit = 2;
             // Rule 9 lies past the six rows of the pop-up and unit -1 before the first. Both must
             // leave the pop-up on row 0 and not without a choice.
             m.Prefs_FileSize2Rule = 9;
             m.Prefs_FileSize2Unit = -1;
             m.Prefs_RebuildHierarchy = 0;
             m.Prefs_FileHandling = 3;
             m.Prefs_Download_Path = QStringLiteral("/data/downloads");
         },
         [](Dlg_Prefs* w) {
             EXPECT_TRUE(w->CK_Size1()->isChecked());
             EXPECT_EQ(w->Popup_Size1()->currentText(), "is greater than");
             EXPECT_EQ(w->ED_Size1()->text(), "200");
             EXPECT_EQ(w->Popup_SizeUnit1()->currentText(), "MB");
             EXPECT_EQ(w->Popup_Size2()->currentIndex(), 0) << "a row the pop-up lacks keeps the first";
             EXPECT_EQ(w->Popup_SizeUnit2()->currentIndex(), 0);
             EXPECT_FALSE(w->CK_RebuildHierarchy()->isChecked());
             EXPECT_EQ(w->Popup_FileHandling()->currentText(), "just skip it");
             EXPECT_EQ(w->ED_DownloadFolderPath()->text(), "/data/downloads");
         }},
        {"log boxes take only 1 as on",
         [](Main& m) {
             m.Prefs_LogTransactions = 0;
             m.Prefs_LogURLs = 1;
             // A 2 shows as off here, unlike the relink box, which takes 2 as on.
             m.Prefs_LogCookies = 2;
             m.Prefs_LogEmails = 0;
             m.Prefs_LogAllContents = 1;
             m.Prefs_LogDebugInfo = 1;
         },
         [](Dlg_Prefs* w) {
             EXPECT_FALSE(w->CK_LogTransactions()->isChecked());
             EXPECT_TRUE(w->CK_LogURLs()->isChecked());
             EXPECT_FALSE(w->CK_LogCookies()->isChecked());
             EXPECT_FALSE(w->CK_LogEmails()->isChecked());
             EXPECT_FALSE(w->CK_LogEmails()->isEnabled()) << "the e-mail box stays disabled";
             EXPECT_TRUE(w->CK_LogAllContents()->isChecked());
             EXPECT_TRUE(w->CK_LogDebugInfo()->isChecked());
         }},
    };
    for (const Case& c : cases) {
        // The checks run inside small functions shared by one loop, so a failure would not show
        // which case it belongs to without this trace.
        SCOPED_TRACE(c.what);
        // Each case starts from the defaults again. Cancel does not undo what the previous case
        // wrote straight into the application object.
        app->Prefs_SetDefaults();
        c.store(*app);
        Dlg_Prefs* w = open();
        c.check(w);
        w->Push_Cancel()->click();
        // The old window must be gone before the next open(), so that the next case gets a window
        // built from its own values.
        flushDeletes();
    }
}

TEST_F(PrefsSettings, OpeningBacksUpTheMapAndListsItsRows)
{
    Dlg_Prefs* w = open();
    // The backup is a full copy of the factory map, 21 rows by 9 columns, and is what Cancel puts
    // back.
    EXPECT_EQ(w->Back_up.lastRow(), 21);
    EXPECT_EQ(w->Back_up.lastColumn(), 9);
    EXPECT_EQ(w->Back_up.at(2, 3), ".html");
    // Row 0 and column 0 can be read but hold nothing, as the data starts at 1.
    EXPECT_TRUE(w->Back_up.at(0, 0).isEmpty());
    EXPECT_EQ(w->LB_Map()->topLevelItemCount(), 21);
}

TEST_F(PrefsSettings, OkStoresNumbersFromTheirTexts)
{
    // Reading skips leading blanks, stops at the first character that does not fit and drops the
    // fraction: " 443x" gives 443 and "80.9" gives 80. The fraction is cut toward zero, so "-2.7"
    // gives -2 and not -3. A text without a number gives 0.
    const struct {
        const char* text;
        qint64 stored;
    } cases[] = {{"8080", 8080}, {"", 0}, {"80.9", 80}, {"letters", 0}, {" 443x", 443}, {"-2.7", -2}};
    // With the proxy off the port is stored as typed, 0 included.
    for (const auto& c : cases) {
        // The port is checked when the proxy is on, and OK would then refuse texts such as "" and
        // "letters".
        app->Prefs_UseProxy = 0;
        Dlg_Prefs* w = open();
        w->ED_ProxyPort()->setText(QLatin1String(c.text));
        // The size field gets the same text to show that both fields read numbers by the same
        // rules.
        w->ED_Size2()->setText(QLatin1String(c.text));
        w->Push_Ok()->click();
        EXPECT_EQ(app->Prefs_ProxyPort, c.stored) << c.text;
        EXPECT_EQ(app->Prefs_FileSize2Size, c.stored) << c.text;
        flushDeletes();
    }
}

TEST_F(PrefsSettings, OkTrimsTheProxyNameAndPasswordButNotTheServerOrUserAgent)
{
    // With the proxy on, OK would refuse a server name with blanks, so the proxy is off here.
    app->Prefs_UseProxy = 0;
    Dlg_Prefs* w = open();
    w->ED_ProxyUrl()->setText(QStringLiteral(" proxy.example "));
    // Trimming takes tabs as well as blanks from the ends, while the blank inside " pass word "
    // stays.
    w->ED_ProxyUserID()->setText(QStringLiteral("  jane\t"));
    w->ED_ProxyPassword()->setText(QStringLiteral(" pass word "));
    w->ED_UserAgent()->setEditText(QStringLiteral(" Agent/1 "));
    w->Push_Ok()->click();
    EXPECT_EQ(app->Prefs_ProxyServer, " proxy.example ");
    EXPECT_EQ(app->Prefs_ProxyUserID, "jane");
    EXPECT_EQ(app->Prefs_ProxyPassword, "pass word");
    EXPECT_EQ(app->Prefs_UserAgent, " Agent/1 ");
    // The blanks at the ends of the server name survive the saving too.
    EXPECT_EQ(savedValue("ProxyServer="), " proxy.example ");
}

TEST_F(PrefsSettings, OkRightAfterOpeningStoresWhatTheControlsShow)
{
    // These values fit no control exactly. OK stores what the controls show and not what was
    // loaded, so opening and confirming alone can change a setting.
    app->Prefs_Bandwidth = 300;
    app->Prefs_TimeOut = 12;
    app->Prefs_External_Links = 3;
    app->Prefs_Relink = 2;
    app->Prefs_OnlyDeeperURLs = 5;
    app->Prefs_UseProxy = 2;
    app->Prefs_LogCookies = 7;
    app->Prefs_CheckForUpdatesAtLaunch = -1;
    app->Prefs_Connections = 12;
    app->Prefs_DephLevel = 44;
    open()->Push_Ok()->click();
    // The 300 left the slider at 100, and 100 is stored as 250.
    EXPECT_EQ(app->Prefs_Bandwidth, 250);
    // The time-out fell back to the first row, which stands for 10.
    EXPECT_EQ(app->Prefs_TimeOut, 10);
    // No radio button matches a 3, so the design choice stays and is stored as 0.
    EXPECT_EQ(app->Prefs_External_Links, 0);
    EXPECT_EQ(app->Prefs_Relink, 1);
    EXPECT_EQ(app->Prefs_OnlyDeeperURLs, 1);
    // Use-proxy 2 was shown as off and is stored as 0, while relink 2 was shown as on and is
    // stored as 1.
    EXPECT_EQ(app->Prefs_UseProxy, 0);
    EXPECT_EQ(app->Prefs_LogCookies, 0);
    EXPECT_EQ(app->Prefs_CheckForUpdatesAtLaunch, 0);
    EXPECT_EQ(app->Prefs_Connections, 1) << "an unknown count keeps the pop-up's first row";
    // The slider ends at 30, so 44 is held there and stored as 30.
    EXPECT_EQ(app->Prefs_DephLevel, 30) << "a depth the slider cannot show stores its nearest";
    EXPECT_EQ(savedValue("Bandwidth="), "250");
    EXPECT_EQ(savedValue("CheckForUpdatesAtLaunch="), "0");
}

TEST_F(PrefsSettings, OkStoresTheChoicesAndReopeningShowsThem)
{
    Dlg_Prefs* w = open();
    // Row 10 stands for 15 connections, not 11, and row 6 of the time-outs for 60, so the stored
    // number comes from the row's meaning and not its position.
    w->Popup_Connections()->setCurrentIndex(10);
    w->PopupTimeOut()->setCurrentIndex(6);
    w->Slider_Bandwidth()->setValue(40);
    w->Radio_ExternalProcess()->setChecked(true);
    w->CK_DephLevel()->setChecked(false);
    // Depth 0 with the box unchecked is a limit in its own right. It has to be stored and shown
    // again as 0 and must not turn into unlimited.
    w->Slider_Depth()->setValue(0);
    w->Popup_FileHandling()->setCurrentIndex(2);
    w->Push_Ok()->click();
    EXPECT_EQ(app->Prefs_Connections, 15);
    EXPECT_EQ(app->Prefs_TimeOut, 60);
    // Slider 40 is stored as 10000, and the reopened window has to turn 10000 back into 40.
    EXPECT_EQ(app->Prefs_Bandwidth, 10000);
    EXPECT_EQ(app->Prefs_External_Links, 2);
    EXPECT_EQ(app->Prefs_DephLevel, 0);
    EXPECT_EQ(app->Prefs_FileHandling, 2);
    EXPECT_EQ(savedValue("Connections="), "15");
    EXPECT_EQ(savedValue("Deph_Level="), "0");
    // The closed window is deleted first, so that the next open() builds a new one from the stored
    // values.
    flushDeletes();

    w = open();
    EXPECT_EQ(w->Popup_Connections()->currentText(), "15");
    EXPECT_EQ(w->PopupTimeOut()->currentText(), "60");
    EXPECT_EQ(w->Slider_Bandwidth()->value(), 40);
    EXPECT_TRUE(w->Radio_ExternalProcess()->isChecked());
    EXPECT_EQ(w->ST_DephValue()->text(), "0");
    // The slider no longer counts once the box is checked; 500 is stored in its place.
    w->CK_DephLevel()->setChecked(true);
    w->Push_Ok()->click();
    EXPECT_EQ(app->Prefs_DephLevel, 500) << "a checked box stores unlimited wherever the slider stands";
}

TEST_F(PrefsSettings, OkClosesAndKeepsTheValuesWhenTheFileCannotBeWritten)
{
    // An empty folder item gives the settings file no place to go. The window must still close and
    // the new values must hold for the run.
    app->Folder_Prefs = ferrovane::FolderItem();
    Dlg_Prefs* w = open();
    w->CK_LogCookies()->setChecked(true);
    w->Push_Ok()->click();
    EXPECT_EQ(Dlg_Prefs::openInstance(), nullptr);
    EXPECT_EQ(app->Prefs_LogCookies, 1);
}

TEST_F(PrefsSettings, TheProxyPasswordNeverLandsInTheSettingsFile)
{
    // With the proxy on, OK checks server and port, so both get values it accepts. Otherwise it
    // would stop before anything is stored.
    app->Prefs_UseProxy = 1;
    app->Prefs_ProxyServer = QStringLiteral("proxy.example");
    app->Prefs_ProxyPort = 3128;
    Dlg_Prefs* w = open();
    w->ED_ProxyPassword()->setText(QStringLiteral("s3cret-Pw"));
    w->Push_Ok()->click();
    EXPECT_EQ(app->Prefs_ProxyPassword, "s3cret-Pw");
    ASSERT_TRUE(settingsWritten());
    // The whole file is searched and not just the password's own line, so the text may not turn up
    // under another key either.
    EXPECT_FALSE(readText(settingsPath()).contains("s3cret-Pw"));
    EXPECT_EQ(savedValue("ProxyPassword="), "");
    // The password goes to the credential store instead. value_or turns a missing item into an
    // empty string, so the check fails plainly when nothing was stored.
    EXPECT_EQ(credentials.item.value_or(QString()), "s3cret-Pw");
    flushDeletes();

    // Without a credential store the password stays in memory for the run, and still not in the file.
    credentials.available = false;
    // Clearing the item means the password shown after reopening can only come from the
    // application object.
    credentials.item.reset();
    w = open();
    EXPECT_EQ(w->ED_ProxyPassword()->text(), "s3cret-Pw");
    w->ED_ProxyPassword()->setText(QStringLiteral("other-Pw"));
    w->Push_Ok()->click();
    EXPECT_EQ(app->Prefs_ProxyPassword, "other-Pw");
    EXPECT_FALSE(readText(settingsPath()).contains("other-Pw"));
}

TEST_F(PrefsSettings, TypedLineBreaksAndTabsDoNotBreakTheSettingsFile)
{
    Dlg_Prefs* w = open();
    // Tabs separate the fields of the settings file, so one typed by the user would split its
    // value in two. It is written as a blank, and "Agent\t/1" comes back as "Agent /1".
    w->ED_UserAgent()->setEditText(QStringLiteral("Agent\t/1"));
    w->Toolbar_Prefs1()->SkipButton->trigger();
    w->ED_SkipURL()->setText(QStringLiteral("a\tb"));
    w->Push_SkipAdd()->click();
    w->Push_Ok()->click();
    EXPECT_EQ(savedValue("UserAgent="), "Agent /1");
    // A rule line is its key followed by three fields with a tab before each. The new rule keeps
    // those three fields because the tab in "a\tb" has become a blank.
    EXPECT_EQ(savedLines("/URLSkip="), QStringList{"/URLSkip=\t0\ta b\t1"});
}

TEST_F(PrefsSettings, CancelStoresNothingAndRestoresTheMapAsItWasAtOpening)
{
    setSmallMap(*app);
    // The copy is taken before the window opens, as the button below changes the application's map
    // itself.
    const ferrovane::StringTable before = app->etx_map;
    Dlg_Prefs* w = open();
    w->CK_LogURLs()->setChecked(true);
    // This click changes the window's working copy alone. The factory button then reaches the
    // application's map, so Cancel cannot just drop the copy but has to put the backup back.
    w->LB_Map()->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
    w->Push_FactorSettings()->click();
    EXPECT_EQ(app->etx_map.lastRow(), 21) << "Factory Settings rebuilds the map at once";
    w->Push_Cancel()->click();
    EXPECT_EQ(app->etx_map, before);
    EXPECT_EQ(app->Prefs_LogURLs, 0);
    EXPECT_FALSE(settingsWritten());
}

TEST_F(PrefsSettings, FactorySettingsThenOkStoresTheFactoryValuesAndKeepsRulesAndProxyTexts)
{
    // The starting values differ from the factory ones, so a setting that was not reset would show
    // up below.
    setSmallMap(*app);
    app->Prefs_DephLevel = 3;
    app->Prefs_Bandwidth = 1000;
    app->Prefs_Connections = 2;
    app->Prefs_TimeOut = 30;
    app->Prefs_UseProxy = 1;
    app->Prefs_ProxyServer = QStringLiteral("proxy.example");
    app->Prefs_ProxyPort = 3128;
    app->Prefs_ProxyUserID = QStringLiteral("jane");
    app->Prefs_UserAgent = QStringLiteral("Other/1");
    app->Prefs_External_Links = 2;
    app->Prefs_FileSize1 = 1;
    app->Prefs_FileSize2 = 1;
    app->Prefs_FileHandling = 1;
    app->Prefs_RebuildHierarchy = 0;
    app->Prefs_LogURLs = 1;
    app->Prefs_LogEmails = 0;
    app->Prefs_CheckForUpdatesAtLaunch = -1;
    app->Prefs_Download_Path = QStringLiteral("/elsewhere");
    // One rule is stored to show that Factory Settings leaves the skip list alone.
    app->Prefs_URL_Skip.redim(1, 3);
    app->Prefs_URL_Skip.at(1, 1) = QStringLiteral("2");
    app->Prefs_URL_Skip.at(1, 2) = QStringLiteral("logout");
    app->Prefs_URL_Skip.at(1, 3) = QStringLiteral("1");

    Dlg_Prefs* w = open();
    w->Push_FactorSettings()->click();
    EXPECT_FALSE(settingsWritten()) << "Factory Settings saves nothing";
    EXPECT_FALSE(w->Slider_Depth()->isEnabled());
    EXPECT_EQ(w->ST_DephValue()->text(), "\u221E");
    // The button switches the proxy off, which disables its fields but leaves their texts. They
    // are stored again by OK.
    EXPECT_FALSE(w->ED_ProxyUrl()->isEnabled());
    EXPECT_EQ(w->ED_ProxyUrl()->text(), "proxy.example");
    w->Push_Ok()->click();

    EXPECT_EQ(app->Prefs_DephLevel, 500);
    EXPECT_EQ(app->Prefs_Bandwidth, 250);
    EXPECT_EQ(app->Prefs_Connections, 6);
    EXPECT_EQ(app->Prefs_TimeOut, 10);
    EXPECT_EQ(app->Prefs_UseProxy, 0);
    EXPECT_EQ(app->Prefs_UserAgent, "Mozilla/3.0 (Macintosh; I; PPC)");
    EXPECT_EQ(app->Prefs_External_Links, 0);
    EXPECT_EQ(app->Prefs_Relink, 0);
    EXPECT_EQ(app->Prefs_OnlyDeeperURLs, 0);
    EXPECT_EQ(app->Prefs_FileSize1, 0);
    // The first rule goes back to row 3, size 200 and unit 1, the second to row 1, size 1 and unit
    // 2. Both flags are off, but their details are reset all the same.
    EXPECT_EQ(app->Prefs_FileSize1Rule, 3);
    EXPECT_EQ(app->Prefs_FileSize1Size, 200);
    EXPECT_EQ(app->Prefs_FileSize1Unit, 1);
    EXPECT_EQ(app->Prefs_FileSize2, 0);
    EXPECT_EQ(app->Prefs_FileSize2Rule, 1);
    EXPECT_EQ(app->Prefs_FileSize2Size, 1);
    EXPECT_EQ(app->Prefs_FileSize2Unit, 2);
    EXPECT_EQ(app->Prefs_RebuildHierarchy, 1);
    EXPECT_EQ(app->Prefs_FileHandling, 0);
    const qint64 logs[] = {app->Prefs_LogTransactions, app->Prefs_LogURLs,        app->Prefs_LogCookies,
                           app->Prefs_LogEmails,       app->Prefs_LogAllContents, app->Prefs_LogDebugInfo};
    // In the order of the array above, the transaction and e-mail logs are on and the other four
    // off. Comparing one vector shows the six flags together when one differs.
    EXPECT_EQ(std::vector<qint64>(std::begin(logs), std::end(logs)), (std::vector<qint64>{1, 0, 0, 1, 0, 0}));
    // The -1 for a question not yet asked becomes a plain 1 here, while OK without Factory
    // Settings turns it into 0.
    EXPECT_EQ(app->Prefs_CheckForUpdatesAtLaunch, 1);
    EXPECT_EQ(app->Prefs_Download_Path, root.path() + "/Downloads");
    EXPECT_EQ(app->etx_map.lastRow(), 21);
    EXPECT_EQ(app->Prefs_ProxyServer, "proxy.example");
    EXPECT_EQ(app->Prefs_ProxyPort, 3128);
    EXPECT_EQ(app->Prefs_ProxyUserID, "jane");
    EXPECT_EQ(savedLines("/URLSkip="), QStringList{"/URLSkip=\t2\tlogout\t1"});
    EXPECT_EQ(savedLines("/Etx_Map_entry=").size(), 21);
}

TEST_F(PrefsSettings, FactorySettingsTwiceIsFactorySettingsOnce)
{
    Dlg_Prefs* w = open();
    w->CK_DephLevel()->setChecked(false);
    // The 8 is a value that the first press has to overwrite, so the comparison does not start
    // from the factory state.
    w->Slider_Depth()->setValue(8);
    w->Push_FactorSettings()->click();
    const int slider = w->Slider_Depth()->value();
    const QString path = w->ED_DownloadFolderPath()->text();
    // The box is already checked at the second press. The slider has to stay at 0 all the same.
    w->Push_FactorSettings()->click();
    EXPECT_EQ(w->Slider_Depth()->value(), slider);
    EXPECT_EQ(slider, 0) << "checking the box moves the slider to 0";
    EXPECT_EQ(w->ED_DownloadFolderPath()->text(), path);
    EXPECT_EQ(w->LB_Map()->topLevelItemCount(), 21);
    // The button rebuilds the application's map and the window's copy, and the two must match.
    EXPECT_EQ(w->etx_map, app->etx_map);
}

// While the proxy is on, OK refuses a port outside 1 to 65535 or a server name with blanks: one
// alert naming the field, the window open on the Network page with the field in focus, and
// nothing stored or saved.
TEST_F(PrefsSettings, OkRefusesAProxyPortOrServerThatCannotWork)
{
    struct Case {
        const char* server;
        const char* port;
        const char* message; // empty: accepted
    };
    // The table below uses these two variables and not copies of their texts, because the focus
    // check further down compares the pointers.
    const char* port = "Proxy port: enter a whole number from 1 to 65535.";
    const char* blanks = "Proxy server: the name must not contain blanks.";
    // "80.9" passes because it is read as 80, while an empty text and "letters" are read as 0 and
    // fall below the range. 1 and 65535 are the ends that still pass. A tab counts as a blank, and
    // a blank is refused at either end of the name as well as inside it.
    const Case cases[] = {
        {"proxy.example", "99999", port},   {"proxy.example", "0", port},
        {"proxy.example", "", port},        {"proxy.example", "letters", port},
        {"proxy.example", "-8080", port},   {"proxy example", "8080", blanks},
        {" proxy.example", "8080", blanks}, {"proxy.example\t", "8080", blanks},
        {"proxy.example", "1", ""},         {"proxy.example", "65535", ""},
        {"proxy.example", "80.9", ""},
    };
    // Saving first gives the rounds a settings file to compare with.
    app->Prefs_Save();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.server) + " / " + c.port);
        // The file is read again in each round, since an accepted case has saved its own values in
        // between.
        const QByteArray before = readText(settingsPath()).toUtf8();
        alerts.shown.clear();
        // The stored proxy is put back in each round, because an accepted case replaces it. The
        // "nothing stored" checks need these known values.
        app->Prefs_UseProxy = 1;
        app->Prefs_ProxyServer = QStringLiteral("old.example");
        app->Prefs_ProxyPort = 3128;
        Dlg_Prefs* w = open();
        w->ED_ProxyUrl()->setText(QString::fromLatin1(c.server));
        w->ED_ProxyPort()->setText(QString::fromLatin1(c.port));
        w->Push_Ok()->click();
        if (!*c.message) {
            EXPECT_TRUE(alerts.shown.empty());
            EXPECT_EQ(Dlg_Prefs::openInstance(), nullptr);
            EXPECT_EQ(app->Prefs_ProxyServer, QString::fromLatin1(c.server));
            // An accepted case has closed its window through OK, so the deletion is run here
            // before the loop goes on.
            flushDeletes();
            continue;
        }
        // A hard stop, because the next lines read the first alert.
        ASSERT_EQ(alerts.shown.size(), 1u);
        EXPECT_EQ(alerts.shown[0].message, QString::fromLatin1(c.message));
        EXPECT_EQ(alerts.shown[0].icon, ferrovane::platform::AlertIcon::Stop);
        EXPECT_EQ(Dlg_Prefs::openInstance(), w) << "the window stays open";
        // Index 4 is the Network page, which the refusal has to bring to the front itself, as the
        // test never goes there.
        EXPECT_EQ(w->TabPanel1()->currentIndex(), 4);
        EXPECT_EQ(w->focusWidget(), c.message == blanks ? w->ED_ProxyUrl() : w->ED_ProxyPort());
        EXPECT_EQ(app->Prefs_ProxyServer, QStringLiteral("old.example")) << "nothing stored";
        EXPECT_EQ(app->Prefs_ProxyPort, 3128);
        EXPECT_EQ(readText(settingsPath()).toUtf8(), before) << "nothing saved";
        // After a refusal the window is still open, and the next open() would hand out this same
        // window with its rejected texts.
        w->Push_Cancel()->click();
        flushDeletes();
    }
}

TEST_F(PrefsSettings, TheWindowOpensOverTheCrawlWindowAndGivesItTheFocusBack)
{
    QWidget crawl;
    crawl.setWindowTitle(QStringLiteral("untitled"));
    crawl.show();
    crawl.activateWindow();
    // The crawl window must really be active before the preferences open. Otherwise the last check
    // could not show that the focus came back to it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&crawl));
    Dlg_Prefs* w = Dlg_Prefs::instance();
    w->showPrefs(&crawl);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    EXPECT_TRUE(w->isWindow());
    // The native window exists once the widget has been shown. The check guards the call on the
    // next line.
    ASSERT_NE(w->windowHandle(), nullptr);
    // The preferences stay a window of their own, tied to the crawl window through the native
    // transient parent.
    EXPECT_EQ(w->windowHandle()->transientParent(), crawl.windowHandle());
    w->Push_Cancel()->click();
    flushDeletes();
    // The wait is needed because the window system hands over the activation in its own time after
    // the close.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&crawl))
        << "the crawl window, and its menus, have the focus again";
}
