// The crawl window from the keyboard alone: the start box's keys, the tab order through every
// control that takes the focus, the crawl-mode selector and the triangle, the menu items of the
// toolbar's commands, and the menu bar's mnemonics and F10.
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <gtest/gtest.h>

#include "CrawlWindowFixture.h"
#include "platform/widgets/Canvas.h"
#include "windows/crawl/Toolbar_Main.h"

using ferrovane::CrawlState;

namespace {

class Keyboard : public ferrovane::testing::CrawlWindowFixture {
protected:
    static QAction* item(const char* name) { return Menu::instance().item(QLatin1String(name)); }

    // The control that holds the focus, named as the window names it (the start box for its
    // line edit).
    static QString focused(Dlg_Dumper* w)
    {
        QWidget* f = QApplication::focusWidget();
        if (f && f == w->CB_URL()->lineEdit())
            f = w->CB_URL();
        return f ? f->objectName() : QStringLiteral("(none)");
    }

    // Runs act on the pop-up menu that the next step opens, once it is open.
    static void onPopup(std::function<void(QMenu*)> act)
    {
        QTimer::singleShot(0, [act] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
                act(menu);
        });
    }
};

} // namespace

TEST_F(Keyboard, CtrlCInTheStartBoxCopiesAndStartsNothingWhileReturnStarts)
{
    Dlg_Dumper* w = open();
    w->CB_URL()->setFocus();
    QTest::keyClicks(w->CB_URL(), server.url());
    w->CB_URL()->lineEdit()->selectAll();
    QApplication::clipboard()->clear();
    QTest::keyClick(w->CB_URL(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), server.url());
    EXPECT_EQ(w->crawlState(), CrawlState::Idle);
    QTest::keyClick(w->CB_URL(), Qt::Key_Return);
    EXPECT_EQ(w->crawlState(), CrawlState::Running);
    w->Dump_Cancel();
}

TEST_F(Keyboard, TabGoesThroughEveryControlInReadingOrderAndBack)
{
    Dlg_Dumper* w = open();
    w->CB_URL()->setFocus();
    QCoreApplication::processEvents();
    ASSERT_EQ(focused(w), QStringLiteral("CB_URL"));
    QStringList forward;
    for (int i = 0; i < 7; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        forward << focused(w);
    }
    // The radio buttons are one stop (the arrows move within them); the list is the page shown.
    const QStringList expected = {"Canvas2",  "CK_Auth", "RB_Valid", "LB_AddrList", "DisclosureTriangle1",
                                  "LB_Queue", "CB_URL"};
    EXPECT_EQ(forward, expected);
    QStringList backward;
    for (int i = 0; i < 7; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        backward << focused(w);
    }
    QStringList reversed(expected.crbegin() + 1, expected.crend());
    reversed << "CB_URL";
    EXPECT_EQ(backward, reversed);

    // Every stop shows inside the window's content, where the user sees the focus.
    const QRect content(QPoint(0, 0), w->centralWidget()->size());
    for (const QString& name : expected) {
        const auto* c = control<QWidget>(w, name.toLatin1().constData());
        ASSERT_NE(c, nullptr) << name.toStdString();
        EXPECT_TRUE(content.contains(contentRect(w, c).center())) << name.toStdString();
        EXPECT_TRUE(c->isVisible()) << name.toStdString();
    }
}

TEST_F(Keyboard, TheAuthenticationBoxTicksFromTheKeyboardAndOpensTheSheet)
{
    Dlg_Dumper* w = open();
    neighbours.sheetAnswers = {{QStringLiteral("ann"), QStringLiteral("secret")}};
    w->CK_Auth()->setFocus();
    QTest::keyClick(w->CK_Auth(), Qt::Key_Space);
    EXPECT_EQ(neighbours.calls, QStringList{QStringLiteral("AuthSettings")});
    EXPECT_TRUE(w->CK_Auth()->isChecked());
    EXPECT_TRUE(w->session().settings().Prefs_Auth);
}

TEST_F(Keyboard, TheCrawlModeSelectorOpensByKeyAndTheArrowsChoose)
{
    Dlg_Dumper* w = open();
    ASSERT_EQ(w->session().settings().Prefs_ExtractLinks, 1);
    w->Canvas2()->setFocus();
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Down}) {
        const qint64 before = w->session().settings().Prefs_ExtractLinks;
        bool opened = false;
        onPopup([&opened](QMenu* menu) {
            opened = true;
            // The current mode is the item under the focus: one step down or up reaches the other.
            QTest::keyClick(menu,
                            menu->activeAction() == menu->actions().first() ? Qt::Key_Down : Qt::Key_Up);
            QTest::keyClick(menu, Qt::Key_Return);
        });
        QTest::keyClick(w->Canvas2(), key);
        EXPECT_TRUE(opened) << key;
        EXPECT_EQ(w->session().settings().Prefs_ExtractLinks, 1 - before) << key;
        EXPECT_EQ(w->StaticText10()->text(),
                  w->session().settings().Prefs_ExtractLinks == 1 ? u"Web Site" : u"This Page");
        EXPECT_EQ(w->Canvas2()->accessibleDescription(), w->StaticText10()->text());
    }
}

