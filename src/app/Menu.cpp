/*
 * Keeps one set of shared actions and puts them into the menu bar of each window, so a change of
 * caption, shortcut or enabling shows in all of them. A triggered action goes through dispatch:
 * window items bring their window forward, edit items act on the focused text control, and the
 * rest are offered to the active window and then to the application handlers. evaluate resets the
 * enabling from a table and then lets the focused editor, the application and the active window
 * adjust it, in that order. It runs before a menu opens and before a shortcut is matched.
 */
#include "app/Menu.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSet>
#include <QShortcut>
#include <QStyleOptionMenuItem>
#include <QTextEdit>

#include "base/Failure.h"
#include "text/Catalogue.h"

using ferrovane::IllegalCastException;
using ferrovane::NilObjectException;

namespace {
// Created by the first Menu::instance() and deleted by Menu::reset().
Menu* g_menu = nullptr;

QKeySequence ctrl(const char* key)
{
    return QKeySequence(QStringLiteral("Ctrl+") + QLatin1String(key));
}

// The focused text control, for the standard editing items.
QWidget* focusedEditor()
{
    QWidget* w = QApplication::focusWidget();
    // An editable combo box counts as its line edit, which is the widget that has the cut, copy
    // and paste slots.
    if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->lineEdit())
        return combo->lineEdit();
    if (qobject_cast<QLineEdit*>(w) || qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w))
        return w;
    return nullptr;
}

// The defaults describe a widget that is no known editor: nothing selected and nothing writable,
// so no edit item is enabled for it.
struct EditorState {
    bool hasSelection = false;
    bool readOnly = true;
};

EditorState editorState(QWidget* w)
{
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return {e->hasSelectedText(), e->isReadOnly()};
    if (auto* e = qobject_cast<QTextEdit*>(w))
        return {e->textCursor().hasSelection(), e->isReadOnly()};
    if (auto* e = qobject_cast<QPlainTextEdit*>(w))
        return {e->textCursor().hasSelection(), e->isReadOnly()};
    return {};
}

// The focus is looked up when the command runs, not when the menu was enabled. With no editor
// focused all three casts give null and nothing happens. Clearing a line edit with no selection
// deletes the character after the cursor, while the two larger editors remove only a selection.
void runEdit(const QString& name)
{
    QWidget* w = focusedEditor();
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        if (name == QLatin1String("EditCut"))
            e->cut();
        else if (name == QLatin1String("EditCopy"))
            e->copy();
        else if (name == QLatin1String("EditPaste"))
            e->paste();
        else if (name == QLatin1String("EditClear"))
            e->del();
    } else if (auto* t = qobject_cast<QTextEdit*>(w)) {
        // textCursor() returns a copy, but removing text through it edits the document itself, so
        // the cursor need not be set back.
        if (name == QLatin1String("EditCut"))
            t->cut();
        else if (name == QLatin1String("EditCopy"))
            t->copy();
        else if (name == QLatin1String("EditPaste"))
            t->paste();
        else if (name == QLatin1String("EditClear"))
            t->textCursor().removeSelectedText();
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
        if (name == QLatin1String("EditCut"))
            p->cut();
        else if (name == QLatin1String("EditCopy"))
            p->copy();
        else if (name == QLatin1String("EditPaste"))
            p->paste();
        else if (name == QLatin1String("EditClear"))
            p->textCursor().removeSelectedText();
    }
}

// The position of the caption's own mnemonic letter, or -1.
qsizetype ownMnemonic(const QString& caption)
{
    // Steps over "&&", which shows as a plain "&". "&File" gives 1, and "Save && &Quit" gives 9,
    // the Q. A lone "&" at the very end marks nothing, as no letter follows it.
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption.at(i) != QLatin1Char('&'))
            continue;
        if (caption.at(i + 1) != QLatin1Char('&'))
            return i + 1;
        ++i;
    }
    return -1;
}

// A menu that shows the mnemonics given to its items when it opens and answers their letters.
// The shared actions keep their captions: the letters live in this menu only, so every window's
// menu and every caption change (Start, Cancel, Resume) get fresh ones.
class MnemonicMenu : public QMenu {
public:
    MnemonicMenu(const QString& title, QWidget* parent)
        : QMenu(title, parent)
    {
    }

