// A whole crawl of a generated site served by nginx on 127.0.0.1, run in a real crawl window
// offscreen from the start URL to its end, then the same site fetched by wget2 in the same run.
// Prints the pages fetched, the addresses filed, the wall time, pages per second, CPU time and
// context switches per page, peak memory and memory per queued URL (and, between two sizes, per
// extra queued URL), the longest stall of the event loop during the crawl, and wget2's figures
// for comparison. Figures only: nothing here passes or fails.
//
//   ferrovane_crawl_bench [--sizes 20000,100000] [--connections N] [--headless]
//       one crawl per site size (pages, in folders of 100), each in a fresh process, then each
//       size once more with the session alone (unless --headless asks for only that), then a
//       summary; the first site is crawled a second time with a 10 MB page and a page full of
//       unclosed "url(" added
//   ferrovane_crawl_bench --folders N --pages N [--connections N] [--heavy]
//       one site of N folders of N pages in this process
#include <sys/resource.h>
#include <unistd.h>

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
#include "crawl/CrawlSession.h"
#include "crawl/CrawlSettingsSnapshot.h"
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
    int folders = 0; // 0: one child process per entry of sizes
    int pages = 100;
    int connections = 6;
    bool heavy = false;
    bool headless = false; // the crawl session alone, without a window following it
    QList<int> sizes{20000, 100000};
};

Options parse(const QStringList& args)
{
    Options o;
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args[i] == u"--heavy") {
            o.heavy = true;
            continue;
        }
        if (args[i] == u"--headless") {
            o.headless = true;
            continue;
        }
        if (i + 1 >= args.size())
            break;
        const QString value = args[++i];
        if (args[i - 1] == u"--folders")
            o.folders = value.toInt();
        else if (args[i - 1] == u"--pages")
            o.pages = value.toInt();
        else if (args[i - 1] == u"--connections")
            o.connections = value.toInt();
        else if (args[i - 1] == u"--sizes") {
            o.sizes.clear();
            for (const QString& size : value.split(u','))
                if (size.toInt() > 0)
                    o.sizes << size.toInt();
        }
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

// A field of a process's status in KiB (VmHWM: the peak resident memory so far, VmRSS: now),
// 0 once the process is gone. The children's figure of getrusage would count this process's
// own memory, copied at the fork.
double statusKiB(const QString& pid, const char* field)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').first().toDouble();
    return 0;
}

double peakMiBOf(qint64 pid)
{
    return statusKiB(QString::number(pid), "VmHWM:") / 1024.0;
}

// CPU time in seconds and context switches (voluntary and forced) of this process, all its
// threads, or of its children that have ended and been waited for.
struct CpuUse {
    double seconds = 0;
    qint64 switches = 0;
    qint64 voluntary = 0;

    static CpuUse of(int who)
    {
        rusage usage{};
        getrusage(who, &usage);
        const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
        return {seconds(usage.ru_utime) + seconds(usage.ru_stime),
                qint64(usage.ru_nvcsw) + qint64(usage.ru_nivcsw), qint64(usage.ru_nvcsw)};
    }
    CpuUse operator-(const CpuUse& before) const
    {
        return {seconds - before.seconds, switches - before.switches, voluntary - before.voluntary};
    }
};

