// The one menu bar shared by the application and every window: one set of actions, owned here,
// from which each window builds its own QMenuBar, so an item's caption, shortcut, visibility and
// check mark agree in every window. Items are found by name.
#pragma once

#include <functional>

#include <QAction>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

class QMenu;
class QMenuBar;

// A Window-menu item; its tag is the decimal text of its crawl window's number.
class cWindowMenuItem : public QAction {
    Q_OBJECT
public:
    explicit cWindowMenuItem(QObject* parent = nullptr);
    QString tag() const { return m_tag; }
    void setTag(const QString& tag) { m_tag = tag; }
    // The crawl window the item brings forward.
    void setWindow(QWidget* window) { m_window = window; }
    // Brings the item's window to the front; returns false so that the handlers registered for
    // the item's name run too.
    bool Event_MenuItemSelected();

private:
    QString m_tag;
    QPointer<QWidget> m_window;
};

// What a window offers the shared menu bar.
class MenuClient {
public:
    virtual ~MenuClient() = default;
    // Runs the window's handler for the item; returns true when the item is fully handled.
    virtual bool menuAction(const QString& name) = 0;
    // Sets the enabling of the items the window owns.
    virtual void Event_MenuBarSelected() = 0;
};

class Menu : public QObject {
    Q_OBJECT
public:
    static Menu& instance();
    // Drops the shared instance (tests).
    static void reset();

    // The item named name; throws NilObjectException when there is none.
    QAction* item(const QString& name) const;
    bool hasItem(const QString& name) const { return m_items.contains(name); }
    // The menu titles in order and the item names of each menu in order ("-" items are separators).
    QStringList menuNames() const { return m_menuOrder; }
    QList<QAction*> itemsOf(const QString& menuName) const;
    QString menuCaption(const QString& menuName) const;
    void setMenuCaption(const QString& menuName, const QString& caption);

    // Builds a menu bar of the shared actions for window.
    QMenuBar* createMenuBar(QWidget* window);
    // Adds the shared actions to a dialog so their shortcuts reach it.
    void addShortcutsTo(QWidget* dialog);

    void appendWindowItem(cWindowMenuItem* item);
    void removeWindowItem(cWindowMenuItem* item);

    using Handler = std::function<bool()>;
    void addApplicationHandler(const QString& name, Handler handler);

    // Runs the item: the Window item's own event, the front window's handler, then the
    // application's when the window's returned false.
    void dispatch(QAction* action);

    // Re-evaluates the enabling of every item: auto items on, others off, then the
    // application's and the front window's MenuBarSelected handlers.
    void evaluate();
    // The front window's menu client, if any.
    static MenuClient* frontClient();
    // Sets the hook run by evaluate() for the application's own enabling.
    void setApplicationEnabler(std::function<void()> enabler) { m_appEnabler = std::move(enabler); }

    bool autoEnable(const QString& name) const { return m_autoEnable.value(name); }
    void setAutoEnable(const QString& name, bool on) { m_autoEnable[name] = on; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Menu();
    void build();
    QAction* add(const QString& menu, const QString& name, const QString& caption,
                 const QKeySequence& shortcut, bool autoEnable, QAction* action = nullptr);
    void separator(const QString& menu, const QString& name);
    void connectMenu(QMenu* menu);
    void applyTitles(QMenuBar* bar) const;

    QHash<QString, QAction*> m_items;
    QHash<QString, bool> m_autoEnable;
    QHash<QString, QList<QAction*>> m_menuItems;
    QHash<QString, QString> m_menuCaptions;
    QStringList m_menuOrder;
    QHash<QString, Handler> m_appHandlers;
    QList<QPointer<QMenu>> m_windowMenus;
    QList<QPointer<QMenuBar>> m_bars;
    QList<QPointer<cWindowMenuItem>> m_windowItems;
    std::function<void()> m_appEnabler;
    bool m_evaluating = false;
};

// Text from outside (a URL, a server's text) made safe for a menu or action caption.
QString escapeMenuText(const QString& text);

// The captions of one menu (or of the menu bar's titles) in caption form, "&&" standing for "&",
// each given a mnemonic where a letter is free: a caption's own mnemonic is kept, the others take
// the first free letter that starts a word, and only then, where none is left, the first free
// letter or digit. Empty captions (separators) stay empty. Assigned from the captions as they
// stand, so any language gets them.
QStringList withMnemonics(const QStringList& captions);

// Item accessors, named like the items.
QAction* AppleCheckForUpdatesMenu();
QAction* AppleAboutMenu();
QAction* HelpHomePageMenu();
QAction* HelpAppMenu();
QAction* WindowMenu();
cWindowMenuItem* WindowMenuUntitled(qint64 index = -1);
QAction* EditSelectAllMenu();
QAction* FileClose();
QAction* FileNew();