    // Separators and hidden items are left out so that they use up no letter. items and captions
    // are filled side by side, so index i means the same entry in both lists and in the marked
    // result.
    void assignMnemonics()
    {
        QList<QAction*> items;
        QStringList captions;
        for (QAction* a : actions()) {
            if (a->isSeparator() || !a->isVisible())
                continue;
            items << a;
            captions << a->text();
        }
        const QStringList marked = withMnemonics(captions);
        // Emptied first, so that actions removed since the last opening leave no entries behind.
        m_captions.clear();
        m_letters.clear();
        for (qsizetype i = 0; i < items.size(); ++i) {
            m_captions.insert(items[i], marked[i]);
            // Stored case-folded because keyPressEvent folds the typed letter before it compares.
            if (const qsizetype at = ownMnemonic(marked[i]); at >= 0)
                m_letters.insert(items[i], marked[i].at(at).toCaseFolded());
        }
        update();
    }

protected:
    // Replaces only the caption at the start of the text and keeps the rest, since QMenu puts the
    // shortcut after a tab: "New\tCtrl+N" with the marked caption "&New" becomes "&New\tCtrl+N". A
    // text that does not begin with the action's caption is left alone.
    void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override
    {
        QMenu::initStyleOption(option, action);
        const auto marked = m_captions.constFind(action);
        if (marked == m_captions.constEnd() || !option->text.startsWith(action->text()))
            return;
        option->text = *marked + option->text.mid(action->text().size());
    }

    // Takes a single letter or digit typed without Ctrl or Meta; other keys, and letters that no
    // enabled, visible item has, go to QMenu. An action with no letter yields a null QChar, which
    // cannot equal a typed one.
    void keyPressEvent(QKeyEvent* event) override
    {
        const QString typed = event->text();
        if (typed.size() == 1 && typed.at(0).isLetterOrNumber()
            && !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
            const QChar letter = typed.at(0).toCaseFolded();
            for (QAction* a : actions()) {
                if (m_letters.value(a) != letter || !a->isEnabled() || !a->isVisible())
                    continue;
                // Chosen as Return chooses the current item: the menus close, then it runs.
                setActiveAction(a);
                QKeyEvent choose(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                QMenu::keyPressEvent(&choose);
                return;
            }
        }
        QMenu::keyPressEvent(event);
    }

private:
    // Both tables are refilled each time the menu opens and hold only what this menu shows.
    QHash<const QAction*, QString> m_captions;
    QHash<const QAction*, QChar> m_letters;
};

// These names go to runEdit in dispatch and never reach the active window. EditUndo and
// EditSelectAllMenu are not among them, so those two are offered to the window like any other
// command.
bool isEditItem(const QString& name)
{
    return name == QLatin1String("EditCut") || name == QLatin1String("EditCopy")
           || name == QLatin1String("EditPaste") || name == QLatin1String("EditClear");
}
} // namespace

cWindowMenuItem::cWindowMenuItem(QObject* parent)
    : QAction(parent)
{
    setCheckable(true);
}

// With no window set it does nothing. False tells dispatch that it may carry on.
bool cWindowMenuItem::Event_MenuItemSelected()
{
    if (m_window) {
        m_window->show();
        m_window->raise();
        m_window->activateWindow();
    }
    return false;
}

Menu& Menu::instance()
{
    // g_menu is set only after the constructor returns, so nothing called from the constructor or
    // build may use instance() or the accessor functions below; that would start a second
    // construction.
    if (!g_menu)
        g_menu = new Menu();
    return *g_menu;
}

void Menu::reset()
{
    // The actions are children of the Menu and go with it, so pointers taken from item() or the
    // accessors are dead afterwards. The next instance() starts without application handlers,
    // which must then be registered again.
    delete g_menu;
    g_menu = nullptr;
}

Menu::Menu()
{
    // The items must exist before the filter is installed, because the first filtered key event
    // can already call evaluate, which looks some of them up without a null check.
    build();
    qApp->installEventFilter(this);
}

bool Menu::eventFilter(QObject* watched, QEvent* event)
{
    // Shortcuts are matched after this event: the enabling must be current by then.
    if (event->type() == QEvent::ShortcutOverride && watched->isWidgetType())
        evaluate();
    return QObject::eventFilter(watched, event);
}

