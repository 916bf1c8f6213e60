/*
 * Checks the menu items that act on the front crawl window: Start, Pause, Preferences, Close, Undo
 * and Select All. The items get their captions, shortcuts and enabled states when the menu is
 * evaluated, so tests that read or trigger an item after a change evaluate first, while others
 * send real key presses to the start box. Start and Pause change meaning with the crawl state, and
 * Undo depends on the text the box had when it got the focus. Some tests set the crawl state
 * directly, without a crawl behind it.
 */
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <gtest/gtest.h>

#include "CrawlWindowFixture.h"
#include "app/Pictures.h"
#include "crawl/QueueModel.h"
#include "platform/widgets/Canvas.h"

using ferrovane::CrawlState;

namespace {

class CrawlMenus : public ferrovane::testing::CrawlWindowFixture {
protected:
    static QAction* item(const char* name) { return Menu::instance().item(QLatin1String(name)); }
    // The Connect menu and Preferences as the user sees them.
    static QString connectMenu()
    {
        // The items keep the look of the last evaluation, so without this the string could
        // describe an earlier state.
        Menu::instance().evaluate();
        // Caption, shortcut and a plus or minus for enabled, parted by bars; the lone sign at the
        // end of the whole string is for Preferences.
        const auto describe = [](QAction* a) {
            return a->text() + u'|' + a->shortcut().toString() + u'|' + (a->isEnabled() ? u'+' : u'-');
        };
        return describe(item("DumpStart")) + u' ' + describe(item("DumpPause")) + u' '
               + (item("EditPreferences")->isEnabled() ? u'+' : u'-');
    }
    static void focusBox(Dlg_Dumper* w, const QString& text)
    {
        // The box must lose the focus first, since setFocus on a box that already has it brings no
        // focus event, and Undo would go on using the text of an earlier focus. The new text is
        // set in between so that it is the one remembered.
        w->CB_URL()->clearFocus();
        w->CB_URL()->setEditText(text);
        w->CB_URL()->setFocus();
        QCoreApplication::processEvents();
    }
};

} // namespace

TEST_F(CrawlMenus, TheConnectMenuFollowsTheCrawlState)
{
    Dlg_Dumper* w = open();
    // Start turns into Cancel while running and into Resume while paused. Resume then takes over
    // Ctrl+P and Pause has no shortcut, so the key is not on two items at once. Cancelling looks
    // the same as idle.
    const struct {
        CrawlState state;
        QString menu;
    } cases[] = {
        {CrawlState::Idle, "Start|Ctrl+K|+ Pause|Ctrl+P|- +"},
        {CrawlState::Running, "Cancel|Ctrl+.|+ Pause|Ctrl+P|+ -"},
        {CrawlState::Paused, "Resume|Ctrl+P|+ Pause||- -"},
        {CrawlState::Cancelling, "Start|Ctrl+K|+ Pause|Ctrl+P|- +"},
    };
    for (const auto& c : cases) {
        w->setCrawlState(c.state);
        EXPECT_EQ(connectMenu(), c.menu);
        EXPECT_TRUE(item("FileClose")->isEnabled());
    }
}

TEST_F(CrawlMenus, SelectAllAndUndoFollowTheStartBox)
{
    Dlg_Dumper* w = open();
    // Select All needs the focus and some text. Undo needs the focus, a text at focus that was not
    // empty, and a present text that differs by more than case: "abc" to "abd" can be undone,
    // "abc" to "ABC" or empty to "typed" cannot.
    const struct {
        const char* name;
        bool focused;
        QString atFocus;
        QString now;
        bool selectAll;
        bool undo;
    } cases[] = {
        {"not focused", false, "abc", "abcd", false, false},
        {"focused, emptied", true, "abc", "", false, true},
        {"focused, unchanged", true, "abc", "abc", true, false},
        {"differs in case only", true, "abc", "ABC", true, false},
        {"empty when focused", true, "", "typed", true, false},
        {"changed", true, "abc", "abd", true, true},
    };
    for (const auto& c : cases) {
        if (c.focused) {
            focusBox(w, c.atFocus);
        } else {
            w->CB_URL()->setEditText(c.atFocus);
            // The focus goes to another control, so the box does not keep it from the row before.
            w->LB_Queue()->setFocus();
            QCoreApplication::processEvents();
        }
        // Changed after the focus has settled, so the remembered text stays that of atFocus.
        w->CB_URL()->setEditText(c.now);
        Menu::instance().evaluate();
        EXPECT_EQ(item("EditSelectAllMenu")->isEnabled(), c.selectAll) << c.name;
        EXPECT_EQ(item("EditUndo")->isEnabled(), c.undo) << c.name;
    }
}