// Starts this process's peak-memory figure afresh from its present size.
void resetPeakMemory()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// The event loop's longest stall: a probe timer asks to run every kPeriodMs, and its worst
// lateness is how long the loop was kept from anything else.
class StallProbe {
public:
    static constexpr int kPeriodMs = 5;
    StallProbe()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(kPeriodMs);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const double now = double(m_clock.nsecsElapsed()) / 1e6;
            if (m_last == 0)
                m_atStart = now - kPeriodMs;
            if (now - m_last - kPeriodMs > m_worst) {
                m_worst = now - m_last - kPeriodMs;
                m_worstAt = m_last;
            }
            m_last = now;
        });
    }
    void start()
    {
        m_clock.start();
        m_last = 0;
        m_worst = 0;
        m_worstAt = 0;
        m_atStart = 0;
        m_atEnd = 0;
        m_timer.start();
    }
    // The worst lateness in milliseconds.
    double stop()
    {
        m_timer.stop();
        const double now = double(m_clock.nsecsElapsed()) / 1e6;
        m_atEnd = std::max(0.0, now - m_last - kPeriodMs);
        if (now - m_last - kPeriodMs > m_worst) {
            m_worst = now - m_last - kPeriodMs;
            m_worstAt = m_last;
        }
        return m_worst;
    }
    // When the worst stall began, in milliseconds from the start.
    double worstAt() const { return m_worstAt; }
    // The lateness of the first probe (the start's own work) and of the stop (the end's).
    double atStart() const { return m_atStart; }
    double atEnd() const { return m_atEnd; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    double m_last = 0;
    double m_worst = 0;
    double m_worstAt = 0;
    double m_atStart = 0;
    double m_atEnd = 0;
};