// The name ties everything together: dispatch reads it from the action, evaluate looks up the
// auto-enable flag by it, and item() finds the action by it. It must therefore be unique. An
// action passed in is reparented, so the Menu owns it just like one created here. The order of the
// calls is the order in the menu.
QAction* Menu::add(const QString& menu, const QString& name, const QString& caption,
                   const QKeySequence& shortcut, bool autoEnable, QAction* action)
{
    if (!action)
        action = new QAction(this);
    else
        action->setParent(this);
    action->setObjectName(name);
    m_autoEnable[name] = autoEnable;
    action->setText(caption);
    action->setVisible(true);
    action->setShortcut(shortcut);
    // Shortcuts belong to the window in front, like the menus.
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, [this, action] { dispatch(action); });
    m_items.insert(name, action);
    m_menuItems[menu].append(action);
    return action;
}

void Menu::separator(const QString& menu, const QString& name)
{
    auto* action = new QAction(this);
    action->setObjectName(name);
    action->setSeparator(true);
    // Separators share the name table with real items, so they need unique names too, and code
    // that walks the table has to skip them.
    m_items.insert(name, action);
    m_menuItems[menu].append(action);
}

// The order of the title calls is the order of the menus on the bar. The last flag of add is the
// state evaluate returns an item to; an item with false stays grey until the focused editor, the
// application enabler or the active window turns it on during that same evaluate.
void Menu::build()
{
    // The action made here only stands for the menu by name and carries its caption. The menus on
    // the bars have actions of their own, so the false flag does not grey them out.
    const auto title = [this](const QString& name, const QString& caption) {
        auto* action = new QAction(caption, this);
        action->setObjectName(name);
        m_items.insert(name, action);
        m_autoEnable[name] = false;
        m_menuOrder << name;
        m_menuCaptions[name] = caption;
    };

    // File
    title(QStringLiteral("FileMenu"), StandardMenus::kFileMenu());
    add("FileMenu", "FileNew", StandardMenus::kFileNewMenu(), ctrl("N"), false);
    add("FileMenu", "FileClose", StandardMenus::kFileCloseMenu(), ctrl("W"), false);
    separator("FileMenu", "FileExportSeparator");
    // The toolbar's commands, so that the keyboard reaches them too.
    add("FileMenu", "FileExport", StandardMenus::kFileExportMenu(), ctrl("E"), false);
    separator("FileMenu", "UntitledMenu6");
    QAction* quit = add("FileMenu", "FileQuit", StandardMenus::kFileQuitMenu(), ctrl("Q"), true);
    quit->setMenuRole(QAction::QuitRole);
    // Edit
    title(QStringLiteral("EditMenu"), StandardMenus::kEditMenu());
    add("EditMenu", "EditUndo", StandardMenus::kEditUndoMenu(), ctrl("Z"), false);
    separator("EditMenu", "UntitledMenu5");
    add("EditMenu", "EditCut", StandardMenus::kEditCutMenu(), ctrl("X"), false);
    add("EditMenu", "EditCopy", StandardMenus::kEditCopyMenu(), ctrl("C"), false);
    add("EditMenu", "EditPaste", StandardMenus::kEditPasteMenu(), ctrl("V"), false);
    add("EditMenu", "EditClear", StandardMenus::kEditClearMenu(), QKeySequence(), false);
    separator("EditMenu", "UntitledMenu4");
    add("EditMenu", "EditSelectAllMenu", StandardMenus::kEditSelectAllMenu(), ctrl("A"), false);
    separator("EditMenu", "UntitledMenu3");
    add("EditMenu", "EditLists", GenericMenus::kListsMenu(), QKeySequence(), false);
    QAction* prefs = add("EditMenu", "EditPreferences", StandardMenus::kEditPreferencesMenu(), QKeySequence(),
                         false);
    // Without an explicit role, Qt on macOS may move an item to the application menu because of
    // its caption; NoRole keeps it where it was added.
    prefs->setMenuRole(QAction::NoRole);
    // Connect
    title(QStringLiteral("ConnectMenu"), GenericMenus::kConnectMenu());
    add("ConnectMenu", "DumpPause", Multilingua::kPauseMenu(), ctrl("P"), false);
    add("ConnectMenu", "DumpStart", kStandardButtons::kStartBtn(), ctrl("K"), false);
    separator("ConnectMenu", "DumpResetSeparator");
    add("ConnectMenu", "DumpReset", GenericMenus::kResetMenu(), QKeySequence(), false);
    // Window
    title(QStringLiteral("WindowMenu"), StandardMenus::kWindowMenu());
    auto* untitled = new cWindowMenuItem(this);
    // The template goes through add like any fixed item and is also listed in m_windowItems below,
    // so it stands in both lists; itemsOf drops the duplicate.
    add("WindowMenu", "WindowMenuUntitled", GenericStrings::kUntitled(), QKeySequence(), false, untitled);
    untitled->setEnabled(true);
    untitled->setVisible(true);
    m_windowItems << untitled;
    // Help
    title(QStringLiteral("HelpMenu"), StandardMenus::kHelpMenu());
    QAction* help = add("HelpMenu", "HelpAppMenu", StandardMenus::kHelpAppHelpMenu(), ctrl("?"), true);
    // F1 is the help key of every Linux desktop.
    help->setShortcuts({ctrl("?"), QKeySequence(Qt::Key_F1)});
    add("HelpMenu", "HelpWhatsNewMenu", kStandardButtons::kWhatsNewBtn(), QKeySequence(), true);
    separator("HelpMenu", "UntitledMenu1");
    add("HelpMenu", "HelpHomePageMenu", StandardMenus::kHelpHomePageMenu(), QKeySequence(), true);
    add("HelpMenu", "HelpSupportMenu", StandardMenus::kHelpSupportMenu(), QKeySequence(), true);
    separator("HelpMenu", "UntitledMenu0");
    QAction* about = add("HelpMenu", "AppleAboutMenu", StandardMenus::kAppleAboutMenu(), QKeySequence(),
                         false);
    about->setMenuRole(QAction::NoRole);
    QAction* updates = add("HelpMenu", "AppleCheckForUpdatesMenu", kCheckForUpdates::kCheckForUpdatesMenu(),
                           QKeySequence(), true);
    updates->setMenuRole(QAction::NoRole);
}

