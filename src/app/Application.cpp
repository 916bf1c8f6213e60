#include "app/Application.h"

#include <QKeyEvent>
#include <QPointer>
#include <QSessionManager>
#include <QWidget>
#include <QTimer>

#include "app/CommandLine.h"
#include "app/Main.h"
#include "app/Menu.h"
#include "app/Pictures.h"
#include "platform/TerminationSignals.h"
#include "platform/widgets/ScreenPlacement.h"
#include "updates/Quitter.h"
#include "windows/crawl/Dlg_Dumper.h"

namespace ferrovane {

namespace {
bool g_userQuitAsked = false;

// The crawl windows on screen, the front one first. False when one stayed open.
bool closeCrawlWindows()
{
    QList<QWidget*> windows;
    if (auto* front = qobject_cast<Dlg_Dumper*>(QApplication::activeWindow()))
        windows << front;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<Dlg_Dumper*>(w) && !windows.contains(w))
            windows << w;
    for (const QPointer<QWidget> w : windows)
        if (w && w->isVisible() && !w->close())
            return false;
    return true;
}

// A completed download ends the program as File > Quit does.
class UserQuitter : public updates::Quitter {
public:
    void quit(int exitCode) override { requestUserQuit(exitCode); }
};
} // namespace

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Ferrovane"));
    setOrganizationName(QStringLiteral("Talvenor"));
    setApplicationVersion(app::versionNumber());
    // The name of the installed .desktop file, so that the desktop ties windows to its entry.
    setDesktopFileName(QStringLiteral("com.talvenor.Ferrovane"));
    setWindowIcon(QIcon(Icon_App_128x128()));
    setQuitOnLastWindowClosed(false);
    static UserQuitter quitter;
    platform::Seam<updates::Quitter>::set(&quitter);
    installEventFilter(new platform::WindowsOnScreen(this));
    connect(this, &QApplication::focusChanged, this, [] { Menu::instance().evaluate(); });
    connect(this, &QGuiApplication::applicationStateChanged, this, [](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            App().Event_Activated();
        else
            App().Event_Deactivated();
    });
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        try {
            App().Event_UnhandledException(e);
        } catch (...) {
        }
    } catch (...) {
    }
    return false;
}

void Application::quitWithTheSession()
{
    auto* termination = new platform::TerminationSignals(this);
    termination->install();
    connect(termination, &platform::TerminationSignals::terminationRequested, this, [] { requestQuit(0); });
    // The session manager may end the process soon after asking: the windows save right away,
    // and none waits for an answer nobody may give.
    connect(this, &QGuiApplication::commitDataRequest, this, [](QSessionManager&) {
        requestQuit(0);
        QApplication::closeAllWindows();
    });
    // Whatever else ends the event loop, no window goes without saving.
    connect(this, &QCoreApplication::aboutToQuit, this, [] {
        closeWithoutQuestions();
        QApplication::closeAllWindows();
    });
}

void requestUserQuit(int exitCode)
{
    if (quittingWithoutQuestions() || g_userQuitAsked)
        return;
    g_userQuitAsked = true;
    QTimer::singleShot(0, qApp, [exitCode] {
        const bool closed = closeCrawlWindows();
        g_userQuitAsked = false;
        if (closed)
            requestQuit(exitCode);
    });
}

} // namespace ferrovane
