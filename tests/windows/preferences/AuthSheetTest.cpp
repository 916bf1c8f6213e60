// The site-authentication sheet: its values in and out of Main, its layout from the label texts,
// its keys, and that the settings file never holds its values.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "PrefsFixture.h"
#include "QtPrinters.h"

namespace {

// Opens the sheet over a crawl window and counts how often it reports that it has finished. Values
// pass from Main's Prefs_UserID and Prefs_Password into the fields when the sheet opens, and back
// again on OK. The sheet is a child of crawlWindow, so it cannot outlive the fixture that its
// callback points to.
class AuthSheet : public ferrovane::testing::PrefsFixture {
protected:
    // The crawl window the sheet belongs to.
    QWidget crawlWindow;
    // Goes up by one for each sheet that ends, whether by OK, Cancel, Escape or a plain close.
    int finishedCalls = 0;

    Dlg_AuthSettings* show()
    {
        return Dlg_AuthSettings::showSheet(&crawlWindow, [this] { ++finishedCalls; });
    }
};

} // namespace

TEST_F(AuthSheet, FirstOpeningIsEmptyAndOkStoresTwoEmptyTexts)
{
    Dlg_AuthSettings* sheet = show();
    EXPECT_EQ(sheet->windowTitle(), "Authentication");
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    EXPECT_EQ(sheet->parentWidget(), &crawlWindow);
    EXPECT_EQ(sheet->ED_UserID()->text(), "");
    EXPECT_EQ(sheet->ED_Password()->text(), "");
    sheet->Push_OK()->click();
    EXPECT_EQ(app->Prefs_UserID, "");
    EXPECT_EQ(app->Prefs_Password, "");
    EXPECT_EQ(finishedCalls, 1);
}

TEST_F(AuthSheet, OkStoresTheTextsAsTypedAndReopeningShowsThem)
{
    Dlg_AuthSettings* sheet = show();
    // The spaces around and inside the texts are there to show that nothing is trimmed on the way
    // to Main or back.
    QTest::keyClicks(sheet->ED_UserID(), " jane ");
    QTest::keyClicks(sheet->ED_Password(), "pa ss");
    sheet->Push_OK()->click();
    EXPECT_EQ(app->Prefs_UserID, " jane ");
    EXPECT_EQ(app->Prefs_Password, "pa ss");
    EXPECT_EQ(finishedCalls, 1);
    flushDeletes();

    // This is a new sheet, so its texts can come only from what OK stored in Main.
    sheet = show();
    EXPECT_EQ(sheet->ED_UserID()->text(), " jane ");
    EXPECT_EQ(sheet->ED_UserID()->selectedText(), " jane ") << "the whole user ID is selected";
    EXPECT_EQ(sheet->ED_Password()->text(), "pa ss");
    EXPECT_EQ(sheet->ED_Password()->echoMode(), QLineEdit::Password);
}

TEST_F(AuthSheet, TheSheetOpensInTheUserIdWithItSelected)
{
    app->Prefs_UserID = QStringLiteral("jane");
    crawlWindow.show();
    Dlg_AuthSettings* sheet = show();
    // Keyboard focus exists only in an active window, so the checks below have to wait for it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
    EXPECT_EQ(QApplication::focusWidget(), sheet->ED_UserID());
    EXPECT_EQ(sheet->ED_UserID()->selectedText(), "jane");
    QTest::keyClick(sheet->ED_UserID(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), sheet->ED_Password());
}

TEST_F(AuthSheet, CancelStoresNothing)
{
    app->Prefs_UserID = QStringLiteral("jane");
    app->Prefs_Password = QStringLiteral("secret");
    Dlg_AuthSettings* sheet = show();
    // Both fields are changed, one to another text and one to nothing, so that either value
    // reaching Main would be noticed.
    sheet->ED_UserID()->setText(QStringLiteral("other"));
    sheet->ED_Password()->clear();
    sheet->Push_Cancel()->click();
    EXPECT_EQ(app->Prefs_UserID, "jane");
    EXPECT_EQ(app->Prefs_Password, "secret");
    EXPECT_EQ(finishedCalls, 1);
}

