#include "app/Application.h"

#include <QKeyEvent>
#include <QWidget>
#include <QTimer>

#include "app/CommandLine.h"
#include "app/Main.h"
#include "app/Menu.h"
#include "app/Pictures.h"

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

void requestQuit(int exitCode)
{
    QTimer::singleShot(0, qApp, [exitCode] {
        QApplication::closeAllWindows();
        QCoreApplication::exit(exitCode);
    });
}

} // namespace ferrovane
