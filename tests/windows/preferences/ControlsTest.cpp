// The behaviour of the depth row, the bandwidth slider, the caption-fitted rows, the proxy
// section, the user-agent box and the download controls.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include "PrefsFixture.h"
#include "QtPrinters.h"
#include "windows/preferences/FormControls.h"

using ferrovane::prefs::contentRect;

namespace {

using Controls = ferrovane::testing::PrefsFixture;

// The depth label shows this sign instead of a number while the depth is unlimited.
const QString kInfinity = QStringLiteral("\u221E");

} // namespace

TEST_F(Controls, TheDepthRowSwitchesBetweenUnlimitedAndLimited)
{
    // The stored depth must be set before open(), because the window reads the application object
    // while it is being built. A stored 500 opens the row with its box checked.
    app->Prefs_DephLevel = 500;
    Dlg_Prefs* w = open();
    QCheckBox* box = w->CK_DephLevel();
    QSlider* slider = w->Slider_Depth();
    box->setChecked(false);
    EXPECT_TRUE(slider->isEnabled());
    EXPECT_EQ(slider->value(), 1) << "opened unlimited, the slider rests at 1";
    EXPECT_EQ(w->ST_DephValue()->text(), "1");
    // The label follows both ways of moving the slider: setValue(12) and then one single step of 1
    // give "13".
    slider->setValue(12);
    slider->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(w->ST_DephValue()->text(), "13");
    // Checking the box also moves the slider to 0. That is a value change of its own, so the label
    // has to end on the infinity sign and not on the "0" the move would give.
    box->setChecked(true);
    EXPECT_FALSE(slider->isEnabled());
    EXPECT_EQ(slider->value(), 0);
    EXPECT_EQ(w->ST_DephValue()->text(), kInfinity);
    // The 13 from before is not brought back. The slider stays at the 0 it was sent to, and the
    // label turns from the sign to that number.
    box->setChecked(false);
    EXPECT_EQ(w->ST_DephValue()->text(), "0");
}

TEST_F(Controls, TheBandwidthSliderRestsOnMultiplesOfTen)
{
    Dlg_Prefs* w = open();
    QSlider* slider = w->Slider_Bandwidth();
    // Values snap to the nearest ten and halves go up: 4 falls to 0, 5 rises to 10, 34 falls to
    // 30, 35 rises to 40. The 5 also rules out rounding halves to the even ten, which would give
    // 0.
    const struct {
        int set;
        int rests;
    } cases[] = {{0, 0}, {4, 0}, {5, 10}, {34, 30}, {35, 40}, {96, 100}, {100, 100}, {55, 60}};
    for (const auto& c : cases) {
        slider->setValue(c.set);
        // The snapped value is already there when setValue returns, so the correction runs inside
        // the slider's own change signal and needs no event loop.
        EXPECT_EQ(slider->value(), c.rests) << c.set;
    }
    // Without tracking, Qt reports a drag only at its release, so the snapping does not pull at
    // the knob while it is held. The depth slider needs no snapping and keeps tracking, so its
    // label can follow the drag.
    EXPECT_FALSE(slider->hasTracking()) << "the value counts when the knob is released";
    EXPECT_TRUE(w->Slider_Depth()->hasTracking());
}

