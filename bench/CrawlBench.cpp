// A whole crawl of a generated site served by nginx on 127.0.0.1, run in a real crawl window
// offscreen from the start URL to its end, then the same site fetched by wget2 in the same run.
// Prints the pages fetched, the addresses filed, the wall time, pages per second and peak
// memory, and wget2's time for comparison. Figures only: nothing here passes or fails.
//
//   ferrovane_crawl_bench [--folders N] [--pages N] [--connections N]
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <map>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include "NginxServer.h"
#include "SiteGenerator.h"
#include "app/Main.h"
#include "app/Menu.h"
#include "crawl/QueueModel.h"
#include "platform/Activity.h"
#include "platform/AlertPresenter.h"
#include "platform/Clock.h"
#include "platform/CredentialStore.h"
#include "platform/Folders.h"
#include "platform/Screens.h"
#include "platform/SystemLog.h"
#include "windows/crawl/Dlg_Dumper.h"

using namespace ferrovane;

namespace {

struct Options {
    int folders = 30;
    int pages = 100;
    int connections = 6;
};

Options parse(const QStringList& args)
{
    Options o;
    for (qsizetype i = 1; i + 1 < args.size(); i += 2) {
        const int value = args[i + 1].toInt();
        if (args[i] == u"--folders")
            o.folders = value;
        else if (args[i] == u"--pages")
            o.pages = value;
        else if (args[i] == u"--connections")
            o.connections = value;
    }
    return o;
}

// Peak resident memory of this process in MiB.
double peakMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// A running process's peak resident memory so far in MiB (its VmHWM), 0 once it is gone. The
// children's figure of getrusage would count this process's own memory, copied at the fork.
double peakMiBOf(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

// Runs the event loop until done() holds.
void runUntil(const std::function<bool()>& done)
{
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    poll.start(5);
    if (!done())
        loop.exec();
}

int countFiles(const QString& folder)
{
    int n = 0;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        ++n;
    }
    return n;
}

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication qapp(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const Options options = parse(QCoreApplication::arguments());

    if (testing::NginxServer::program().isEmpty()) {
        std::printf("nginx is not installed (scripts/install-deps.sh installs it): no crawl benchmark.\n");
        return 0;
    }

    // The program's own folders, settings and services, under a temporary home.
    QTemporaryDir home;
    platform::RootedFolders folders(home.path());
    platform::ScriptedAlertPresenter alerts;
    platform::RecordingSystemLog syslog;
    platform::MemoryCredentialStore credentials;
    platform::RecordingActivityService activities;
    platform::FixedScreens screens{{QRect(0, 0, 1280, 1024), QRect(0, 25, 1280, 999)}};
    platform::ScopedSeam<platform::Folders> foldersSeam(folders);
    platform::ScopedSeam<platform::AlertPresenter> alertSeam(alerts);
    platform::ScopedSeam<platform::SystemLog> syslogSeam(syslog);
    platform::ScopedSeam<platform::CredentialStore> credentialSeam(credentials);
    platform::ScopedSeam<platform::ActivityService> activitySeam(activities);
    platform::ScopedSeam<platform::Screens> screensSeam(screens);
    auto app = std::make_unique<Main>();
    app->Prefs_CreateFolders();
    app->Prefs_SetDefaults();
    app->Map_Init();
    app->Prefs_Connections = options.connections;
    app->Startingup = false;
    app->Activated = true;
    app->Window_Number = -1;

    QTemporaryDir siteDir;
    testing::NginxServer nginx;
    if (!nginx.start(siteDir.path())) {
        std::printf("nginx did not start: %s\n", qPrintable(nginx.error()));
        return 1;
    }
    const testing::GeneratedSite site = testing::generateSite(siteDir.path(), options.folders, options.pages, nginx.host());
    const QString startURL = QStringLiteral("http://%1/").arg(nginx.host());
    std::printf("Site: %lld pages in %d folders on nginx at %s; %lld valid, %lld invalid addresses, %d repeats\n",
                qlonglong(site.pages.size()), options.folders, qPrintable(startURL), qlonglong(site.validAddresses.size()),
                qlonglong(site.invalidAddresses.size()), site.repeatedAddresses);
    std::printf("Settings: %d connections, starter period %lld ms, time-out %lld s, connection log %s\n",
                options.connections, qlonglong(app->Prefs_Bandwidth), qlonglong(app->Prefs_TimeOut),
                app->Prefs_LogTransactions == 1 ? "on" : "off");

    // The crawl window, started as a user does: the start URL typed and Return pressed.
    app->Document_Create();
    Dlg_Dumper* window = app->WindowPtr.at(int(app->Window_Number));
    window->Event_Activated();
    window->CB_URL()->setEditText(startURL);
    QElapsedTimer clock;
    clock.start();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(window->CB_URL(), &press);
    runUntil([window] { return window->crawlState() == CrawlState::Idle; });
    const double ours = double(clock.nsecsElapsed()) / 1e9;
    const double oursPeak = peakMiB();

    const QStringList ourRequests = nginx.requests();
    std::map<QString, int> perPath;
    for (const QString& line : ourRequests)
        perPath[line] += 1;
    int repeated = 0;
    for (const auto& [line, n] : perPath)
        repeated += n > 1 ? n - 1 : 0;
    int missing = 0;
    for (const QString& page : site.pages)
        missing += perPath.count(QStringLiteral("GET %1 200").arg(page)) ? 0 : 1;

    const ferrovane::QueueModel& queue = window->queue();
    std::printf("\nFerrovane crawl window\n");
    std::printf("  status:            %s\n", qPrintable(window->ST_GeneralStatus()->text()));
    std::printf("  queue rows:        %d (%lld done)\n", queue.count(), qlonglong(queue.doneCount()));
    std::printf("  requests to nginx: %lld (site pages missed: %d, requested again: %d)\n", qlonglong(ourRequests.size()),
                missing, repeated);
    std::printf("  addresses:         %lld valid, %lld bad, %lld duplicate\n", qlonglong(window->session().Progress_Good),
                qlonglong(window->session().Progress_Bad), qlonglong(window->session().Progress_Dup));
    std::printf("  bytes received:    %lld\n", qlonglong(window->session().TotalDownloaded));
    std::printf("  wall time:         %.3f s\n", ours);
    std::printf("  pages per second:  %.1f\n", double(queue.doneCount()) / ours);
    std::printf("  peak memory:       %.1f MiB (whole process)\n", oursPeak);

    // The same site with wget2, recursive with as many threads as connections.
    const QString wget2 = QStandardPaths::findExecutable(QStringLiteral("wget2"));
    if (wget2.isEmpty()) {
        std::printf("\nwget2 is not installed (scripts/install-deps.sh installs it): no comparison.\n");
    } else {
        QTemporaryDir out;
        QProcess process;
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        clock.restart();
        process.start(wget2, {QStringLiteral("--recursive"), QStringLiteral("--level=inf"), QStringLiteral("--no-parent"),
                              QStringLiteral("--max-threads=%1").arg(options.connections), QStringLiteral("-q"),
                              QStringLiteral("-P"), out.path(), startURL});
        double theirPeak = 0;
        while (!process.waitForFinished(2))
            theirPeak = std::max(theirPeak, peakMiBOf(process.processId()));
        const double theirs = double(clock.nsecsElapsed()) / 1e9;
        const qsizetype theirRequests = nginx.requests().size() - ourRequests.size();
        const int files = countFiles(out.path());
        std::printf("\nwget2 --recursive --level=inf --no-parent --max-threads=%d\n", options.connections);
        std::printf("  exit code:         %d\n", process.exitCode());
        std::printf("  requests to nginx: %lld, files saved: %d\n", qlonglong(theirRequests), files);
        std::printf("  wall time:         %.3f s\n", theirs);
        std::printf("  pages per second:  %.1f\n", double(files) / theirs);
        std::printf("  peak memory:       %.1f MiB (sampled while it ran)\n", theirPeak);
        std::printf("\nTime ratio (Ferrovane / wget2): %.2f\n", ours / theirs);
    }

    nginx.stop();
    delete window;
    Menu::reset();
    return 0;
}
