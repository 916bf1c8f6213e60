#include "app/Application.h"

#include <QKeyEvent>
#include <QSessionManager>
#include <QWidget>
#include <QTimer>

#include "app/CommandLine.h"
#include "app/Main.h"
#include "app/Menu.h"
#include "app/Pictures.h"
#include "platform/TerminationSignals.h"
#include "platform/widgets/ScreenPlacement.h"

namespace ferrovane {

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
    // The session manager may end the process soon after asking: the windows save right away.
    connect(this, &QGuiApplication::commitDataRequest, this, [](QSessionManager&) {
        QApplication::closeAllWindows();
        requestQuit(0);
    });
    // Whatever else ends the event loop, no window goes without saving.
    connect(this, &QCoreApplication::aboutToQuit, this, [] { QApplication::closeAllWindows(); });
}

void requestQuit(int exitCode)
{
    static bool requested = false;
    if (requested)
        return;
    requested = true;
    QTimer::singleShot(0, qApp, [exitCode] {
        QApplication::closeAllWindows();
        QCoreApplication::exit(exitCode);
    });
}

} // namespace ferrovane