TEST_F(Controls, RowsAreFittedToTheirCaptions)
{
    // These scripted widths replace real font measurements, so the rectangles below do not depend
    // on the fonts installed. They must be in place before open() builds the window.
    desktop.widths = {{"Infinite", 50},
                      {"Simultaneous Connections:", 140},
                      {"If size", 30},
                      {"but", 20},
                      {"If a file already exists", 120}};
    Dlg_Prefs* w = open();
    QWidget* c = w->content();
    // A check box is its caption plus 22 wide: 50 + 22 = 72. It ends at 36 + 72 = 108, the slider
    // starts 10 further on at 118 and ends at 408, and the number follows 8 later at 416.
    EXPECT_EQ(contentRect(w->CK_DephLevel(), c), QRect(36, 47, 72, 20));
    EXPECT_EQ(contentRect(w->Slider_Depth(), c), QRect(118, 52, 290, 16));
    EXPECT_EQ(contentRect(w->ST_DephValue(), c), QRect(416, 47, 24, 20));
    // This label is its caption plus 5 wide, 140 + 5 = 145, and ends at 168. The pop-up starts 5
    // later at 173.
    EXPECT_EQ(contentRect(w->StaticText11(), c), QRect(23, 137, 145, 20));
    EXPECT_EQ(contentRect(w->Popup_Connections(), c), QRect(173, 137, 60, 20));
    // The left edge moves with the caption while the right edge stays put: 1122 + 224 and 1141 +
    // 205 both give 1346, so a longer caption takes its room from the pop-up.
    EXPECT_EQ(contentRect(w->CK_Size1(), c), QRect(1060, 206, 52, 20));
    EXPECT_EQ(contentRect(w->Popup_Size1(), c), QRect(1122, 206, 224, 22));
    EXPECT_EQ(contentRect(w->CK_Size2(), c), QRect(1089, 236, 42, 20));
    EXPECT_EQ(contentRect(w->Popup_Size2(), c), QRect(1141, 236, 205, 22));
    EXPECT_EQ(contentRect(w->StaticText18(), c), QRect(1066, 325, 120, 20));
    // The caption ends at 1066 + 120 = 1186 and the pop-up starts 5 later. Left edge and width are
    // compared apart because the row leaves no room for the pop-up, and its width is held at 0.
    EXPECT_EQ(contentRect(w->Popup_FileHandling(), c).left(), 1191);
    EXPECT_EQ(w->Popup_FileHandling()->width(), 0) << "its computed width is below zero";
}

TEST_F(Controls, TheProxyBoxEnablesItsSevenControlsAndKeepsTheirTexts)
{
    app->Prefs_ProxyServer = QStringLiteral("proxy.example");
    app->Prefs_ProxyUserID = QStringLiteral("jane");
    Dlg_Prefs* w = open();
    const QList<QWidget*> dependent = {w->ED_ProxyUrl(),      w->ED_ProxyPort(), w->ED_ProxyUserID(),
                                       w->ED_ProxyPassword(), w->ST_ProxyPort(), w->ST_ProxyUserID(),
                                       w->ST_ProxyPassword()};
    // Off, on and off again covers both directions. If the box is already off after opening, the
    // first round changes nothing and so tests the state the opening itself set.
    for (bool on : {false, true, false}) {
        w->CK_UseProxy()->setChecked(on);
        for (QWidget* control : dependent)
            EXPECT_EQ(control->isEnabled(), on) << qPrintable(control->objectName());
        EXPECT_TRUE(w->CK_UseProxy()->isEnabled());
        EXPECT_EQ(w->ED_ProxyUrl()->text(), "proxy.example");
        EXPECT_EQ(w->ED_ProxyUserID()->text(), "jane");
    }
}

TEST_F(Controls, PickingAnEmptyUserAgentRowGivesTheFirstPreset)
{
    Dlg_Prefs* w = open();
    QComboBox* agent = w->ED_UserAgent();
    ASSERT_EQ(agent->count(), 20);
    EXPECT_EQ(agent->itemText(0), "Mozilla/3.0 (Macintosh; I; PPC)");
    EXPECT_EQ(agent->itemText(19), "Opera/5.0 (Linux 2.2.15-4mdk i586; U) [en]");
    // Rows 4, 9 and 15 fall back to the text of row 0. Row 10 has a text of its own and shows that
    // a normal pick is left alone.
    const struct {
        int row;
        const char* text;
    } cases[] = {{4, "Mozilla/3.0 (Macintosh; I; PPC)"},
                 {9, "Mozilla/3.0 (Macintosh; I; PPC)"},
                 {15, "Mozilla/3.0 (Macintosh; I; PPC)"},
                 {10, "Wget/1.7"}};
    for (const auto& c : cases) {
        agent->setCurrentIndex(c.row);
        // Qt emits activated for a choice by the user and not for setCurrentIndex, so the test has
        // to send it by hand.
        emit agent->activated(c.row);
        EXPECT_EQ(agent->currentText(), c.text) << c.row;
        // The preset is put into the edit field without selecting row 0, so the index stays on the
        // picked row.
        EXPECT_EQ(agent->currentIndex(), c.row);
    }
    // With index -1 and an empty text the handler is called directly. An empty field alone must
    // not bring in the first preset; that takes a picked row.
    agent->setCurrentIndex(-1);
    agent->setEditText(QString());
    w->ED_UserAgent_SelectionChanged(-1);
    EXPECT_EQ(agent->currentText(), "") << "with no row picked the field stays empty";
}

