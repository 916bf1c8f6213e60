#include "app/Menu.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "app/Main.h"
#include "base/Failure.h"
#include "base/TextUtils.h"
#include "text/Catalogue.h"
#include "windows/crawl/Dlg_Dumper.h"

using ferrovane::IllegalCastException;
using ferrovane::NilObjectException;

namespace {
Menu* g_menu = nullptr;

QKeySequence ctrl(const char* key)
{
    return QKeySequence(QStringLiteral("Ctrl+") + QLatin1String(key));
}

// The focused text control, for the standard editing items.
QWidget* focusedEditor()
{
    QWidget* w = QApplication::focusWidget();
    if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->lineEdit())
        return combo->lineEdit();
    if (qobject_cast<QLineEdit*>(w) || qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w))
        return w;
    return nullptr;
}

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

void runEdit(const QString& name)
{
    QWidget* w = focusedEditor();
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        if (name == QLatin1String("EditCut")) e->cut();
        else if (name == QLatin1String("EditCopy")) e->copy();
        else if (name == QLatin1String("EditPaste")) e->paste();
        else if (name == QLatin1String("EditClear")) e->del();
    } else if (auto* t = qobject_cast<QTextEdit*>(w)) {
        if (name == QLatin1String("EditCut")) t->cut();
        else if (name == QLatin1String("EditCopy")) t->copy();
        else if (name == QLatin1String("EditPaste")) t->paste();
        else if (name == QLatin1String("EditClear")) t->textCursor().removeSelectedText();
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
        if (name == QLatin1String("EditCut")) p->cut();
        else if (name == QLatin1String("EditCopy")) p->copy();
        else if (name == QLatin1String("EditPaste")) p->paste();
        else if (name == QLatin1String("EditClear")) p->textCursor().removeSelectedText();
    }
}

bool isEditItem(const QString& name)
{
    return name == QLatin1String("EditCut") || name == QLatin1String("EditCopy") || name == QLatin1String("EditPaste")
        || name == QLatin1String("EditClear");
}
} // namespace

cWindowMenuItem::cWindowMenuItem(QObject* parent)
    : QAction(parent)
{
    setCheckable(true);
}

bool cWindowMenuItem::Event_MenuItemSelected()
{
    const int n = int(ferrovane::text::leadingInteger(m_tag));
    if (Dlg_Dumper* window = App().WindowPtr.at(n)) {
        window->show();
        window->raise();
        window->activateWindow();
    }
    return false;
}

Menu& Menu::instance()
{
    if (!g_menu)
        g_menu = new Menu();
    return *g_menu;
}

void Menu::reset()
{
    delete g_menu;
    g_menu = nullptr;
}

Menu::Menu()
{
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

QAction* Menu::add(const QString& menu, const QString& name, const QString& caption, const QKeySequence& shortcut,
                   bool autoEnable, QAction* action)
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
    m_items.insert(name, action);
    m_menuItems[menu].append(action);
}

void Menu::build()
{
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
    QAction* prefs = add("EditMenu", "EditPreferences", StandardMenus::kEditPreferencesMenu(), QKeySequence(), false);
    prefs->setMenuRole(QAction::NoRole);
    // Connect
    title(QStringLiteral("ConnectMenu"), GenericMenus::kConnectMenu());
    add("ConnectMenu", "DumpPause", Multilingua::kPauseMenu(), ctrl("P"), false);
    add("ConnectMenu", "DumpStart", kStandardButtons::kStartBtn(), ctrl("K"), false);
    // Window
    title(QStringLiteral("WindowMenu"), StandardMenus::kWindowMenu());
    auto* untitled = new cWindowMenuItem(this);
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
    QAction* about = add("HelpMenu", "AppleAboutMenu", StandardMenus::kAppleAboutMenu(), QKeySequence(), false);
    about->setMenuRole(QAction::NoRole);
    QAction* updates =
        add("HelpMenu", "AppleCheckForUpdatesMenu", kCheckForUpdates::kCheckForUpdatesMenu(), QKeySequence(), true);
    updates->setMenuRole(QAction::NoRole);
}

QAction* Menu::item(const QString& name) const
{
    QAction* action = m_items.value(name);
    if (!action)
        throw NilObjectException();
    return action;
}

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
    for (const auto& bar : m_bars)
        if (bar)
            for (QAction* a : bar->actions())
                if (a->menu() && a->menu()->objectName() == menuName)
                    a->menu()->setTitle(caption);
}

void Menu::connectMenu(QMenu* menu)
{
    connect(menu, &QMenu::aboutToShow, this, &Menu::evaluate);
}

QMenuBar* Menu::createMenuBar(QWidget* window)
{
    auto* bar = new QMenuBar(window);
    bar->setNativeMenuBar(false);
    for (const QString& menuName : m_menuOrder) {
        QMenu* menu = bar->addMenu(m_menuCaptions.value(menuName));
        menu->setObjectName(menuName);
        connectMenu(menu);
        for (QAction* action : itemsOf(menuName))
            menu->addAction(action);
        if (menuName == QLatin1String("WindowMenu"))
            m_windowMenus << menu;
    }
    m_bars << bar;
    return bar;
}

void Menu::addShortcutsTo(QWidget* dialog)
{
    for (QAction* action : std::as_const(m_items))
        if (!action->isSeparator() && !action->shortcut().isEmpty())
            dialog->addAction(action);
}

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
    item->deleteLater();
}

void Menu::addApplicationHandler(const QString& name, Handler handler)
{
    m_appHandlers.insert(name, std::move(handler));
}

MenuClient* Menu::frontClient()
{
    QWidget* w = QApplication::activeWindow();
    if (!w)
        w = QApplication::activeModalWidget();
    return dynamic_cast<MenuClient*>(w);
}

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
    if (const auto handler = m_appHandlers.value(name))
        handler();
}

void Menu::evaluate()
{
    if (m_evaluating)
        return;
    m_evaluating = true;
    for (auto it = m_items.cbegin(); it != m_items.cend(); ++it)
        if (!it.value()->isSeparator())
            it.value()->setEnabled(m_autoEnable.value(it.key()));
    for (const auto& item : m_windowItems)
        if (item && item->objectName() != QLatin1String("WindowMenuUntitled"))
            item->setEnabled(true);

    // The platform's standard editing of the focused text control.
    if (QWidget* editor = focusedEditor()) {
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
        m_evaluating = false;
        throw;
    }
    m_evaluating = false;
}

QString escapeMenuText(const QString& text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('&'), QLatin1String("&&"));
    return escaped;
}

namespace {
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

QAction* AppleCheckForUpdatesMenu() { return accessor("AppleCheckForUpdatesMenu"); }
QAction* AppleAboutMenu() { return accessor("AppleAboutMenu"); }
QAction* HelpHomePageMenu() { return accessor("HelpHomePageMenu"); }
QAction* HelpAppMenu() { return accessor("HelpAppMenu"); }
QAction* WindowMenu() { return accessor("WindowMenu"); }
cWindowMenuItem* WindowMenuUntitled(qint64) { return accessor<cWindowMenuItem>("WindowMenuUntitled"); }
QAction* EditSelectAllMenu() { return accessor("EditSelectAllMenu"); }
QAction* FileClose() { return accessor("FileClose"); }
QAction* FileNew() { return accessor("FileNew"); }
