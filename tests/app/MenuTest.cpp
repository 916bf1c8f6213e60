/*
 * Checks the application's shared menu bar through real QAction objects: its tree of items and
 * shortcuts, mnemonics, enabling, dispatch and the standard editing commands. The tests share one
 * Menu instance, which the fixture resets as each test ends. FakeWindow builds a bar from that
 * instance and plays the front window: evaluate() reaches its Event_MenuBarSelected, and a
 * triggered item reaches its menuAction before the application's own handler. Tests that need a
 * front window show it and make it active before they evaluate, trigger or send keys.
 */
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>

#include "AppFixture.h"
#include "app/Menu.h"

namespace {

class MenuBar : public ferrovane::testing::AppFixture {
protected:
    // Runs before the AppFixture part is destroyed, so the menus go while the base fixture still
    // stands.
    ~MenuBar() override { Menu::reset(); }
};

// A window that owns some items, as the crawl window does.
class FakeWindow : public QWidget, public MenuClient {
public:
    // The object name is how the tests find this bar again with findChild.
    FakeWindow() { Menu::instance().createMenuBar(this)->setObjectName(QStringLiteral("bar")); }
    bool menuAction(const QString& name) override
    {
        // Noted before the answer is given, so handled also lists items the window passes on.
        handled << name;
        return handles;
    }
    void Event_MenuBarSelected() override
    {
        // Just these two are enabled, so an item such as DumpPause stays disabled and shows that
        // the window's choice is respected.
        Menu::instance().item(QStringLiteral("DumpStart"))->setEnabled(true);
        Menu::instance().item(QStringLiteral("FileClose"))->setEnabled(true);
    }
    QStringList handled;
    bool handles = false;
};

// Gives name, text, shortcut and an A for an auto-enabled item, as in "FileQuit|Quit|Ctrl+Q|A". An
// item without a shortcut keeps its empty field: "EditClear|Clear||.".
QString describe(QAction* a)
{
    if (a->isSeparator())
        return QStringLiteral("-");
    return a->objectName() + u'|' + a->text() + u'|' + a->shortcut().toString() + u'|'
           + (Menu::instance().autoEnable(a->objectName()) ? u'A' : u'.');
}

} // namespace

TEST_F(MenuBar, TheEnglishMenuTree)
{
    // A line with a colon starts a menu and the lines up to the next one are its items. The %1
    // marks are compared as they stand, not filled in.
    const QStringList expected = {
        "FileMenu:File",
        "FileNew|New|Ctrl+N|.",
        "FileClose|Close|Ctrl+W|.",
        "-",
        "FileExport|Export...|Ctrl+E|.",
        "-",
        "FileQuit|Quit|Ctrl+Q|A",
        "EditMenu:Edit",
        "EditUndo|Undo|Ctrl+Z|.",
        "-",
        "EditCut|Cut|Ctrl+X|.",
        "EditCopy|Copy|Ctrl+C|.",
        "EditPaste|Paste|Ctrl+V|.",
        "EditClear|Clear||.",
        "-",
        "EditSelectAllMenu|Select All|Ctrl+A|.",
        "-",
        "EditLists|Lists...||.",
        "EditPreferences|Preferences...||.",
        "ConnectMenu:Connect",
        "DumpPause|Pause|Ctrl+P|.",
        "DumpStart|Start|Ctrl+K|.",
        "-",
        "DumpReset|Reset||.",
        "WindowMenu:Window",
        "WindowMenuUntitled|untitled||.",
        "HelpMenu:Help",
        "HelpAppMenu|%1 Help|Ctrl+?|A",
        "HelpWhatsNewMenu|What's new?||A",
        "-",
        "HelpHomePageMenu|%1 Home Page||A",
        "HelpSupportMenu|Contact Support||A",
        "-",
        "AppleAboutMenu|About %1...||.",
        "AppleCheckForUpdatesMenu|Check for Updates...||A",
    };
    QStringList actual;
    Menu& menu = Menu::instance();
    // Everything goes into one flat list, so a missing, extra or moved item shows up in a single
    // comparison.
    for (const QString& name : menu.menuNames()) {
        actual << name + u':' + menu.menuCaption(name);
        for (QAction* a : menu.itemsOf(name))
            actual << describe(a);
    }
    EXPECT_EQ(actual, expected);
}

