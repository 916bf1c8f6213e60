// The preferences window's frame: one instance at a time, its design, the controls by name, the
// toolbar's pages, the keys that press OK and Cancel, and Select All.
#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTest>

#include "PrefsFixture.h"
#include "QtPrinters.h"
#include "text/moToolbox.h"
#include "windows/preferences/FormControls.h"

using ferrovane::prefs::contentRect;

namespace {

using PrefsWindow = ferrovane::testing::PrefsFixture;

// Every control, in the order the window creates them.
const QStringList kInventory = {
    "TabPanel1",
    "LB_Map",
    "Slider_Depth",
    "CK_DephLevel",
    "ST_DephValue",
    "Radio_NoExternal",
    "Radio_ExternalNoProcess",
    "Radio_ExternalProcess",
    "Slider_Bandwidth",
    "StaticText4",
    "StaticText5",
    "StaticText6",
    "StaticText8",
    "StaticText9",
    "Separator1",
    "Separator2",
    "Separator3",
    "Separator4",
    "Separator5",
    "CK_DeeperOnly",
    "StaticText11",
    "Popup_Connections",
    "StaticText14",
    "StaticText15",
    "PopupTimeOut",
    "CK_UseProxy",
    "ED_ProxyUrl",
    "ST_ProxyPort",
    "ED_ProxyPort",
    "ST_ProxyUserID",
    "ED_ProxyUserID",
    "ST_ProxyPassword",
    "ED_ProxyPassword",
    "LB_SkipList",
    "ED_SkipURL",
    "StaticText17",
    "Popup_SkipCondition",
    "Push_SkipAdd",
    "Push_SkipEdit",
    "Push_SkipRemove",
    "StaticText20",
    "Separator6",
    "StaticText21",
    "Separator7",
    "StaticText27",
    "Separator13",
    "StaticText28",
    "Separator14",
    "StaticText29",
    "Separator15",
    "StaticText30",
    "Separator16",
    "ED_UserAgent",
    "CK_LogDebugInfo",
    "CK_LogAllContents",
    "CK_LogEmails",
    "CK_LogCookies",
    "CK_LogURLs",
    "CK_LogTransactions",
    "Separator11",
    "StaticText25",
    "CK_CheckUpdatesAtLaunch",
    "Separator17",
    "StaticText31",
    "Push_Cancel",
    "Push_Ok",
    "Push_FactorSettings",
    "Toolbar_Prefs1",
    "ToolbarSeparator",
    "BevelButton1",
    "StaticText13",
    "CK_Relink",
    "Separator8",
    "StaticText22",
    "Popup_SizeUnit2",
    "Popup_SizeUnit1",
    "PB_DownloadFolder",
    "ED_Size2",
    "ED_Size1",
    "Popup_FileHandling",
    "Popup_Size2",
    "Popup_Size1",
    "CK_Size2",
    "StaticText18",
    "ED_DownloadFolderPath",
    "StaticText26",
    "Separator12",
    "CK_RebuildHierarchy",
    "StaticText24",
    "Separator10",
    "CK_Size1",
    "Separator9",
    "StaticText23",
};

// The download controls: inventory 70 to 93.
QStringList outsideControls()
{
    // mid() counts from zero, so index 69 is the seventieth name, BevelButton1, and the slice runs
    // to the end with 24 names. A control added to kInventory before BevelButton1 shifts this
    // offset by one.
    return kInventory.mid(69);
}

} // namespace

// The box and the page are both moved off their opening state before Cancel, so the second window
// can show page 0 and a clear box only if it was loaded anew.
TEST_F(PrefsWindow, OneInstanceWhileOpenAndAFreshOneAfterClosing)
{
    Dlg_Prefs* first = open();
    EXPECT_EQ(Dlg_Prefs::instance(), first);
    first->CK_LogURLs()->setChecked(true);
    first->Toolbar_Prefs1()->NetworkButton->trigger();
    Dlg_Prefs* again = Dlg_Prefs::instance();
    EXPECT_EQ(again, first);
    EXPECT_TRUE(again->CK_LogURLs()->isChecked()) << "an uncommitted edit stays in the open window";

    // A QPointer turns null when its object is destroyed. Cancel has to clear openInstance() at
    // once, while the deletion itself is checked after flushDeletes() and may be deferred until
    // then.
    QPointer<Dlg_Prefs> closed = first;
    first->Push_Cancel()->click();
    EXPECT_EQ(Dlg_Prefs::openInstance(), nullptr);
    flushDeletes();
    EXPECT_TRUE(closed.isNull());

    Dlg_Prefs* fresh = open();
    EXPECT_EQ(fresh->TabPanel1()->currentIndex(), 0);
    EXPECT_TRUE(fresh->Toolbar_Prefs1()->GeneralButton->isChecked());
    EXPECT_FALSE(fresh->Toolbar_Prefs1()->FilesButton->isChecked());
    EXPECT_FALSE(fresh->Toolbar_Prefs1()->SkipButton->isChecked());
    EXPECT_FALSE(fresh->Toolbar_Prefs1()->NetworkButton->isChecked());
    EXPECT_FALSE(fresh->CK_LogURLs()->isChecked()) << "loaded again from the settings";
}

