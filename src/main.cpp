#include <cstdio>

#include <QThreadPool>
#include <QTimer>

#include "app/Application.h"
#include "app/CommandLine.h"
#include "app/Main.h"
#include "app/Menu.h"
#include "platform/Display.h"
#include "platform/ReopenChannel.h"
#include "platform/widgets/MessageBoxPresenter.h"
#include "updates/ProgressWindowIndicator.h"

namespace {

QStringList argumentsOf(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

} // namespace

int main(int argc, char* argv[])
{
    using ferrovane::app::CommandLine;
    namespace platform = ferrovane::platform;

    // Answered before Qt starts: no display needed, and no running copy is disturbed.
    const QStringList arguments = argumentsOf(argc, argv);
    const CommandLine line = ferrovane::app::readCommandLine(arguments);
    if (line.action == CommandLine::Action::ShowHelp || line.action == CommandLine::Action::ShowVersion) {
        std::fputs(qPrintable(line.text), stdout);
        return 0;
    }
    if (line.action == CommandLine::Action::Refuse) {
        std::fputs(qPrintable(line.text), stderr);
        return 2;
    }
    const platform::DisplayEnvironment display = platform::displayEnvironment(arguments);
    if (!platform::displayAvailable(display)) {
        std::fprintf(stderr, "%s\n",
                     qPrintable(platform::noDisplayMessage(QStringLiteral("ferrovane"), display)));
        return 1;
    }

    platform::DisplayStartGuard displayStart(QStringLiteral("ferrovane"));
    ferrovane::Application application(argc, argv);
    displayStart.started();

    // A second launch asks the running program to reopen, or to open the addresses given, then
    // leaves.
    platform::ReopenChannel reopen;
    if (line.addresses.isEmpty() ? reopen.askRunningInstance() : reopen.askToOpen(line.addresses))
        return 0;

    // Before anyone can find the running program through its channel.
    application.quitWithTheSession();
    platform::installWidgetServices();
    ferrovane::updates::installProgressWindow();
    Main main;
    Menu::instance();
    main.AddMenuHandlers();
    reopen.listen([&main](const QString& eventClass, const QString& eventID) {
        main.Event_AppleEventReceived(eventClass, eventID);
    });
    reopen.onOpen([&main](const QStringList& addresses) { main.Document_OpenAddresses(addresses); });
    // A Linux desktop program ends with its last window, and with the session.
    QObject::connect(&main, &Main::lastCrawlWindowClosed, [] { ferrovane::requestQuit(0); });

    // Inside the event loop, so that a refused start can quit with its exit code.
    QTimer::singleShot(0, &main, [&main, addresses = line.addresses] {
        main.Event_Opening();
        if (!main.quitRequested())
            main.Event_DocumentCreated(addresses);
    });
    const int code = ferrovane::Application::exec();
    // The windows closed on the way out are deleted while the application object they call is
    // still there, and the page work of their crawls has ended before it goes.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Menu::reset();
    return code;
}