TEST_F(Keyboard, SpaceOnTheTriangleFoldsAndUnfoldsTheQueue)
{
    Dlg_Dumper* w = open();
    ASSERT_TRUE(w->DisclosureTriangle1()->isChecked());
    w->DisclosureTriangle1()->setFocus();
    QTest::keyClick(w->DisclosureTriangle1(), Qt::Key_Space);
    settle();
    EXPECT_FALSE(w->DisclosureTriangle1()->isChecked());
    EXPECT_FALSE(w->LB_Queue()->isVisible());
    QTest::keyClick(w->DisclosureTriangle1(), Qt::Key_Space);
    settle();
    EXPECT_TRUE(w->DisclosureTriangle1()->isChecked());
    EXPECT_TRUE(w->LB_Queue()->isVisible());
}

TEST_F(Keyboard, TheToolbarsCommandsAreMenuItemsEnabledAsTheirButtons)
{
    Dlg_Dumper* w = open();
    Toolbar_Main* bar = w->ToolbarMain();
    const struct {
        const char* item;
        QAction* button;
    } commands[] = {
        {"FileExport", bar->ExportButton}, {"EditLists", bar->ListsButton}, {"DumpReset", bar->ResetButton}};
    for (const auto& c : commands) {
        for (const bool on : {false, true}) {
            c.button->setEnabled(on);
            Menu::instance().evaluate();
            EXPECT_EQ(item(c.item)->isEnabled(), on) << c.item;
        }
    }
    neighbours.calls.clear();
    item("EditLists")->trigger();
    EXPECT_EQ(neighbours.calls, QStringList{QStringLiteral("Lists")});

    // A disabled button's command does nothing from the menu or its key either.
    bar->ListsButton->setEnabled(false);
    Menu::instance().evaluate();
    item("EditLists")->trigger();
    EXPECT_EQ(neighbours.calls.size(), 1);
    EXPECT_EQ(item("FileExport")->shortcut(), QKeySequence(QStringLiteral("Ctrl+E")));
}

TEST_F(Keyboard, AltAndTheMnemonicOpenAMenuAndF10TheFirst)
{
    const struct {
        QKeyCombination keys;
        const char* menu;
    } cases[] = {
        {Qt::ALT | Qt::Key_F, "FileMenu"},    {Qt::ALT | Qt::Key_E, "EditMenu"},
        {Qt::ALT | Qt::Key_C, "ConnectMenu"}, {Qt::ALT | Qt::Key_W, "WindowMenu"},
        {Qt::ALT | Qt::Key_H, "HelpMenu"},    {QKeyCombination(Qt::Key_F10), "FileMenu"},
    };
    for (const auto& c : cases) {
        Dlg_Dumper* w = open();
        w->CB_URL()->setFocus();
        QTest::keyClick(w->CB_URL(), c.keys.key(), c.keys.keyboardModifiers());
        // The menu bar's menus open without a loop of their own.
        QMenu* menu = nullptr;
        EXPECT_TRUE(QTest::qWaitFor(
            [&menu] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr; },
            2000))
            << c.menu;
        EXPECT_EQ(menu ? menu->objectName() : QString(), QLatin1String(c.menu));
        // Escape leaves the menu for the bar, a second one leaves the bar, as a user does.
        if (menu)
            QTest::keyClick(menu, Qt::Key_Escape);
        if (QWidget* f = QApplication::focusWidget(); f == w->menuBar())
            QTest::keyClick(f, Qt::Key_Escape);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    }
}

TEST_F(Keyboard, ALetterInAnOpenMenuChoosesTheItemWithThatMnemonic)
{
    Dlg_Dumper* w = open();
    w->CB_URL()->setFocus();
    QTest::keyClicks(w->CB_URL(), server.url());
    QStringList shown;
    onPopup([&shown](QMenu* menu) {
        for (QAction* a : menu->actions())
            if (!a->isSeparator())
                shown << a->text();
        // Start is the second item of Connect and gets S; the letter chooses it, the menu closes.
        QTest::keyClick(menu, Qt::Key_S);
    });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->crawlState() == CrawlState::Running; }, 2000));
    EXPECT_EQ(shown, QStringList({"Pause", "Start", "Reset"})) << "the items keep their captions";
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    w->Dump_Cancel();
}