TEST_F(AuthSheet, ReturnPressesOkEscapeAndAWindowManagerCloseCancel)
{
    Dlg_AuthSettings* sheet = show();
    sheet->ED_UserID()->setText(QStringLiteral("jane"));
    // The key is sent to the password field, as it would be while typing, and has to get from
    // there to the sheet.
    QTest::keyClick(sheet->ED_Password(), Qt::Key_Escape);
    EXPECT_EQ(app->Prefs_UserID, "");
    flushDeletes();

    sheet = show();
    sheet->ED_UserID()->setText(QStringLiteral("jane"));
    sheet->close();
    EXPECT_EQ(app->Prefs_UserID, "");
    // Escape and the close have each run the callback once, although neither stored anything.
    EXPECT_EQ(finishedCalls, 2);
    flushDeletes();

    sheet = show();
    EXPECT_EQ(Dlg_AuthSettings::instance(), sheet);
    sheet->ED_UserID()->setText(QStringLiteral("jane"));
    QTest::keyClick(sheet->ED_Password(), Qt::Key_Return);
    EXPECT_EQ(app->Prefs_UserID, "jane");
    EXPECT_EQ(finishedCalls, 3);
    // flushDeletes() has not run since this sheet closed, so instance() itself has to pass over
    // it.
    EXPECT_NE(Dlg_AuthSettings::instance(&crawlWindow), sheet) << "a closed sheet is not handed out again";
}

TEST_F(AuthSheet, TheSheetIsLaidOutFromItsWiderLabel)
{
    const struct {
        qint64 name;
        qint64 password;
        // The wider text sets everything. With 100 and 80 the labels are 100 + 5 = 105 wide and
        // the fields start at 20 + 105 + 5 = 130. The sheet is 130 + 200 + 20 = 350 wide, OK
        // starts at 350 - 20 - 90 = 240 and Cancel at 240 - 10 - 90 = 140.
        int labels, fields, sheet, ok, cancel;
    } cases[] = {{100, 80, 105, 130, 350, 240, 140},
                 {60, 60, 65, 90, 310, 200, 100},
                 {70, 130, 135, 160, 380, 270, 170}};
    for (const auto& c : cases) {
        // The text widths are scripted, so the expected numbers do not depend on the fonts of the
        // machine.
        desktop.widths = {{"User account ID:", c.name}, {"Password:", c.password}};
        Dlg_AuthSettings* sheet = show();
        EXPECT_EQ(sheet->ST_Name()->geometry(), QRect(20, 18, c.labels, 22));
        EXPECT_EQ(sheet->ST_Password()->geometry(), QRect(20, 54, c.labels, 22));
        EXPECT_EQ(sheet->ED_UserID()->geometry(), QRect(c.fields, 18, 200, 22));
        EXPECT_EQ(sheet->ED_Password()->geometry(), QRect(c.fields, 54, 200, 22));
        EXPECT_EQ(sheet->size(), QSize(c.sheet, 131));
        EXPECT_EQ(sheet->Push_OK()->geometry(), QRect(c.ok, 91, 90, 20));
        EXPECT_EQ(sheet->Push_Cancel()->geometry(), QRect(c.cancel, 91, 90, 20));
        sheet->Push_Cancel()->click();
        // The next round needs a new sheet, laid out from its own label widths.
        flushDeletes();
    }
}

TEST_F(AuthSheet, TheSettingsFileNeverHoldsTheValues)
{
    Dlg_AuthSettings* sheet = show();
    sheet->ED_UserID()->setText(QStringLiteral("site-user-x"));
    sheet->ED_Password()->setText(QStringLiteral("site-pass-y"));
    sheet->Push_OK()->click();
    app->Prefs_Save();
    // An unwritten file would hold neither text and pass the checks below, so the test first makes
    // sure that it was written.
    ASSERT_TRUE(settingsWritten());
    const QString text = readText(settingsPath());
    EXPECT_FALSE(text.contains("site-user-x"));
    EXPECT_FALSE(text.contains("site-pass-y"));
}

TEST_F(AuthSheet, SelectAllSelectsTheFocusedFieldsText)
{
    app->Prefs_UserID = QStringLiteral("jane");
    Dlg_AuthSettings* sheet = show();
    sheet->ED_Password()->setFocus();
    // The menu state is worked out for the field focused at the time of this call, so it is
    // repeated after the focus moves. No password was stored, which leaves the first field empty.
    sheet->Event_MenuBarSelected();
    EXPECT_FALSE(EditSelectAllMenu()->isEnabled()) << "an empty field";
    sheet->ED_UserID()->setFocus();
    // The sheet opens with the user ID selected; unless that is undone, the last check would hold
    // even if the menu action did nothing.
    sheet->ED_UserID()->deselect();
    sheet->Event_MenuBarSelected();
    EXPECT_TRUE(EditSelectAllMenu()->isEnabled());
    EXPECT_TRUE(sheet->menuAction(QStringLiteral("EditSelectAllMenu")));
    EXPECT_EQ(sheet->ED_UserID()->selectedText(), "jane");
}
