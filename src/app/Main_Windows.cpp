// The crawl-window registry: numbers, titles, Window-menu items and placement.
#include "app/Main.h"

#include <QComboBox>
#include <QEvent>

#include "app/Menu.h"
#include "base/Failure.h"
#include "platform/Screens.h"
#include "review/moReview.h"
#include "text/Catalogue.h"
#include "text/moToolbox.h"
#include "windows/crawl/Dlg_Dumper.h"

namespace {

// Remembers which crawl window was last in front.
class FrontWatch : public QObject {
public:
    // The watcher is a child of the window and dies with it. It keeps a reference to the owner's
    // pointer, so that pointer must outlive the window.
    FrontWatch(Dlg_Dumper* window, QPointer<Dlg_Dumper>& front)
        : QObject(window)
        , m_window(window)
        , m_front(front)
    {
        window->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::WindowActivate)
            m_front = m_window;
        // False lets the activation go on to the window itself.
        return false;
    }

private:
    Dlg_Dumper* m_window;
    QPointer<Dlg_Dumper>& m_front;
};

} // namespace

// DumperDlg must be set first, because the menu registration and the sizing both work on it. The
// size is set before show, so the window does not appear in one place and then jump to another.
void Main::Document_Create()
{
    DumperDlg = new Dlg_Dumper();
    new FrontWatch(DumperDlg, FrontWindow);
    // destroyed is emitted by the QObject destructor, when the Dlg_Dumper part is already gone, so
    // the slot reads only the count and never touches the window.
    connect(DumperDlg, &QObject::destroyed, this, [this] {
        if (MainWindowCount < 1)
            emit lastCrawlWindowClosed();
    });
    Interface_UpdateWindowMenu(QString());
    Document_SetSize();
    if (!DumperDlg)
        throw ferrovane::NilObjectException();
    DumperDlg->show();
    DumperDlg->raise();
    DumperDlg->activateWindow();
    // Only the first window gets the review question. Clearing the flag afterwards switches on
    // cascading and the handling of relaunch events.
    if (Startingup) {
        if (DumperDlg)
            moReview::Ask_For_Review(DumperDlg);
        Startingup = false;
    }
}

void Main::Document_OpenAddresses(const QStringList& addresses)
{
    for (const QString& address : addresses) {
        Document_Create();
        // Document_Create points DumperDlg at the new window, so it is read again for each
        // address.
        if (Dlg_Dumper* window = DumperDlg.data())
            window->CB_URL()->setEditText(address);
    }
}

// Prefers the window last activated. If that one is gone or hidden, the visible window with the
// highest number is taken, and null means that none is visible.
Dlg_Dumper* Main::frontCrawlWindow() const
{
    if (FrontWindow && FrontWindow->isVisible())
        return FrontWindow;
    for (int n = WindowPtr.upperBound(); n >= 0; --n)
        if (Dlg_Dumper* window = WindowPtr.at(n); window && window->isVisible())
            return window;
    return nullptr;
}