TEST_F(PrefsWindow, IsAFixedSizeModalDialogShownLoaded)
{
    Dlg_Prefs* w = open();
    EXPECT_EQ(w->windowTitle(), "Preferences");
    EXPECT_EQ(w->content()->size(), QSize(466, 426));
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    EXPECT_EQ(w->minimumSize(), w->maximumSize());
    EXPECT_EQ(w->windowModality(), Qt::ApplicationModal);
    EXPECT_FALSE(w->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(w->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->isOpening);
    EXPECT_TRUE(Dlg_Prefs::IsEventImplemented("Opening"));
    EXPECT_FALSE(Dlg_Prefs::IsEventImplemented("Resized"));
}

TEST_F(PrefsWindow, EveryControlIsFoundByItsNameInCreationOrder)
{
    Dlg_Prefs* w = open();
    // The lists are compared in order, so a control created at a different point fails here even
    // when all the names are present.
    EXPECT_EQ(w->controlNames(), kInventory);
    // Qt's lookup by object name and the window's own control() must lead to the same widget, so
    // the two ways of naming a control cannot drift apart.
    for (const QString& name : kInventory)
        EXPECT_EQ(w->findChild<QWidget*>(name), w->control(name)) << qPrintable(name);
    EXPECT_EQ(w->TabPanel1()->count(), 5);
    // The rectangles are taken against content(), so controls on a page and those below the panel
    // are checked in one coordinate system. Push_Ok, for instance, ends at 350 + 90 = 440, inside
    // the 466 wide content.
    EXPECT_EQ(contentRect(w->TabPanel1(), w->content()), QRect(11, 10, 435, 364));
    EXPECT_EQ(contentRect(w->Slider_Bandwidth(), w->content()), QRect(33, 49, 404, 16));
    EXPECT_EQ(contentRect(w->ED_ProxyPassword(), w->content()), QRect(328, 237, 109, 21));
    EXPECT_EQ(contentRect(w->Push_Ok(), w->content()), QRect(350, 386, 90, 20));
    EXPECT_EQ(contentRect(w->LB_SkipList(), w->content()), QRect(22, 20, 418, 279));
}

TEST_F(PrefsWindow, ToolbarItemsShowTheirPagesAndNeverPageTwo)
{
    Dlg_Prefs* w = open();
    Toolbar_Prefs* bar = w->Toolbar_Prefs1();
    // The second NetworkButton entry triggers the item of the page already shown. A checkable
    // action normally toggles when triggered, but here it has to stay pressed on page 4. The last
    // entry goes back to page 0, which the check with the unknown action below relies on.
    const struct {
        QAction* item;
        int page;
    } cases[] = {{bar->FilesButton, 1},
                 {bar->SkipButton, 3},
                 {bar->NetworkButton, 4},
                 {bar->NetworkButton, 4},
                 {bar->GeneralButton, 0}};
    for (const auto& c : cases) {
        c.item->trigger();
        EXPECT_EQ(w->TabPanel1()->currentIndex(), c.page) << qPrintable(c.item->objectName());
        for (QAction* item : bar->items()) {
            EXPECT_EQ(item->isChecked(), item == c.item) << "only the shown page's item is pressed";
            EXPECT_TRUE(item->isEnabled());
        }
    }
    // An action that is not the toolbar's goes straight to the handler, which has to ignore it and
    // leave page 0 on show.
    QAction stranger(QStringLiteral("Other"));
    stranger.setObjectName(QStringLiteral("OtherButton"));
    w->Toolbar_Prefs1_Pressed(&stranger);
    EXPECT_EQ(w->TabPanel1()->currentIndex(), 0);
    EXPECT_FALSE(w->ToolbarSeparator()->isVisible());
}

// A page switch must not reload the controls. The depth is edited on page 0 and the user agent on
// page 4, and both are read back after going to and fro, along with the label that follows the
// slider.
TEST_F(PrefsWindow, SwitchingPagesKeepsTheEdits)
{
    Dlg_Prefs* w = open();
    w->CK_DephLevel()->setChecked(false);
    w->Slider_Depth()->setValue(9);
    w->Toolbar_Prefs1()->NetworkButton->trigger();
    w->ED_UserAgent()->setEditText(QStringLiteral("Typed/1.0"));
    w->Toolbar_Prefs1()->GeneralButton->trigger();
    w->Toolbar_Prefs1()->NetworkButton->trigger();
    EXPECT_EQ(w->Slider_Depth()->value(), 9);
    EXPECT_EQ(w->ST_DephValue()->text(), "9");
    EXPECT_EQ(w->ED_UserAgent()->currentText(), "Typed/1.0");
}

TEST_F(PrefsWindow, DownloadControlsExistBeyondTheEdgeButNeverShowOrTakeTheFocus)
{
    Dlg_Prefs* w = open();
    for (const QString& name : outsideControls()) {
        QWidget* c = w->control(name);
        ASSERT_NE(c, nullptr) << qPrintable(name);
        // isHidden() reports the widget's own flag, while isVisible() also needs its ancestors to
        // be shown. Both being false in an open window means that something above the control is
        // hidden, not the control itself.
        EXPECT_FALSE(c->isHidden()) << qPrintable(name) << " keeps its own visible flag";
        EXPECT_FALSE(c->isVisible()) << qPrintable(name);
        EXPECT_GE(contentRect(c, w->content()).left(), 1054) << qPrintable(name);
    }
    // Tabbing round the whole window never lands on one of them.
    w->Push_Ok()->setFocus();
    // A full round of the General page takes 19 presses in the tab-order test below, so 40 go
    // round about twice. focusWidget() is the window's own record of its focused child and can be
    // followed even when the window is not active.
    QSet<QWidget*> reached;
    for (int i = 0; i < 40; ++i) {
        QTest::keyClick(w->focusWidget(), Qt::Key_Tab);
        reached << w->focusWidget();
    }
    for (const QString& name : outsideControls())
        EXPECT_FALSE(reached.contains(w->control(name))) << qPrintable(name);
}

TEST_F(PrefsWindow, TabOrderOfTheGeneralPageFollowsTheTabNumbers)
{
    // Set before open(), because the window fills its controls from app while opening.
    // Slider_Depth has to be enabled to appear in the expected order, as Tab skips disabled
    // widgets.
    app->Prefs_DephLevel = 4;
    Dlg_Prefs* w = open();
    // The walk starts on the last stop of the expected order. Nineteen presses for nineteen names
    // must end on this button again, which shows that the order closes into a ring with no extra
    // stop.
    w->Push_FactorSettings()->setFocus();
    QStringList order;
    for (int i = 0; i < 19; ++i) {
        QTest::keyClick(w->focusWidget(), Qt::Key_Tab);
        order << w->focusWidget()->objectName();
    }
    // The page buttons lead; CK_LogEmails is disabled.
    const QStringList expected = {"GeneralButton",
                                  "FilesButton",
                                  "SkipButton",
                                  "NetworkButton",
                                  "Slider_Depth",
                                  "CK_DephLevel",
                                  "Radio_NoExternal",
                                  "Radio_ExternalNoProcess",
                                  "Radio_ExternalProcess",
                                  "CK_LogTransactions",
                                  "CK_LogURLs",
                                  "CK_LogAllContents",
                                  "CK_LogCookies",
                                  "CK_LogDebugInfo",
                                  "CK_CheckUpdatesAtLaunch",
                                  "CK_DeeperOnly",
                                  "Push_Cancel",
                                  "Push_Ok",
                                  "Push_FactorSettings"};
    EXPECT_EQ(order, expected);
}

TEST_F(PrefsWindow, CtrlTabAndCtrlPageKeysGoRoundThePagesInToolbarOrder)
{
    Dlg_Prefs* w = open();
    w->showPrefs();
    QApplication::setActiveWindow(w);
    // Qt matches window shortcuts against the active window, so the keys are sent once activation
    // is confirmed.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    Toolbar_Prefs* bar = w->Toolbar_Prefs1();
    // From page 0 the forward keys give 1, 3, 4, 0 and the backward keys 4, 3, 1, 0, passing over
    // page 2, which has no toolbar item. Four presses complete the round, so each case leaves page
    // 0 for the next one to start from.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QList<int> pages;
    } cases[] = {
        {Qt::Key_Tab, Qt::ControlModifier, {1, 3, 4, 0}},
        {Qt::Key_PageDown, Qt::ControlModifier, {1, 3, 4, 0}},
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, {4, 3, 1, 0}},
        {Qt::Key_PageUp, Qt::ControlModifier, {4, 3, 1, 0}},
    };
    for (const auto& c : cases) {
        QList<int> pages;
        for (int i = 0; i < 4; ++i) {
            // keyClick() needs a widget, so the window itself stands in when no child holds the
            // focus.
            QWidget* target = w->focusWidget() ? w->focusWidget() : w;
            QTest::keyClick(target, c.key, c.modifiers);
            pages << w->TabPanel1()->currentIndex();
            const QList<QAction*> items = bar->items();
            const auto pressed = std::find_if(items.cbegin(), items.cend(),
                                              [](QAction* a) { return a->isChecked(); });
            ASSERT_NE(pressed, items.cend());
            // Turns a page number into a toolbar position: page 3 is at index 2 of {0, 1, 3, 4},
            // so the third item must be pressed. For page 2 indexOf() would give -1 and value() a
            // null pointer, which fails the comparison.
            EXPECT_EQ(*pressed, items.value(QList<int>({0, 1, 3, 4}).indexOf(pages.last())))
                << "the shown page's item is pressed";
        }
        EXPECT_EQ(pages, c.pages) << c.key;
    }
    // The page buttons take the focus, and Space on one shows its page.
    QWidget* skip = bar->widgetForAction(bar->SkipButton);
    skip->setFocus();
    ASSERT_EQ(w->focusWidget(), skip);
    QTest::keyClick(skip, Qt::Key_Space);
    EXPECT_EQ(w->TabPanel1()->currentIndex(), 3);
}