// An unknown name throws, so callers never get a null action.
QAction* Menu::item(const QString& name) const
{
    QAction* action = m_items.value(name);
    if (!action)
        throw NilObjectException();
    return action;
}

// For the Window menu the items appended at run time follow the built ones; entries whose item has
// been deleted are skipped.
QList<QAction*> Menu::itemsOf(const QString& menuName) const
{
    QList<QAction*> list = m_menuItems.value(menuName);
    if (menuName == QLatin1String("WindowMenu"))
        for (const auto& item : m_windowItems)
            if (item && !list.contains(item.data()))
                list << item.data();
    return list;
}

QString Menu::menuCaption(const QString& menuName) const
{
    return m_menuCaptions.value(menuName);
}

void Menu::setMenuCaption(const QString& menuName, const QString& caption)
{
    m_menuCaptions[menuName] = caption;
    if (QAction* a = m_items.value(menuName))
        a->setText(caption);
    // The whole bar is marked again, since a new caption can change which letters are free for the
    // other titles.
    for (const auto& bar : m_bars)
        if (bar)
            applyTitles(bar);
}

// All titles are marked as one set so that no two get the same letter by assignment. The position
// in m_menuOrder links a title to its menu through the object name; menus with an unknown name
// keep their titles.
void Menu::applyTitles(QMenuBar* bar) const
{
    QStringList captions;
    for (const QString& menuName : m_menuOrder)
        captions << m_menuCaptions.value(menuName);
    const QStringList titles = withMnemonics(captions);
    for (QAction* a : bar->actions())
        if (QMenu* menu = a->menu())
            if (const qsizetype i = m_menuOrder.indexOf(menu->objectName()); i >= 0)
                menu->setTitle(titles.at(i));
}

// MnemonicMenu declares no Q_OBJECT, so qobject_cast could not tell it apart and dynamic_cast is
// used. A plain QMenu only gets the enabling.
void Menu::connectMenu(QMenu* menu)
{
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        evaluate();
        // After the enabling, which sets the Connect captions by the crawl state.
        if (auto* marked = dynamic_cast<MnemonicMenu*>(menu))
            marked->assignMnemonics();
    });
}

// The menus belong to the bar but the actions stay with the Menu, since addAction takes no
// ownership; closing a window therefore leaves the shared items alive. Each object name must be
// set before applyTitles, which finds the menus by it.
QMenuBar* Menu::createMenuBar(QWidget* window)
{
    auto* bar = new QMenuBar(window);
    bar->setNativeMenuBar(false);
    for (const QString& menuName : m_menuOrder) {
        auto* menu = new MnemonicMenu(m_menuCaptions.value(menuName), bar);
        bar->addMenu(menu);
        menu->setObjectName(menuName);
        connectMenu(menu);
        for (QAction* action : itemsOf(menuName))
            menu->addAction(action);
        // Remembered so that appendWindowItem and removeWindowItem can update bars that already
        // exist.
        if (menuName == QLatin1String("WindowMenu"))
            m_windowMenus << menu;
    }
    m_bars << bar;
    applyTitles(bar);
    // F10 reaches the menu bar, as on every Linux desktop: it opens the first menu.
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), window);
    f10->setContext(Qt::WindowShortcut);
    connect(f10, &QShortcut::activated, bar, [bar] {
        if (!bar->actions().isEmpty())
            bar->setActiveAction(bar->actions().constFirst());
    });
    return bar;
}