TEST_F(Controls, ATypedUserAgentStaysAsTypedAndAddsNoRow)
{
    Dlg_Prefs* w = open();
    w->Toolbar_Prefs1()->NetworkButton->trigger();
    QComboBox* agent = w->ED_UserAgent();
    // The focus starts on OK, so the check after the click proves that the click moved it.
    w->Push_Ok()->setFocus();
    QTest::mouseClick(agent->lineEdit(), Qt::LeftButton);
    EXPECT_TRUE(w->focusWidget() == agent || w->focusWidget() == agent->lineEdit())
        << "a press gives it the focus";
    // Selecting the text first makes the typed keys replace the loaded agent instead of being
    // inserted into it. "Mozilla/" begins the first preset too, so inline completion would show up
    // in the result.
    agent->lineEdit()->selectAll();
    QTest::keyClicks(agent->lineEdit(), "Mozilla/4");
    EXPECT_EQ(agent->currentText(), "Mozilla/4") << "no completion from the presets";
    QTest::keyClick(agent->lineEdit(), Qt::Key_Return);
    // An editable combo box adds the typed text as a row on Return by default, so the count must
    // still be 20. The pointer is still good although the window has closed, since its deletion
    // waits for the event loop.
    EXPECT_EQ(agent->count(), 20);
    EXPECT_EQ(Dlg_Prefs::openInstance(), nullptr) << "Return pressed OK";
    EXPECT_EQ(app->Prefs_UserAgent, "Mozilla/4");
}

TEST_F(Controls, TheSizeRulesEnableEachOtherAsStored)
{
    const struct {
        bool first;
        bool second;
        // CK_Size1 enabled, first rule's controls, CK_Size2 enabled, second rule's controls.
        const char* expected;
    } cases[] = {{false, false, "1 0 0 0"},
                 {true, false, "1 1 1 0"},
                 {true, true, "1 1 1 1"},
                 {false, true, "1 0 0 1"}};
    // The three controls of a rule have to agree, so one digit can stand for the whole group in
    // the result.
    const auto state = [](Dlg_Prefs* w) {
        const bool first = w->Popup_Size1()->isEnabled();
        EXPECT_EQ(w->ED_Size1()->isEnabled(), first);
        EXPECT_EQ(w->Popup_SizeUnit1()->isEnabled(), first);
        const bool second = w->Popup_Size2()->isEnabled();
        EXPECT_EQ(w->ED_Size2()->isEnabled(), second);
        EXPECT_EQ(w->Popup_SizeUnit2()->isEnabled(), second);
        return QStringLiteral("%1 %2 %3 %4")
            .arg(int(w->CK_Size1()->isEnabled()))
            .arg(int(first))
            .arg(int(w->CK_Size2()->isEnabled()))
            .arg(int(second));
    };
    // Each stored flag sets its own rule's controls at opening. With the first off and the second
    // on, the second rule's controls are enabled although its box is not: "1 0 0 1".
    for (const auto& c : cases) {
        app->Prefs_FileSize1 = c.first;
        app->Prefs_FileSize2 = c.second;
        Dlg_Prefs* w = open();
        EXPECT_EQ(state(w), c.expected) << c.first << c.second;
        EXPECT_EQ(w->CK_Size2()->isChecked(), c.second);
        w->Push_Cancel()->click();
        flushDeletes();
    }

    // Stored first off and second on: the first box brings both rules along.
    Dlg_Prefs* w = open();
    // The last round left the flags at off and on, and Cancel stored nothing, so this window opens
    // in that state. The last entry of the table has to stay that pair.
    w->CK_Size1()->setChecked(true);
    EXPECT_EQ(state(w), "1 1 1 1");
    w->CK_Size1()->setChecked(false);
    EXPECT_EQ(state(w), "1 0 0 0");
    EXPECT_TRUE(w->CK_Size2()->isChecked()) << "the second box keeps its value";
    // Factory Settings is pressed from two starting points, first box off with the second still
    // checked, and then both checked. Both must end in the same state.
    w->Push_FactorSettings()->click();
    EXPECT_EQ(state(w), "1 0 0 0");
    w->CK_Size1()->setChecked(true);
    w->CK_Size2()->setChecked(true);
    w->Push_FactorSettings()->click();
    EXPECT_EQ(state(w), "1 0 0 0");
}