// Three windows are opened in turn, sharing app and the settings file. What one block stores is
// the starting point of the next, so their order matters.
TEST_F(PrefsWindow, ReturnPressesOkAndEscapePressesCancelOnEveryPage)
{
    {
        // Return or Enter in the pattern field adds the rule and the window stays; with nothing
        // typed there it is OK again.
        Dlg_Prefs* w = open();
        w->Toolbar_Prefs1()->SkipButton->trigger();
        w->ED_SkipURL()->setFocus();
        w->CK_LogURLs()->setChecked(true);
        // The keypad's Enter is a separate key code that arrives with KeypadModifier, so it is
        // tried as well as Return.
        const struct {
            const char* pattern;
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
        } keys[] = {{"ads", Qt::Key_Return, Qt::NoModifier},
                    {"http://h/private/", Qt::Key_Enter, Qt::KeypadModifier}};
        for (const auto& k : keys) {
            QTest::keyClicks(w->ED_SkipURL(), k.pattern);
            QTest::keyClick(w->ED_SkipURL(), k.key, k.modifiers);
            EXPECT_EQ(Dlg_Prefs::openInstance(), w) << k.pattern;
            EXPECT_TRUE(w->ED_SkipURL()->text().isEmpty()) << k.pattern;
        }
        ASSERT_EQ(w->LB_SkipList()->topLevelItemCount(), 2);
        EXPECT_EQ(w->LB_SkipList()->topLevelItem(1)->text(1), QStringLiteral("http://h/private/"));
        // The last rule added left the field empty, so this Return goes to OK.
        QTest::keyClick(w->ED_SkipURL(), Qt::Key_Return);
        EXPECT_EQ(Dlg_Prefs::openInstance(), nullptr);
        EXPECT_EQ(app->Prefs_LogURLs, 1) << "OK stored the controls";
        EXPECT_TRUE(settingsWritten());
        EXPECT_EQ(app->Prefs_URL_Skip.lastRow(), 2) << "the rules added by Return are kept";
    }
    flushDeletes();
    // The first block's OK wrote the file. It is removed so that settingsWritten() in the next
    // block can tell whether Cancel wrote anything.
    QFile::remove(settingsPath());
    {
        Dlg_Prefs* w = open();
        w->Toolbar_Prefs1()->NetworkButton->trigger();
        w->CK_LogURLs()->setChecked(false);
        w->ED_UserAgent()->setFocus();
        QTest::keyClick(w->ED_UserAgent(), Qt::Key_Escape);
        EXPECT_EQ(Dlg_Prefs::openInstance(), nullptr);
        EXPECT_EQ(app->Prefs_LogURLs, 1);
        EXPECT_FALSE(settingsWritten());
    }
    flushDeletes();
    {
        // Return on a focused button of the skip editor is still OK, not that button.
        Dlg_Prefs* w = open();
        w->Toolbar_Prefs1()->SkipButton->trigger();
        // The count is taken first and a pattern filled in, so that a press of Push_SkipAdd would
        // show as one more row.
        const int rules = w->LB_SkipList()->topLevelItemCount();
        w->ED_SkipURL()->setText(QStringLiteral("ads"));
        w->Push_SkipAdd()->setFocus();
        QTest::keyClick(w->Push_SkipAdd(), Qt::Key_Return);
        EXPECT_EQ(Dlg_Prefs::openInstance(), nullptr);
        // The closed window can still be read because flushDeletes() has not run yet; a flush
        // before this line would leave w dangling.
        EXPECT_EQ(w->LB_SkipList()->topLevelItemCount(), rules);
        EXPECT_TRUE(settingsWritten());
    }
}

