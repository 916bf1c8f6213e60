#include "app/Application.h"

#include <QKeyEvent>
#include <QWidget>
#include <QTimer>

#include "app/Main.h"
#include "app/Menu.h"

namespace ferrovane {

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Ferrovane"));
    setOrganizationName(QStringLiteral("Talvenor"));
    setApplicationVersion(QStringLiteral("1.3.5"));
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