// A window-wide shortcut works only in windows that hold its action, so a dialog without a menu
// bar needs the actions added to it. Only shortcuts set by the time of the call are considered,
// and window items appended without an object name are not in this table.
void Menu::addShortcutsTo(QWidget* dialog)
{
    for (QAction* action : std::as_const(m_items))
        if (!action->isSeparator() && !action->shortcut().isEmpty())
            dialog->addAction(action);
}

// Does for a window item what add does for a fixed one, but records no auto-enable flag, as
// evaluate enables these items directly. Existing Window menus get the item here; bars created
// later pick it up through itemsOf.
void Menu::appendWindowItem(cWindowMenuItem* item)
{
    item->setParent(this);
    if (!item->objectName().isEmpty() && !m_items.contains(item->objectName()))
        m_items.insert(item->objectName(), item);
    connect(item, &QAction::triggered, this, [this, item] { dispatch(item); });
    item->setShortcutContext(Qt::WindowShortcut);
    m_windowItems << item;
    for (const auto& menu : m_windowMenus)
        if (menu)
            menu->addAction(item);
}

void Menu::removeWindowItem(cWindowMenuItem* item)
{
    for (const auto& menu : m_windowMenus)
        if (menu)
            menu->removeAction(item);
    m_windowItems.removeAll(item);
    // Deleted later rather than at once, because the removal may start from the item's own
    // triggered signal.
    item->deleteLater();
}

void Menu::addApplicationHandler(const QString& name, Handler handler)
{
    // A second handler for the same name replaces the first.
    m_appHandlers.insert(name, std::move(handler));
}

// Gives null when no window is active or the active one is not a MenuClient, such as a plain
// dialog; commands then go straight to the application handlers. The modal widget stands in while
// the program has no active window.
MenuClient* Menu::frontClient()
{
    QWidget* w = QApplication::activeWindow();
    if (!w)
        w = QApplication::activeModalWidget();
    return dynamic_cast<MenuClient*>(w);
}

// Tries the receivers in a fixed order and stops at the first that handles the command. FileNew,
// for example, is neither a window item nor an edit item, so the active window is asked first, and
// only if its menuAction returns false does Main's handler run.
void Menu::dispatch(QAction* action)
{
    const QString name = action->objectName();
    if (auto* windowItem = qobject_cast<cWindowMenuItem*>(action)) {
        if (windowItem->Event_MenuItemSelected())
            return;
        // Every Window item other than the template runs no handler of its own name.
        if (name != QLatin1String("WindowMenuUntitled"))
            return;
    }
    if (isEditItem(name)) {
        runEdit(name);
        return;
    }
    if (MenuClient* client = frontClient())
        if (client->menuAction(name))
            return;
    // A name with no handler yields an empty one, so the command is silently ignored.
    if (const auto handler = m_appHandlers.value(name))
        handler();
}

void Menu::evaluate()
{
    // The enablers called below may lead back here; the flag makes the inner call return instead
    // of recursing.
    if (m_evaluating)
        return;
    m_evaluating = true;
    // Every evaluation starts again from the table, so whatever an enabler switched on last time
    // is lost unless it does so again. A name with no entry counts as false.
    for (auto it = m_items.cbegin(); it != m_items.cend(); ++it)
        if (!it.value()->isSeparator())
            it.value()->setEnabled(m_autoEnable.value(it.key()));
    // Appended items have no entry in the table, so they are enabled here. The template is left
    // out because its state comes from the flag that setAutoEnable changes.
    for (const auto& item : m_windowItems)
        if (item && item->objectName() != QLatin1String("WindowMenuUntitled"))
            item->setEnabled(true);

    // The platform's standard editing of the focused text control.
    if (QWidget* editor = focusedEditor()) {
        // Done before the enablers run, so the application or the active window can still overrule
        // these four items. Copying needs only a selection, cutting and clearing also need a
        // writable control, and pasting needs a writable control and text on the clipboard.
        const EditorState s = editorState(editor);
        const bool canPaste = !s.readOnly && !QApplication::clipboard()->text().isEmpty();
        m_items.value(QStringLiteral("EditCut"))->setEnabled(s.hasSelection && !s.readOnly);
        m_items.value(QStringLiteral("EditCopy"))->setEnabled(s.hasSelection);
        m_items.value(QStringLiteral("EditPaste"))->setEnabled(canPaste);
        m_items.value(QStringLiteral("EditClear"))->setEnabled(s.hasSelection && !s.readOnly);
    }
    try {
        if (m_appEnabler)
            m_appEnabler();
        if (MenuClient* client = frontClient())
            client->Event_MenuBarSelected();
    } catch (...) {
        // A flag left set would make every later evaluate return at once and freeze the enabling.
        m_evaluating = false;
        throw;
    }
    m_evaluating = false;
}