TEST_F(PrefsWindow, AWindowManagerCloseIsACancel)
{
    ferrovane::StringTable before = app->etx_map;
    Dlg_Prefs* w = open();
    w->Push_FactorSettings()->click();
    w->LB_Map()->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    // The live table is changed directly as well, so the comparison below covers putting etx_map
    // back and not just leaving the controls unstored.
    app->etx_map.at(1, 7) = QStringLiteral("0");
    // close() delivers a close event, as a window manager's request does; the frame itself has no
    // close button to click.
    w->close();
    EXPECT_EQ(Dlg_Prefs::openInstance(), nullptr);
    EXPECT_EQ(app->etx_map, before);
    EXPECT_FALSE(settingsWritten());
}

TEST_F(PrefsWindow, FactorySettingsButtonIsAsWideAsItsCaptionAndForty)
{
    // Fixes the measured width of the caption, so the result does not hang on the installed fonts:
    // 117 + 40 = 157. It has to be set before open(), which lays the button out.
    desktop.widths.insert(QStringLiteral("Factory Settings"), 117);
    Dlg_Prefs* w = open();
    EXPECT_EQ(contentRect(w->Push_FactorSettings(), w->content()), QRect(22, 386, 157, 20));
    EXPECT_EQ(w->Push_Cancel()->x(), 251);
    EXPECT_EQ(w->Push_Ok()->x(), 350);
    EXPECT_TRUE(w->Push_Ok()->isDefault());
    // Qt makes push buttons in a dialog autoDefault unless told otherwise, and such a button takes
    // Return while it has the focus. With that off, Return stays with OK, as the test of the skip
    // editor's focused button expects.
    for (QPushButton* other :
         {w->Push_Cancel(), w->Push_FactorSettings(), w->Push_SkipAdd(), w->PB_DownloadFolder()})
        EXPECT_FALSE(other->isDefault() || other->autoDefault()) << qPrintable(other->objectName());
}

