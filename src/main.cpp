#include <QTimer>

#include "app/Application.h"
#include "app/Main.h"
#include "app/Menu.h"
#include "platform/ReopenChannel.h"
#include "platform/widgets/MessageBoxPresenter.h"
#include "updates/ProgressWindowIndicator.h"

int main(int argc, char* argv[])
{
    ferrovane::Application application(argc, argv);

    // A second launch asks the running program to reopen, then leaves.
    ferrovane::platform::ReopenChannel reopen;
    if (reopen.askRunningInstance())
        return 0;

    ferrovane::platform::installWidgetServices();
    ferrovane::updates::installProgressWindow();
    Main main;
    Menu::instance();
    main.AddMenuHandlers();
    reopen.listen([&main](const QString& eventClass, const QString& eventID) {
        main.Event_AppleEventReceived(eventClass, eventID);
    });

    // Inside the event loop, so that a refused start can quit with its exit code.
    QTimer::singleShot(0, &main, [&main] {
        main.Event_Opening();
        if (!main.quitRequested())
            main.Event_DocumentCreated();
    });
    const int code = ferrovane::Application::exec();
    Menu::reset();
    return code;
}