// A single "&" in a menu text marks a mnemonic and is not shown, so "R&D" must be passed as "R&&D"
// to appear as typed.
QString escapeMenuText(const QString& text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('&'), QLatin1String("&&"));
    return escaped;
}

// Returns the captions in the same order, each with a letter marked where one is free. For "File",
// "Edit", "Format" the first pass gives "&File" and "&Edit" but finds F taken for the third; the
// second pass then takes the o, giving "F&ormat".
QStringList withMnemonics(const QStringList& captions)
{
    QSet<QChar> used;
    QStringList marked = captions;
    QList<bool> done;
    for (const QString& caption : captions) {
        // Letters that captions bring along are reserved before any is handed out, so a later
        // caption keeps its own. Two captions that bring the same letter both keep it.
        const qsizetype at = ownMnemonic(caption);
        if (at >= 0)
            used.insert(caption.at(at).toCaseFolded());
        done << (caption.isEmpty() || at >= 0);
    }
    // Every caption gets a letter that starts a word where one is free, before any caption takes
    // a letter from inside a word.
    for (const bool wordStartsOnly : {true, false}) {
        for (qsizetype n = 0; n < marked.size(); ++n) {
            if (done[n])
                continue;
            QString& caption = marked[n];
            qsizetype pick = -1;
            for (qsizetype i = 0; i < caption.size() && pick < 0; ++i) {
                const QChar c = caption.at(i);
                if (c == QLatin1Char('&')) {
                    ++i; // "&&" is a plain "&"
                    continue;
                }
                // Any character that is not a letter or digit starts a new word, so in "R&&D" the
                // D counts as a word start as well.
                const bool wordStart = i == 0 || !caption.at(i - 1).isLetterOrNumber();
                if (c.isLetterOrNumber() && (wordStart || !wordStartsOnly)
                    && !used.contains(c.toCaseFolded()))
                    pick = i;
            }
            // Left for the second pass; a caption that finds no free letter there either stays
            // unmarked.
            if (pick < 0)
                continue;
            used.insert(caption.at(pick).toCaseFolded());
            caption.insert(pick, QLatin1Char('&'));
            done[n] = true;
        }
    }
    return marked;
}

namespace {
// Fails in two ways: item() throws the nil-object failure for an unknown name, and an action of
// another type throws the illegal cast. The first call may also build the Menu.
template <class T = QAction>
T* accessor(const char* name)
{
    QAction* action = Menu::instance().item(QLatin1String(name));
    T* typed = qobject_cast<T*>(action);
    if (!typed)
        throw IllegalCastException();
    return typed;
}
} // namespace

QAction* AppleCheckForUpdatesMenu()
{
    return accessor("AppleCheckForUpdatesMenu");
}
QAction* AppleAboutMenu()
{
    return accessor("AppleAboutMenu");
}
QAction* HelpHomePageMenu()
{
    return accessor("HelpHomePageMenu");
}
QAction* HelpAppMenu()
{
    return accessor("HelpAppMenu");
}
// This is the named title action from build, not the action of the Window menu on any bar.
QAction* WindowMenu()
{
    return accessor("WindowMenu");
}
// The index is ignored: -1 or any other value gives the one template item, never the item of a
// numbered window.
cWindowMenuItem* WindowMenuUntitled(qint64)
{
    return accessor<cWindowMenuItem>("WindowMenuUntitled");
}
QAction* EditSelectAllMenu()
{
    return accessor("EditSelectAllMenu");
}
QAction* FileClose()
{
    return accessor("FileClose");
}
QAction* FileNew()
{
    return accessor("FileNew");
}