// Numbers only go up here and are not reused after a window closes. With Window_Number at -1 the
// first window becomes 0, titled with the plain untitled text and given Ctrl+0 on the template
// item. The next becomes 1, with " 1" after the title, Ctrl+1 and an item of its own; from 10 on
// there is no shortcut.
void Main::Interface_UpdateWindowMenu(const QString& title)
{
    ferrovane::guarded(QStringLiteral("[Main] NewDumperDocument (method)"), [&] {
        const qint64 n = Window_Number + 1;
        Window_Number = n;
        if (WindowMenuItem.upperBound() < n)
            WindowMenuItem.redim(int(n));
        if (WindowPtr.upperBound() < n)
            WindowPtr.redim(int(n));
        Dlg_Dumper* window = DumperDlg.data();
        if (!window)
            throw ferrovane::NilObjectException();
        if (n == 0) {
            if (title.isEmpty())
                window->setWindowTitle(GenericStrings::kUntitled());
            cWindowMenuItem* item = WindowMenuUntitled(-1);
            item->setVisible(true);
            item->setText(escapeMenuText(window->windowTitle()));
            item->setShortcut(QKeySequence(QStringLiteral("Ctrl+0")));
            item->setTag(QStringLiteral("0"));
            item->setWindow(window);
            // The template is built with auto-enable off, so without this the next evaluate would
            // grey out window 0.
            Menu::instance().setAutoEnable(QStringLiteral("WindowMenuUntitled"), true);
            window->WindowNumber = n;
            WindowPtr.at(int(n)) = window;
        } else {
            if (title.isEmpty())
                window->setWindowTitle(GenericStrings::kUntitled() + u' ' + QString::number(n));
            window->WindowNumber = n;
            auto* item = new cWindowMenuItem();
            WindowMenuItem.at(int(n)) = item;
            item->setText(escapeMenuText(window->windowTitle()));
            Menu::instance().appendWindowItem(item);
            if (n < 10)
                item->setShortcut(QKeySequence(QStringLiteral("Ctrl+%1").arg(n)));
            item->setTag(QString::number(n));
            item->setWindow(window);
            WindowPtr.at(int(n)) = window;
        }
        Menu::instance().evaluate();
    });
}

// Works out the new window's rectangle and writes it back to the preferences, so the next window
// cascades from this one: a corner stored at 100,100 becomes 125,125, then 150,150. Coordinates
// that fail the check leave both the window and the preferences untouched.
void Main::Document_SetSize()
{
    Dlg_Dumper* window = DumperDlg.data();
    if (!window)
        throw ferrovane::NilObjectException();
    if (!moToolbox::Screen_ValidCoordinates(Prefs_Window_Left, Prefs_Window_Top))
        return;
    const bool cascaded = !Startingup && MainWindowCount > 1;
    if (cascaded) {
        Prefs_Window_Left += 25;
        Prefs_Window_Top += 25;
    }
    const int minWidth = window->minimumBounds().width();
    const int minHeight = window->minimumBounds().height();
    qint64 left = Prefs_Window_Left;
    qint64 top = Prefs_Window_Top;
    qint64 width = Prefs_Window_Width >= minWidth ? Prefs_Window_Width : minWidth;
    qint64 height = Prefs_Window_Height >= minHeight ? Prefs_Window_Height : minHeight;
    const QList<ferrovane::platform::ScreenArea> screens = ferrovane::platform::screens().screens();
    const qint64 index = moToolbox::Screen_Which(left, top);
    // A screen index past the list gives an empty area. Both sizes then fall to the minimum and
    // the fitting below is skipped.
    const QRect available = index < screens.size() ? screens[int(index)].available : QRect();
    // A height that does not fit falls to the minimum, not to the screen's height: 1400 stored on
    // an area 1040 high becomes minHeight. The width follows the same rule.
    if (available.height() < height)
        height = minHeight;
    if (available.width() < width)
        width = minWidth;

    // The whole window stays on the free area of its screen: a cascade that would reach past an
    // edge starts again at the top-left, a stored corner too far right or down is moved back, and
    // a screen smaller than the minimum (a high scale factor) lowers the minimum to fit.
    QRect bounds{int(left), int(top), int(width), int(height)};
    if (!available.isEmpty()) {
        if (cascaded && !available.contains(bounds))
            bounds.moveTopLeft(available.topLeft());
        // Must come before setGeometry, which never makes a widget smaller than its minimum size.
        window->fitMinimumInto(available.size());
        bounds = ferrovane::platform::keepInside(bounds, available);
    }
    window->setGeometry(bounds);
    Prefs_Window_Left = bounds.left();
    Prefs_Window_Top = bounds.top();
    Prefs_Window_Height = bounds.height();
    Prefs_Window_Width = bounds.width();
}