TEST_F(CrawlMenus, ShortcutsStartPauseResumeAndCancel)
{
    Dlg_Dumper* w = open();
    focusBox(w, server.url());
    // Each key finds its item enabled and captioned by the state the one before left.
    QTest::keyClick(w->CB_URL(), Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(w->crawlState(), CrawlState::Running);
    EXPECT_EQ(w->CB_URL()->currentText(), server.url()) << "Ctrl+K is no editing key here";
    QTest::keyClick(w->CB_URL(), Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(w->crawlState(), CrawlState::Paused);
    QTest::keyClick(w->CB_URL(), Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(w->crawlState(), CrawlState::Running) << "Ctrl+P resumes a paused crawl";
    QTest::keyClick(w->CB_URL(), Qt::Key_Period, Qt::ControlModifier);
    EXPECT_EQ(w->crawlState(), CrawlState::Idle);
    EXPECT_EQ(control<QLabel>(w, "ST_GeneralStatus")->text(), QStringLiteral("Process canceled by user."));
    EXPECT_EQ(w->Canvas1()->backdrop().cacheKey(), IconStop().cacheKey());
    // The history counts from 1, so an upper bound of 1 means one entry: resuming with Ctrl+P
    // added none.
    ASSERT_EQ(app->Url_History.upperBound(), 1) << "one fresh start";
    EXPECT_EQ(app->Url_History.at(1), server.url());
}

TEST_F(CrawlMenus, StartWhileRunningCancelsAndStartsNothing)
{
    Dlg_Dumper* w = open();
    w->CB_URL()->setEditText(server.url());
    // The state is set by hand, so no crawl is under way and any start would show as a new one.
    w->setCrawlState(CrawlState::Running);
    Menu::instance().evaluate();
    // The same item serves as Cancel now; after cancelling it must not go on to start the address
    // in the box.
    item("DumpStart")->trigger();
    EXPECT_EQ(w->crawlState(), CrawlState::Idle);
    EXPECT_EQ(control<QLabel>(w, "ST_GeneralStatus")->text(), QStringLiteral("Process canceled by user."));
    // Cancelling reads as idle in the menus, and Start then calls the start, which decides.
    w->setCrawlState(CrawlState::Cancelling);
    Menu::instance().evaluate();
    item("DumpStart")->trigger();
    EXPECT_EQ(w->crawlState(), CrawlState::Cancelling);
    // The box still holds a usable address, so an empty queue shows that the start was refused
    // because of the state.
    EXPECT_EQ(w->queue().count(), 0);
}

TEST_F(CrawlMenus, UndoPutsBackTheTextTheBoxHadWhenFocused)
{
    Dlg_Dumper* w = open();
    focusBox(w, QStringLiteral("http://first.example/"));
    QTest::keyClicks(w->CB_URL(), QStringLiteral("x"));
    ASSERT_EQ(w->CB_URL()->currentText(), QStringLiteral("http://first.example/x"));
    QTest::keyClick(w->CB_URL(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(w->CB_URL()->currentText(), QStringLiteral("http://first.example/"));
    Menu::instance().evaluate();
    // The box again holds the text it had at focus, so there is no difference left to undo.
    EXPECT_FALSE(item("EditUndo")->isEnabled()) << "one level, no redo";

    // With nothing to undo the key changes nothing, not even through the line edit's own undo.
    focusBox(w, QString());
    // The line edit has an undo of its own that would take this typing back, so the text shows
    // whether the key reached it.
    QTest::keyClicks(w->CB_URL(), QStringLiteral("typed"));
    QTest::keyClick(w->CB_URL(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(w->CB_URL()->currentText(), QStringLiteral("typed"));
}

TEST_F(CrawlMenus, SelectAllSelectsTheBoxText)
{
    Dlg_Dumper* w = open();
    focusBox(w, QStringLiteral("http://all.example/"));
    // Taking the focus may select the text, so the selection is cleared to make sure that the one
    // found below comes from the key.
    w->CB_URL()->lineEdit()->deselect();
    QTest::keyClick(w->CB_URL(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(w->CB_URL()->lineEdit()->selectedText(), QStringLiteral("http://all.example/"));
}

TEST_F(CrawlMenus, PreferencesAndClose)
{
    Dlg_Dumper* w = open();
    Menu::instance().evaluate();
    item("EditPreferences")->trigger();
    EXPECT_EQ(neighbours.calls, QStringList{QStringLiteral("Preferences")});
    QPointer<Dlg_Dumper> gone(w);
    item("FileClose")->trigger();
    // Closing hides the window and lowers the count at once, but the object lives until its
    // deferred delete, so it can still be read here and not after the next lines.
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(app->MainWindowCount, 0);
    // Deferred deletes are delivered by hand, as the test does not return to an event loop that
    // would do it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull());
}

TEST_F(CrawlMenus, TheItemsFollowTheFrontWindow)
{
    Dlg_Dumper* idle = open();
    Dlg_Dumper* running = open();
    running->setCrawlState(CrawlState::Running);
    activate(running);
    EXPECT_EQ(connectMenu(), QStringLiteral("Cancel|Ctrl+.|+ Pause|Ctrl+P|+ -"));
    activate(idle);
    EXPECT_EQ(connectMenu(), QStringLiteral("Start|Ctrl+K|+ Pause|Ctrl+P|- +"));
    idle->CB_URL()->setEditText(server.url());
    // The connectMenu call above has just evaluated the items for the idle window, so this is
    // Start and not the Cancel of the running one.
    item("DumpStart")->trigger();
    EXPECT_EQ(idle->crawlState(), CrawlState::Running) << "the front window handles the item";
    EXPECT_EQ(running->crawlState(), CrawlState::Running);
    // The running window had its state set by hand and its queue is empty, so a start sent to the
    // wrong window could show here.
    EXPECT_EQ(running->queue().count(), 0) << "and the other window starts nothing";
}