TEST_F(MenuBar, EveryWindowShowsTheSameActions)
{
    FakeWindow a;
    FakeWindow b;
    const auto* barA = a.findChild<QMenuBar*>(QStringLiteral("bar"));
    const auto* barB = b.findChild<QMenuBar*>(QStringLiteral("bar"));
    ASSERT_TRUE(barA && barB);
    ASSERT_EQ(barA->actions().size(), 5);
    // The lists hold QAction pointers, so equality means that both bars show the same objects, not
    // copies with equal texts.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(barA->actions()[i]->menu()->actions(), barB->actions()[i]->menu()->actions());
    Menu::instance().item(QStringLiteral("DumpStart"))->setText(QStringLiteral("Cancel"));
    // Connect is the third menu, index 2, and DumpStart its second item, index 1, after DumpPause.
    EXPECT_EQ(barB->actions()[2]->menu()->actions()[1]->text(), QStringLiteral("Cancel"));
}

TEST_F(MenuBar, MnemonicsTakeTheFirstFreeLetterStartingAWord)
{
    // In the second row Cut takes C, Copy falls back to o and Clear to l, while Cancel Now gets N
    // from its second word. In the fourth, V is already taken by "Sa&ve", so "&&Visit" gets i.
    const struct {
        QStringList captions;
        QStringList marked;
    } cases[] = {
        {{"File", "Edit", "Connect", "Window", "Help"}, {"&File", "&Edit", "&Connect", "&Window", "&Help"}},
        // A taken first letter: the next word's, then any free letter.
        {{"Cut", "Copy", "Clear", "Cancel Now"}, {"&Cut", "C&opy", "C&lear", "Cancel &Now"}},
        {{"Check for Updates...", "Contact Support"}, {"&Check for Updates...", "Contact &Support"}},
        // A caption's own mnemonic is kept and taken; "&&" is a plain "&"; separators stay empty.
        {{"Sa&ve", "Save", "", "&&Visit"}, {"Sa&ve", "&Save", "", "&&V&isit"}},
        {{"a&&b", "ab"}, {"&a&&b", "a&b"}},
        // Word starts go round first: Lists keeps its L although Clear comes before it.
        {{"Cut", "Clear", "Lists..."}, {"&Cut", "Cl&ear", "&Lists..."}},
        // Nothing free: left alone.
        {{"A", "a", "..."}, {"&A", "a", "..."}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(withMnemonics(c.captions), c.marked) << c.captions.join(u'|').toStdString();
}

TEST_F(MenuBar, TheTitlesCarryMnemonicsAndTheCaptionsStayPlain)
{
    FakeWindow a;
    const auto* bar = a.findChild<QMenuBar*>(QStringLiteral("bar"));
    QStringList titles;
    for (QAction* title : bar->actions())
        titles << title->menu()->title();
    EXPECT_EQ(titles, QStringList({"&File", "&Edit", "&Connect", "&Window", "&Help"}));
    EXPECT_EQ(Menu::instance().menuCaption(QStringLiteral("FileMenu")), QStringLiteral("File"));
    // The bar already exists here, so the new caption must reach its title, with a fresh mnemonic:
    // D is free beside E, C, W and H.
    Menu::instance().setMenuCaption(QStringLiteral("FileMenu"), QStringLiteral("Datei"));
    EXPECT_EQ(bar->actions().first()->menu()->title(), QStringLiteral("&Datei"));
}

TEST_F(MenuBar, AccessorsFailForMissingOrWrongKind)
{
    EXPECT_EQ(FileNew()->objectName(), QStringLiteral("FileNew"));
    // Index -1 gives the item whose name carries no number.
    EXPECT_EQ(WindowMenuUntitled(-1)->objectName(), QStringLiteral("WindowMenuUntitled"));
    // No FileOpen exists in the tree; the lookup throws instead of handing back a null pointer.
    EXPECT_THROW(Menu::instance().item(QStringLiteral("FileOpen")), ferrovane::NilObjectException);
}

TEST_F(MenuBar, EvaluateEnablesAutoItemsAndAsksTheFrontWindow)
{
    FakeWindow w;
    w.show();
    w.activateWindow();
    QApplication::setActiveWindow(&w);
    // FakeWindow leaves FileNew alone and it is not auto-enabled, so its enabled state below can
    // come just from this function.
    Menu::instance().setApplicationEnabler([] { FileNew()->setEnabled(true); });
    Menu::instance().evaluate();
    EXPECT_TRUE(Menu::instance().item(QStringLiteral("FileQuit"))->isEnabled());
    EXPECT_TRUE(FileNew()->isEnabled());
    EXPECT_TRUE(Menu::instance().item(QStringLiteral("DumpStart"))->isEnabled());
    EXPECT_FALSE(Menu::instance().item(QStringLiteral("DumpPause"))->isEnabled());
    // Neither the window nor the application enables EditUndo, and no text field has the focus.
    EXPECT_FALSE(Menu::instance().item(QStringLiteral("EditUndo"))->isEnabled());
}

TEST_F(MenuBar, DispatchGoesToTheFrontWindowThenTheApplication)
{
    FakeWindow w;
    w.show();
    QApplication::setActiveWindow(&w);
    int appCalls = 0;
    Menu::instance().addApplicationHandler(QStringLiteral("FileNew"), [&] {
        ++appCalls;
        return false;
    });
    // No evaluation runs in this test, so the item is enabled by hand before it is triggered.
    FileNew()->setEnabled(true);
    FileNew()->trigger();
    // The window was asked first and answered false, which let the request go on to the
    // application's handler.
    EXPECT_EQ(w.handled, QStringList{QStringLiteral("FileNew")});
    EXPECT_EQ(appCalls, 1);
    w.handles = true;
    FileNew()->trigger();
    EXPECT_EQ(appCalls, 1) << "a window that handles the item fully stops the chain";
}

TEST_F(MenuBar, ShortcutReachesAnItemEnabledOnlyByTheEvaluation)
{
    FakeWindow w;
    auto* edit = new QLineEdit(&w);
    w.show();
    QApplication::setActiveWindow(&w);
    edit->setFocus();
    int starts = 0;
    w.handles = true;
    QObject::connect(Menu::instance().item(QStringLiteral("DumpStart")), &QAction::triggered,
                     [&] { ++starts; });
    // Disabled until the menus are evaluated, as after any state change.
    Menu::instance().item(QStringLiteral("DumpStart"))->setEnabled(false);
    // The key press itself must cause an evaluation: FakeWindow then enables DumpStart, and the
    // shortcut finds it enabled.
    QTest::keyClick(edit, Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(starts, 1);
}

TEST_F(MenuBar, StandardEditingWorksOnTheFocusedField)
{
    FakeWindow w;
    auto* edit = new QLineEdit(&w);
    w.show();
    QApplication::setActiveWindow(&w);
    edit->setFocus();
    edit->setText(QStringLiteral("hello world"));
    // Six characters cover "hello " with its space, so clearing them leaves exactly "world".
    edit->setSelection(0, 6);
    Menu::instance().evaluate();
    EXPECT_TRUE(Menu::instance().item(QStringLiteral("EditCut"))->isEnabled());
    Menu::instance().item(QStringLiteral("EditClear"))->trigger();
    EXPECT_EQ(edit->text(), QStringLiteral("world"));
    // The deletion removed the selection, so a new evaluation must find nothing to copy.
    Menu::instance().evaluate();
    EXPECT_FALSE(Menu::instance().item(QStringLiteral("EditCopy"))->isEnabled());
}

TEST_F(MenuBar, OutsideTextIsEscapedForMenus)
{
    // Menu texts read a single "&" as a mnemonic mark; undoubled, "&y" would show as an underlined
    // y without the ampersand.
    EXPECT_EQ(escapeMenuText(QStringLiteral("http://a.example/?x=1&y=2")),
              QStringLiteral("http://a.example/?x=1&&y=2"));
}

TEST_F(MenuBar, F1OpensTheHelpAsCtrlQuestionMarkDoes)
{
    FakeWindow w;
    auto* edit = new QLineEdit(&w);
    w.show();
    QApplication::setActiveWindow(&w);
    edit->setFocus();
    int helps = 0;
    QObject::connect(HelpAppMenu(), &QAction::triggered, [&] { ++helps; });
    QTest::keyClick(edit, Qt::Key_F1);
    EXPECT_EQ(helps, 1);
    QTest::keyClick(edit, Qt::Key_Question, Qt::ControlModifier);
    EXPECT_EQ(helps, 2);
    // shortcut() returns the first of an action's shortcuts, so F1 has to come after Ctrl+? in the
    // list.
    EXPECT_EQ(HelpAppMenu()->shortcut().toString(), QStringLiteral("Ctrl+?")) << "the menu shows Ctrl+?";
}