// Two pages that cost page analysis the most, linked from the index: 10 MB of text, and a page
// full of "url(" openings that never close.
void addHeavyPages(const QString& root, QStringList& pages)
{
    QByteArray big;
    big.reserve(10 * 1024 * 1024 + 4096);
    big += "<!DOCTYPE html>\n<html><head><title>Big</title></head>\n<body>\n<p>big@example.com</p>\n";
    const QByteArray paragraph =
        "<p>Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor "
        "incididunt ut labore et dolore magna aliqua. <a href=\"/index.html\">home</a></p>\n";
    while (big.size() < 10 * 1024 * 1024)
        big += paragraph;
    big += "</body></html>\n";
    QByteArray urls = "<!DOCTYPE html>\n<html><head><title>Styles</title></head>\n<body>\n<div style=\"";
    for (int i = 0; i < 100000; ++i)
        urls += "background:url( ";
    urls += "\">styles@example.com</div>\n</body></html>\n";
    QDir().mkpath(root + QStringLiteral("/heavy"));
    for (const auto& [name, bytes] : {std::pair{"big.html", &big}, std::pair{"urls.html", &urls}}) {
        QFile file(root + QStringLiteral("/heavy/") + QLatin1String(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(*bytes);
        pages << QStringLiteral("/heavy/") + QLatin1String(name);
    }
    QFile index(root + QStringLiteral("/index.html"));
    if (index.open(QIODevice::Append))
        index.write("<a href=\"heavy/big.html\">big</a> <a href=\"heavy/urls.html\">styles</a>\n");
}

// Notes the first paint of a widget.
class PaintSeen : public QObject {
public:
    explicit PaintSeen(QWidget* widget)
        : m_widget(widget)
    {
        widget->installEventFilter(this);
    }
    ~PaintSeen() override { m_widget->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_widget && event->type() == QEvent::Paint)
            seen = true;
        return false;
    }
    bool seen = false;

private:
    QWidget* m_widget;
};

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

// One site crawled in this process by the crawl window, then by wget2. The last line is the
// summary the parent process reads: "SUMMARY <label> pages seconds kibPerURL stallMs wget2Seconds".
int crawlOneSite(const Options& options)
{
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
    testing::GeneratedSite site = testing::generateSite(siteDir.path(), options.folders, options.pages,
                                                        nginx.host());
    if (options.heavy)
        addHeavyPages(siteDir.path(), site.pages);
    // The site's files go to disk before the start: the start saves the settings with an fsync,
    // which would otherwise wait for the whole fresh site and count as a stall of the program.
    ::sync();
    const QString startURL = QStringLiteral("http://%1/").arg(nginx.host());
    std::printf(
        "Site: %lld pages in %d folders%s on nginx at %s; %lld valid, %lld invalid addresses, %d repeats\n",
        qlonglong(site.pages.size()), options.folders, options.heavy ? " and /heavy" : "",
        qPrintable(startURL), qlonglong(site.validAddresses.size()), qlonglong(site.invalidAddresses.size()),
        site.repeatedAddresses);
    std::printf("Settings: %d connections, starter period %lld ms, time-out %lld s, connection log %s\n",
                options.connections, qlonglong(app->Prefs_Bandwidth), qlonglong(app->Prefs_TimeOut),
                app->Prefs_LogTransactions == 1 ? "on" : "off");

    // The crawl window, started as a user does: the start URL typed and Return pressed. Headless,
    // a session crawls alone with the settings snapshot a new window takes, and no window exists.
    Dlg_Dumper* window = nullptr;
    if (!options.headless) {
        app->Document_Create();
        window = app->WindowPtr.at(int(app->Window_Number));
        window->Event_Activated();
        window->CB_URL()->setEditText(startURL);
        // A user sees the window before typing into it: its first layout and paint come before
        // the start, not in the crawl's figures.
        PaintSeen painted(window);
        QElapsedTimer waited;
        waited.start();
        runUntil([&] { return painted.seen || waited.elapsed() > 2000; });
        QCoreApplication::processEvents();
    }
    CrawlSession alone;
    CrawlSession& session = options.headless ? alone : window->session();
    QString status;
    QObject::connect(&session, &CrawlSession::textChanged, [&status](CrawlText which, const QString& text) {
        if (which == CrawlText::GeneralStatus)
            status = text;
    });
    resetPeakMemory();
    const double baseKiB = statusKiB(QStringLiteral("self"), "VmRSS:");
    StallProbe probe;
    QElapsedTimer clock;
    const CpuUse cpuBefore = CpuUse::of(RUSAGE_SELF);
    probe.start();
    clock.start();
    if (options.headless) {
        alone.setSettings(crawlSettingsSnapshot(*app, false, app->Prefs_ExtractLinks));
        alone.setStartInput(startURL, QString(), app->Prefs_URL_List);
        alone.Dump_Start();
    } else {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(window->CB_URL(), &press);
    }
    runUntil([&session] { return session.crawlState() == CrawlState::Idle; });
    const double ours = double(clock.nsecsElapsed()) / 1e9;
    const CpuUse ourCpu = CpuUse::of(RUSAGE_SELF) - cpuBefore;
    const double stall = probe.stop();
    const double peakKiB = statusKiB(QStringLiteral("self"), "VmHWM:");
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

    const ferrovane::QueueModel& queue = session.queue();
    const double rows = std::max(1, queue.count());
    const double perURL = (peakKiB - baseKiB) / rows;
    std::printf("\nFerrovane %s\n", options.headless ? "crawl session alone (headless)" : "crawl window");
    std::printf("  status:            %s\n",
                qPrintable(options.headless ? status : window->ST_GeneralStatus()->text()));
    std::printf("  queue rows:        %d (%lld done)\n", queue.count(), qlonglong(queue.doneCount()));
    std::printf("  requests to nginx: %lld (site pages missed: %d, requested again: %d)\n",
                qlonglong(ourRequests.size()), missing, repeated);
    std::printf("  addresses:         %lld valid, %lld bad, %lld duplicate\n",
                qlonglong(session.validCount()), qlonglong(session.badCount()),
                qlonglong(session.duplicateCount()));
    std::printf("  bytes received:    %lld\n", qlonglong(session.bytesReceived()));
    std::printf("  wall time:         %.3f s (%.1f us per page)\n", ours, ours * 1e6 / rows);
    std::printf("  pages per second:  %.1f\n", double(queue.doneCount()) / ours);
    std::printf("  CPU time:          %.3f s (%.3f ms per page, all threads)\n", ourCpu.seconds,
                ourCpu.seconds * 1e3 / rows);
    std::printf("  context switches:  %lld (%.2f per page; %lld voluntary)\n", qlonglong(ourCpu.switches),
                double(ourCpu.switches) / rows, qlonglong(ourCpu.voluntary));
    std::printf(
        "  peak memory:       %.1f MiB (whole process); %.1f MiB over the %.1f MiB before the start\n",
        oursPeak, (peakKiB - baseKiB) / 1024.0, baseKiB / 1024.0);
    std::printf("  per queued URL:    %.2f KiB\n", perURL);
    std::printf("  longest stall:     %.1f ms from %.3f s (event loop, probe every %d ms)\n", stall,
                probe.worstAt() / 1000.0, StallProbe::kPeriodMs);
    std::printf("  start and end:     %.1f ms late at the start, %.1f ms at the end\n", probe.atStart(),
                probe.atEnd());

    // The same site with wget2, recursive with as many threads as connections.
    double theirs = 0;
    double theirCpuPerPage = 0;
    double theirSwitchesPerPage = 0;
    const QString wget2 = QStandardPaths::findExecutable(QStringLiteral("wget2"));
    if (wget2.isEmpty()) {
        std::printf("\nwget2 is not installed (scripts/install-deps.sh installs it): no comparison.\n");
    } else {
        QTemporaryDir out;
        QProcess process;
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        // wget2 is the only child that ends meanwhile: nginx runs on until the end.
        const CpuUse childrenBefore = CpuUse::of(RUSAGE_CHILDREN);
        clock.restart();
        process.start(wget2, {QStringLiteral("--recursive"), QStringLiteral("--level=inf"),
                              QStringLiteral("--no-parent"),
                              QStringLiteral("--max-threads=%1").arg(options.connections),
                              QStringLiteral("-q"), QStringLiteral("-P"), out.path(), startURL});
        double theirPeak = 0;
        while (!process.waitForFinished(2))
            theirPeak = std::max(theirPeak, peakMiBOf(process.processId()));
        theirs = double(clock.nsecsElapsed()) / 1e9;
        const CpuUse theirCpu = CpuUse::of(RUSAGE_CHILDREN) - childrenBefore;
        const qsizetype theirRequests = nginx.requests().size() - ourRequests.size();
        const int files = countFiles(out.path());
        std::printf("\nwget2 --recursive --level=inf --no-parent --max-threads=%d\n", options.connections);
        std::printf("  exit code:         %d\n", process.exitCode());
        std::printf("  requests to nginx: %lld, files saved: %d\n", qlonglong(theirRequests), files);
        std::printf("  wall time:         %.3f s\n", theirs);
        std::printf("  pages per second:  %.1f\n", double(files) / theirs);
        theirCpuPerPage = theirCpu.seconds * 1e3 / std::max(1, files);
        theirSwitchesPerPage = double(theirCpu.switches) / std::max(1, files);
        std::printf("  CPU time:          %.3f s (%.3f ms per file saved)\n", theirCpu.seconds,
                    theirCpuPerPage);
        std::printf("  context switches:  %lld (%.2f per file saved; %lld voluntary)\n",
                    qlonglong(theirCpu.switches), theirSwitchesPerPage, qlonglong(theirCpu.voluntary));
        std::printf("  peak memory:       %.1f MiB (sampled while it ran), %.2f KiB per file\n", theirPeak,
                    theirPeak * 1024.0 / std::max(1, files));
        std::printf("\nTime ratio (Ferrovane / wget2): %.2f\n", ours / theirs);
    }
    std::printf("SUMMARY %d%s%s %d %.4f %.3f %.2f %.4f %.1f %.4f %.3f %.4f %.3f %d %d\n",
                int(site.pages.size()), options.heavy ? "+heavy" : "", options.headless ? "+headless" : "",
                queue.count(), ours, perURL, stall, theirs, peakKiB - baseKiB, ourCpu.seconds * 1e3 / rows,
                double(ourCpu.switches) / rows, theirCpuPerPage, theirSwitchesPerPage, missing, repeated);
    std::fflush(stdout);

    nginx.stop();
    delete window;
    Menu::reset();
    return 0;
}

struct Summary {
    QString site;
    int rows = 0;
    double seconds = 0;
    double perURL = 0;
    double stall = 0;
    double wget2 = 0;
    double growthKiB = 0; // peak memory over the size before the start
    double cpuMsPerPage = 0;
    double switchesPerPage = 0;
    double wget2CpuMsPerPage = 0;
    double wget2SwitchesPerPage = 0;
    int missed = 0;
    int repeated = 0;
    bool heavy = false;
    bool headless = false;
};

// Each site size in a fresh process of this program, so that each peak-memory figure is that
// crawl's own; their output is passed on, then the figures side by side.
int crawlEverySize(const Options& options)
{
    std::vector<Summary> summaries;
    struct Run {
        int size;
        bool heavy;
        bool headless;
    };
    std::vector<Run> runs;
    for (int size : options.sizes)
        runs.push_back({size, false, options.headless});
    if (!options.sizes.isEmpty())
        runs.push_back({options.sizes.first(), true, options.headless});
    // What the window costs: each site once more with the session alone.
    if (!options.headless)
        for (int size : options.sizes)
            runs.push_back({size, false, true});
    for (const Run& run : runs) {
        const int folders = std::max(1, run.size / 100);
        std::printf("\n== %d folders of 100 pages%s%s ==\n", folders,
                    run.heavy ? ", with the heavy pages" : "", run.headless ? ", the session alone" : "");
        std::fflush(stdout);
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.setReadChannel(QProcess::StandardOutput);
        QStringList args{QStringLiteral("--folders"),     QString::number(folders),
                         QStringLiteral("--pages"),       QStringLiteral("100"),
                         QStringLiteral("--connections"), QString::number(options.connections)};
        if (run.heavy)
            args << QStringLiteral("--heavy");
        if (run.headless)
            args << QStringLiteral("--headless");
        child.start(QCoreApplication::applicationFilePath(), args);
        child.waitForStarted();
        QByteArray output;
        while (child.state() != QProcess::NotRunning || child.bytesAvailable() > 0) {
            child.waitForReadyRead(200);
            while (child.canReadLine()) {
                const QByteArray line = child.readLine();
                if (line.startsWith("SUMMARY ")) {
                    const QList<QByteArray> f = line.trimmed().split(' ');
                    if (f.size() == 14)
                        summaries.push_back({QString::fromLatin1(f[1]), f[2].toInt(), f[3].toDouble(),
                                             f[4].toDouble(), f[5].toDouble(), f[6].toDouble(),
                                             f[7].toDouble(), f[8].toDouble(), f[9].toDouble(),
                                             f[10].toDouble(), f[11].toDouble(), f[12].toInt(), f[13].toInt(),
                                             run.heavy, run.headless});
                } else {
                    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
                }
            }
            if (child.state() == QProcess::NotRunning && !child.canReadLine() && child.bytesAvailable() > 0) {
                const QByteArray rest = child.readAll();
                std::fwrite(rest.constData(), 1, size_t(rest.size()), stdout);
            }
        }
        std::fflush(stdout);
    }

    // Growth per extra queued URL: the slope of the memory growth between one site and the next
    // larger one crawled the same way (with the window or headless, neither with heavy pages).
    // Unlike the per-site figure it leaves out what a crawl costs whatever its size.
    std::vector<int> smaller(summaries.size(), -1); // the site each slope is taken from
    std::vector<double> slopes(summaries.size(), -1);
    for (size_t i = 0; i < summaries.size(); ++i)
        for (size_t j = i; j-- > 0;)
            if (!summaries[i].heavy && !summaries[j].heavy && summaries[i].headless == summaries[j].headless
                && summaries[i].rows != summaries[j].rows) {
                smaller[i] = int(j);
                slopes[i] = (summaries[i].growthKiB - summaries[j].growthKiB)
                            / (summaries[i].rows - summaries[j].rows);
                break;
            }

    std::printf("\n== Summary ==\n");
    std::printf("%-20s %7s %9s %9s %10s %8s %9s %10s %14s %10s\n", "site pages", "rows", "seconds", "pages/s",
                "us/page", "wget2 s", "ratio", "KiB/URL", "KiB/extra URL", "stall ms");
    double basePerPage = 0;
    for (size_t i = 0; i < summaries.size(); ++i) {
        const Summary& s = summaries[i];
        const double perPage = s.seconds * 1e6 / std::max(1, s.rows);
        if (basePerPage == 0)
            basePerPage = perPage;
        const QString slope = slopes[i] < 0 ? QStringLiteral("-") : QString::number(slopes[i], 'f', 2);
        std::printf("%-20s %7d %9.3f %9.1f %10.1f %8.3f %9.2f %10.2f %14s %10.1f\n", qPrintable(s.site),
                    s.rows, s.seconds, s.rows / s.seconds, perPage, s.wget2,
                    s.wget2 > 0 ? s.seconds / s.wget2 : 0.0, s.perURL, qPrintable(slope), s.stall);
    }
    std::printf(
        "KiB/URL: memory growth of the crawl over its queued URLs. KiB/extra URL: growth per queued URL\n"
        "between the site above of the same kind and this one.\n\n");
    std::printf("%-20s %12s %10s %13s %12s %10s %7s %8s\n", "site pages", "CPU ms/page", "csw/page",
                "wget2 CPU ms", "wget2 csw", "CPU ratio", "missed", "again");
    for (const Summary& s : summaries)
        std::printf("%-20s %12.3f %10.2f %13.3f %12.2f %10.2f %7d %8d\n", qPrintable(s.site), s.cpuMsPerPage,
                    s.switchesPerPage, s.wget2CpuMsPerPage, s.wget2SwitchesPerPage,
                    s.wget2CpuMsPerPage > 0 ? s.cpuMsPerPage / s.wget2CpuMsPerPage : 0.0, s.missed,
                    s.repeated);
    std::printf(
        "CPU ms/page and csw/page: CPU time and context switches of the whole process per queued URL; wget2's\n"
        "per file saved. missed: site pages never requested; again: requests made more than once.\n");
    // The window's share: a site crawled with the window against the same site with the session alone.
    for (const Summary& w : summaries)
        for (const Summary& h : summaries)
            if (!w.headless && !w.heavy && h.headless && !h.heavy
                && h.site == w.site + QStringLiteral("+headless"))
                std::printf("The window at %s: %.2f KiB per queued URL (%.1f of %.1f MiB growth, %.0f%%)\n",
                            qPrintable(w.site), (w.growthKiB - h.growthKiB) / std::max(1, w.rows),
                            (w.growthKiB - h.growthKiB) / 1024.0, w.growthKiB / 1024.0,
                            w.growthKiB > 0 ? 100.0 * (w.growthKiB - h.growthKiB) / w.growthKiB : 0.0);
    for (size_t i = 0; i < summaries.size(); ++i)
        if (const int j = smaller[i]; j >= 0)
            std::printf(
                "Memory per extra queued URL, %d to %d rows (%s): %.2f KiB (growth %.1f to %.1f MiB)\n",
                summaries[size_t(j)].rows, summaries[i].rows,
                summaries[i].headless ? "headless" : "with the window", slopes[i],
                summaries[size_t(j)].growthKiB / 1024.0, summaries[i].growthKiB / 1024.0);
    for (const Summary& s : summaries)
        if (&s != &summaries.front() && !s.site.contains(u'+'))
            std::printf("Time per page at %s against %s: %.2fx\n", qPrintable(s.site),
                        qPrintable(summaries.front().site),
                        s.seconds / std::max(1, s.rows) * 1e6 / basePerPage);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication qapp(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const Options options = parse(QCoreApplication::arguments());
    return options.folders > 0 ? crawlOneSite(options) : crawlEverySize(options);
}