TEST_F(PrefsWindow, SelectAllFollowsTheFocusedControl)
{
    app->Prefs_UseProxy = 1;
    app->Prefs_ProxyServer = QStringLiteral("proxy.example");
    Dlg_Prefs* w = open();
    QAction* selectAll = EditSelectAllMenu();

    w->Toolbar_Prefs1()->FilesButton->trigger();
    w->LB_Map()->setFocus();
    // The menu item's state is worked out from the focus at the time of this call, so the call is
    // repeated after each move of the focus.
    w->Event_MenuBarSelected();
    EXPECT_FALSE(selectAll->isEnabled()) << "the file-type list allows one row only";

    w->Toolbar_Prefs1()->NetworkButton->trigger();
    w->ED_ProxyUrl()->setFocus();
    // Drops any selection, so that the selected text found below must come from menuAction().
    w->ED_ProxyUrl()->deselect();
    w->Event_MenuBarSelected();
    EXPECT_TRUE(selectAll->isEnabled());
    EXPECT_TRUE(w->menuAction(QStringLiteral("EditSelectAllMenu")));
    EXPECT_EQ(w->ED_ProxyUrl()->selectedText(), "proxy.example");
    EXPECT_FALSE(w->menuAction(QStringLiteral("FileClose")));

    w->ED_ProxyPort()->setFocus();
    w->ED_ProxyPort()->clear();
    w->Event_MenuBarSelected();
    EXPECT_FALSE(selectAll->isEnabled()) << "an empty field has nothing to select";

    // The combo box has the focus, but its text sits in the embedded line edit, which is where the
    // selection has to be made.
    w->ED_UserAgent()->setFocus();
    w->Event_MenuBarSelected();
    EXPECT_TRUE(selectAll->isEnabled());
    w->_EditSelectAllMenu_Action();
    EXPECT_EQ(w->ED_UserAgent()->lineEdit()->selectedText(), app->Prefs_UserAgent);
}