TEST_F(Controls, OkStoresBothSizeFlagsAsTheBoxesShowThem)
{
    app->Prefs_FileSize1 = 1;
    app->Prefs_FileSize2 = 1;
    Dlg_Prefs* w = open();
    // Unchecking the first box also disables the second. OK stores whether a box is checked, not
    // whether it is enabled, so the second flag stays 1.
    w->CK_Size1()->setChecked(false);
    w->Push_Ok()->click();
    EXPECT_EQ(app->Prefs_FileSize1, 0);
    EXPECT_EQ(app->Prefs_FileSize2, 1);
}

TEST_F(Controls, TheFolderChooserFillsThePathOnlyWhenAFolderIsChosen)
{
    app->Prefs_Download_Path = QStringLiteral("/old");
    Dlg_Prefs* w = open();
    EXPECT_TRUE(w->ED_DownloadFolderPath()->isReadOnly());
    // Each click on the button takes the next answer from this list. The null string stands for a
    // cancelled chooser, which still counts as a request below.
    desktop.folders = {QString(), QStringLiteral("/new/folder")};
    w->PB_DownloadFolder()->click();
    EXPECT_EQ(w->ED_DownloadFolderPath()->text(), "/old") << "cancelled";
    w->PB_DownloadFolder()->click();
    EXPECT_EQ(w->ED_DownloadFolderPath()->text(), "/new/folder");
    EXPECT_EQ(desktop.folderRequests, 2);
    w->Push_Cancel()->click();
    EXPECT_EQ(app->Prefs_Download_Path, "/old");
    flushDeletes();

    desktop.folders = {QStringLiteral("/chosen")};
    // The old pointer is gone after flushDeletes(), so w has to be fetched again before the second
    // half.
    w = open();
    w->PB_DownloadFolder()->click();
    w->Push_Ok()->click();
    EXPECT_EQ(app->Prefs_Download_Path, "/chosen");
    EXPECT_EQ(savedValue("Download_Path="), "/chosen");
}

TEST_F(Controls, TheDesignStatesOfTheDownloadControls)
{
    app->Prefs_FileSize1 = 0;
    app->Prefs_FileSize2 = 0;
    Dlg_Prefs* w = open();
    w->Push_FactorSettings()->click();
    EXPECT_EQ(w->Popup_Size1()->count(), 6);
    EXPECT_EQ(w->Popup_Size1()->itemText(0), "is smaller than");
    EXPECT_EQ(w->Popup_Size1()->itemText(5), "is not equal to");
    EXPECT_EQ(w->Popup_SizeUnit2()->itemText(0), "Bytes");
    EXPECT_EQ(w->Popup_SizeUnit2()->itemText(2), "MB");
    EXPECT_EQ(w->Popup_FileHandling()->itemText(1), "overwrite if newer");
    EXPECT_EQ(w->Popup_SkipCondition()->count(), 6);
    // The rows run from 1 to 10 and end with 15, which makes eleven. Row and stored number
    // therefore part ways at the last row.
    EXPECT_EQ(w->Popup_Connections()->count(), 11);
    EXPECT_EQ(w->PopupTimeOut()->itemText(6), "60");
    EXPECT_EQ(w->StaticText13()->text(),
              "Select file types to download. Use 'Command' key for multiple cumulative selections.");
    EXPECT_EQ(w->CK_LogDebugInfo()->text(), "Debug Log");
}
