// The real program, run as a user would start it: with or without a display, its command line,
// and how it ends. Every run gets its own home and XDG folders.
#include <csignal>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <gtest/gtest.h>

#include "NginxServer.h"
#include "SiteGenerator.h"

namespace {

// Waits up to timeoutMs for condition, looking every 50 ms.
template <class F>
bool waitFor(F condition, int timeoutMs = 15000)
{
    // The condition is tried before the clock is read, so one that already holds succeeds at once.
    // The wait can overrun by one sleep and the time the condition takes. No event loop runs
    // meanwhile, so the condition must look at something outside this thread, such as a file.
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QThread::msleep(50);
    }
    return true;
}

// An X server of its own for one test, on a display number no helper's manual session uses.
class OwnXServer {
public:
    // Starts Xvfb on the first display number that is free and waits until clients can connect.
    // False means that no server could be had, and the tests then skip.
    bool start()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
            return false;
        // The process id spreads test programs running at once over different numbers: id 12345
        // gives 2100 + 345 = 2445, then 2452, 2459 and so on below 2700. Even the highest start,
        // 2599, leaves 15 numbers to try.
        for (int n = 2100 + int(QCoreApplication::applicationPid() % 500); n < 2700; n += 7) {
            // A lock file or a socket marks the number as taken, so it is passed over.
            if (QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(n))
                || QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
                continue;
            // The screen size matters to ClosingTheLastWindowEndsTheProgram, which computes window
            // positions from 1280 x 1024.
            m_server.start(QStringLiteral("Xvfb"), {QStringLiteral(":%1").arg(n), QStringLiteral("-screen"),
                                                    QStringLiteral("0"), QStringLiteral("1280x1024x24"),
                                                    QStringLiteral("-nolisten"), QStringLiteral("tcp")});
            // The program itself could not be started, so another number would not help.
            if (!m_server.waitForStarted(5000))
                return false;
            // A started process does not accept clients yet; the appearance of its socket shows
            // that it listens.
            if (waitFor([n] { return QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)); },
                        5000)) {
                m_display = QStringLiteral(":%1").arg(n);
                return true;
            }
            // A QProcess can be started again only once the last process has ended, hence the wait
            // before the next number.
            m_server.kill();
            m_server.waitForFinished();
        }
        return false;
    }
    ~OwnXServer()
    {
        if (m_server.state() != QProcess::NotRunning) {
            // A polite end first lets Xvfb remove its lock file and socket, so the number becomes
            // free again; kill is for a server that does not answer within three seconds.
            m_server.terminate();
            if (!m_server.waitForFinished(3000)) {
                m_server.kill();
                m_server.waitForFinished();
            }
        }
    }
    QString display() const { return m_display; }

private:
    QProcess m_server;
    QString m_display;
};

class Program : public ::testing::Test {
protected:
    // An environment with nothing of the caller's display or session in it.
    QProcessEnvironment environment(const QString& platform) const
    {
        // Starts out empty, so the program sees just what is inserted here. DISPLAY is left to the
        // tests that want one.
        QProcessEnvironment env;
        env.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral(".local/share")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral(".cache")));
        // The folder of the running program's channel, the one waitUntilListening watches. A
        // folder per test keeps a launch from reaching a program the developer has open.
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        // Only read by a sanitizer build.
        env.insert(QStringLiteral("LSAN_OPTIONS"),
                   QStringLiteral("suppressions=" FERROVANE_LSAN_SUPPRESSIONS));
        // An empty platform leaves the variable unset, and the program has to choose by itself.
        if (!platform.isEmpty())
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
        return env;
    }

    // The starting values read as a failure, so a run that timed out cannot pass for a normal end.
    struct Run {
        int exitCode = -1;
        QProcess::ExitStatus status = QProcess::CrashExit;
        QString out;
        QString err;
    };

    Run run(const QStringList& arguments, const QProcessEnvironment& env, int timeoutMs = 20000) const
    {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(FERROVANE_PROGRAM), arguments);
        Run r;
        // False also when the program could not be started. In both cases the result keeps its
        // starting values and the output is dropped.
        if (!p.waitForFinished(timeoutMs)) {
            p.kill();
            p.waitForFinished();
            return r;
        }
        r.exitCode = p.exitCode();
        r.status = p.exitStatus();
        r.out = QString::fromUtf8(p.readAllStandardOutput());
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }

    QString settingsPath() const
    {
        // Must agree with the XDG_CONFIG_HOME that environment() sets.
        return home.filePath(QStringLiteral(".config/Talvenor/Ferrovane/Preferences"));
    }

    // Settings as a user's earlier run left them, with the launch counted once and the update
    // check at launch switched off (it would ask, and reach for the network).
    void storeSettings(const QString& lines) const
    {
        // QFile creates the file but not the folders above it.
        QDir().mkpath(QFileInfo(settingsPath()).absolutePath());
        QFile f(settingsPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Replaces whatever an earlier run stored. With the count at 1, a launch that saves leaves
        // 2, which the tests take as proof of the save.
        f.write("CheckForUpdatesAtLaunch=\t0\nLaunchCount=\t1\n" + lines.toUtf8());
    }

    // The integer stored under key ("WindowLeft="), or -1 when there is none.
    qint64 setting(const char* key) const
    {
        QFile f(settingsPath());
        if (!f.open(QIODevice::ReadOnly))
            return -1;
        // The key carries its "=", so it cannot match a longer key that merely begins the same
        // way. For "WindowLeft=\t40" the rest is "\t40", trimmed to 40.
        for (const QByteArray& line : f.readAll().split('\n'))
            if (line.startsWith(key))
                return line.mid(qsizetype(qstrlen(key))).trimmed().toLongLong();
        return -1;
    }

    // The running program answers on its channel once it is ready for requests.
    bool waitUntilListening() const
    {
        return waitFor(
            [this] { return QFileInfo::exists(runtime.filePath(QStringLiteral("ferrovane-reopen"))); });
    }

    static bool canDriveX(OwnXServer& server)
    {
        // The tool is looked for first, so no server is started in vain.
        return !QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty() && server.start();
    }
    void startOn(const OwnXServer& server, QProcess& p) const
    {
        QProcessEnvironment env = environment(QStringLiteral("xcb"));
        env.insert(QStringLiteral("DISPLAY"), server.display());
        p.setProcessEnvironment(env);
        // Returns without waiting; the caller waits for a window or the channel.
        p.start(QStringLiteral(FERROVANE_PROGRAM), {});
    }

    // Runs an X client to its end and gives its output.
    static QString x(const QString& display, const QStringList& arguments)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display);
        p.setProcessEnvironment(env);
        p.start(QStringLiteral("xdotool"), arguments);
        // Also the upper limit for a search with --sync, which blocks until a window matches. A
        // search that finds nothing ends in an empty string, which the tests read as "no such
        // window".
        if (!p.waitForFinished(15000)) {
            p.kill();
            p.waitForFinished();
        }
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }

    // Fixture members outlive the locals of a test, so a QProcess there is destroyed, and its
    // program ended, before these folders are removed.
    QTemporaryDir home;
    QTemporaryDir runtime;
};

} // namespace

TEST_F(Program, VersionAndHelpNeedNoDisplay)
{
    // Neither a platform nor DISPLAY is set, so the program must answer before it opens a display.
    const Run version = run({QStringLiteral("--version")}, environment(QString()));
    EXPECT_EQ(version.status, QProcess::NormalExit);
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, QStringLiteral("Ferrovane 1.3.5\n"));
    EXPECT_EQ(version.err, QString());

    const Run help = run({QStringLiteral("--help")}, environment(QString()));
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.startsWith(QStringLiteral("Usage: ferrovane"))) << help.out.toStdString();
}

TEST_F(Program, WithoutADisplayItSaysSoInOneLine)
{
    struct Case {
        const char* name;
        QProcessEnvironment env;
    };
    QProcessEnvironment unreachable = environment(QStringLiteral("xcb"));
    // With DISPLAY set, the connection itself has to fail, unlike in the two other cases.
    unreachable.insert(QStringLiteral("DISPLAY"), QStringLiteral(":999"));
    const Case cases[] = {
        {"no display variable at all", environment(QString())},
        {"the X11 platform without DISPLAY", environment(QStringLiteral("xcb"))},
        {"a display nobody answers on", unreachable},
    };
    for (const Case& c : cases) {
        const Run r = run({}, c.env);
        EXPECT_EQ(r.status, QProcess::NormalExit) << c.name;
        EXPECT_EQ(r.exitCode, 1) << c.name;
        EXPECT_EQ(r.out, QString()) << c.name;
        // One line break in the whole of standard error, so a line printed by Qt itself would fail
        // the test too.
        EXPECT_EQ(r.err.count(u'\n'), 1) << c.name << ": " << r.err.toStdString();
        EXPECT_TRUE(r.err.startsWith(QStringLiteral("ferrovane: "))) << c.name;
    }
}

TEST_F(Program, AnUnknownArgumentIsRefusedByNameWithOrWithoutADisplay)
{
    // The empty platform proves that the arguments are checked before the display: the exit code
    // must be 2, not the 1 of a missing display.
    for (const QString& platform : {QStringLiteral("offscreen"), QString()}) {
        // A good address comes first, so the refusal must name the second argument and not just
        // whichever came first.
        const Run r = run({QStringLiteral("http://example.org/"), QStringLiteral("--frobnicate")},
                          environment(platform));
        EXPECT_EQ(r.status, QProcess::NormalExit) << platform.toStdString();
        EXPECT_EQ(r.exitCode, 2) << platform.toStdString();
        EXPECT_TRUE(r.err.startsWith(QStringLiteral("ferrovane: unknown argument \"--frobnicate\"\n")))
            << r.err.toStdString();
    }
}

// Each address given opens a crawl window of its own with the address in its start box (the
// title follows the box), not started; given to a second launch, it opens in the running program.
TEST_F(Program, AddressesOnTheCommandLineOpenAWindowEach)
{
    // Declared before the QProcess, so on every way out, a failed ASSERT included, the program is
    // ended before its X server.
    OwnXServer server;
    if (!canDriveX(server))
        GTEST_SKIP() << "needs Xvfb and xdotool (make test installs them)";
    storeSettings(QString());
    QProcessEnvironment env = environment(QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), server.display());
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(FERROVANE_PROGRAM),
            {QStringLiteral("http://a.example/"), QStringLiteral("b.example")});
    // The name is a regular expression, hence the escaped dots and the anchors. --sync waits for
    // the window to appear.
    EXPECT_FALSE(x(server.display(), {"search", "--sync", "--onlyvisible", "--name", "^http://a\\.example/$"})
                     .isEmpty());
    EXPECT_FALSE(
        x(server.display(), {"search", "--sync", "--onlyvisible", "--name", "^b\\.example$"}).isEmpty());
    // No --sync here: both windows are already up, and waiting for one that should not exist would
    // last until the time limit.
    EXPECT_TRUE(x(server.display(), {"search", "--onlyvisible", "--name", "^untitled"}).isEmpty());
    // The second launch has to find this channel to hand its address over.
    ASSERT_TRUE(waitUntilListening());

    // The same environment means the same channel and display. run() waits for the end, so this
    // process must pass its address on and exit while the first keeps running.
    const Run second = run({QStringLiteral("c.example")}, env);
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_FALSE(
        x(server.display(), {"search", "--sync", "--onlyvisible", "--name", "^c\\.example$"}).isEmpty());
    ::kill(pid_t(p.processId()), SIGTERM);
    EXPECT_TRUE(p.waitForFinished(15000));
    // A program that died of the signal itself would not report a normal exit code of 0.
    EXPECT_EQ(p.exitCode(), 0);
}

TEST_F(Program, TerminationSavesTheWindowAndEndsCleanly)
{
    for (int number : {SIGTERM, SIGINT}) {
        // Written anew for each signal, which puts the launch count back to 1. The 100 x 100 size
        // lies below the window's minimum, so the values read back show whether the closing window
        // stored its own.
        storeSettings(
            QStringLiteral("WindowLeft=\t40\nWindowTop=\t30\nWindowHeight=\t100\nWindowWidth=\t100\n"));
        QProcess p;
        p.setProcessEnvironment(environment(QStringLiteral("offscreen")));
        p.start(QStringLiteral(FERROVANE_PROGRAM), {});
        // A signal sent earlier could arrive before the program is ready to act on it.
        ASSERT_TRUE(waitUntilListening()) << "the program did not start";
        ::kill(pid_t(p.processId()), number);
        ASSERT_TRUE(p.waitForFinished(15000)) << number;
        // An end by the signal's default action would show here as CrashExit.
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << number;
        EXPECT_EQ(p.exitCode(), 0) << number;
        // The window's closing saved: the launch is counted and the bounds are the window's,
        // raised to its minimum size.
        EXPECT_EQ(setting("LaunchCount="), 2) << number;
        // Lower bounds, not exact sizes: they hold for a window of the minimum size and for a
        // larger one.
        EXPECT_GE(setting("WindowWidth="), 600) << number;
        EXPECT_GE(setting("WindowHeight="), 437) << number;
    }
}

// A crawl of a generated site ended by a signal at several moments, from its first request to
// its last pages: every run saves and ends with exit code 0, never by a crash.
TEST_F(Program, TerminationAtAnyMomentOfACrawlEndsCleanly)
{
    if (ferrovane::testing::NginxServer::program().isEmpty())
        GTEST_SKIP() << "nginx is not installed; `make test` installs it";
    OwnXServer server;
    if (!canDriveX(server))
        GTEST_SKIP() << "needs Xvfb and xdotool (make test installs them)";
    // Declared before the server, so nginx is gone before the folder it serves is removed.
    QTemporaryDir site;
    ferrovane::testing::NginxServer nginx;
    // The server must run first, because the generated pages need its host.
    ASSERT_TRUE(nginx.start(site.path())) << nginx.error().toStdString();
    ferrovane::testing::generateSite(site.path(), 10, 150, nginx.host());
    const QString start = QStringLiteral("http://%1/index.html").arg(nginx.host());

    struct Moment {
        int signalNumber;
        int requestsBefore; // the signal comes once the server has seen this many requests
    };
    // The counts rise from the first request to deep in the crawl, and SIGINT has to behave as
    // SIGTERM does.
    for (const Moment m : {Moment{SIGTERM, 1}, Moment{SIGTERM, 40}, Moment{SIGINT, 200}, Moment{SIGTERM, 700},
                           Moment{SIGTERM, 1300}}) {
        SCOPED_TRACE(m.requestsBefore);
        storeSettings(QString());
        QProcess p;
        startOn(server, p);
        const QString window = x(server.display(),
                                 {"search", "--sync", "--onlyvisible", "--name", "^untitled$"});
        ASSERT_FALSE(window.isEmpty()) << "no window appeared";
        // The request list goes on growing over the runs, so earlier requests are subtracted. If
        // 45 were there before, the run that waits for 40 goes on until the list holds 85.
        const qsizetype before = nginx.requests().size();
        // One xdotool call chains both commands, so the typing begins once the window has the
        // focus.
        x(server.display(), {"windowfocus", "--sync", window, "type", "--delay", "5", start});
        x(server.display(), {"key", "Return"});
        // The limit turns a crawl that stops short of the count into a failure instead of an
        // endless wait.
        ASSERT_TRUE(waitFor([&] { return nginx.requests().size() - before >= m.requestsBefore; }, 30000))
            << "the crawl did not get that far";
        ::kill(pid_t(p.processId()), m.signalNumber);
        ASSERT_TRUE(p.waitForFinished(30000)) << "the program did not end";
        // Standard error goes into the message, so whatever the program printed before a crash can
        // be read there.
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit)
            << QString::fromUtf8(p.readAllStandardError()).toStdString();
        EXPECT_EQ(p.exitCode(), 0);
        EXPECT_EQ(setting("LaunchCount="), 2) << "the window saved on its way out";
    }
}

TEST_F(Program, ClosingTheLastWindowEndsTheProgram)
{
    OwnXServer server;
    if (!canDriveX(server))
        GTEST_SKIP() << "needs Xvfb and xdotool (make test installs them)";
    // Stored on a larger screen: the corner lies far right and down on this 1280 x 1024 one.
    storeSettings(
        QStringLiteral("WindowLeft=\t1100\nWindowTop=\t950\nWindowHeight=\t600\nWindowWidth=\t700\n"));
    QProcess p;
    startOn(server, p);
    const QString first = x(server.display(), {"search", "--sync", "--onlyvisible", "--name", "^untitled$"});
    ASSERT_FALSE(first.isEmpty()) << "no window appeared";
    // Sent to the first window, whose menu shortcut must open the second; its title "untitled 1"
    // tells the two apart.
    x(server.display(), {"windowfocus", "--sync", first, "key", "ctrl+n"});
    const QString second = x(server.display(),
                             {"search", "--sync", "--onlyvisible", "--name", "^untitled 1$"});
    ASSERT_FALSE(second.isEmpty()) << "File > New opened no window";

    // The second window is closed first, so that the first is the last to store its bounds.
    x(server.display(), {"windowfocus", "--sync", second, "key", "ctrl+w"});
    // Here the wait is expected to run out: false means that the program is still running a second
    // later.
    EXPECT_FALSE(p.waitForFinished(1000)) << "one window is still open";
    x(server.display(), {"windowfocus", "--sync", first, "key", "ctrl+w"});
    ASSERT_TRUE(p.waitForFinished(15000)) << "the program went on without windows";
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0);
    // Two windows closed, yet the launch counts once: 1 stored plus this one.
    EXPECT_EQ(setting("LaunchCount="), 2);
    // The window closed last stored its bounds: moved back wholly onto the screen.
    EXPECT_EQ(setting("WindowLeft="), 1280 - 700);
    // The stored top of 950 plus a height of 600 would reach 1550 on a screen of 1024, so the
    // window moves up to 424. In the same way the left edge goes from 1100 to 580. The size fits
    // and stays as it was.
    EXPECT_EQ(setting("WindowTop="), 1024 - 600);
    EXPECT_EQ(setting("WindowWidth="), 700);
    EXPECT_EQ(setting("WindowHeight="), 600);
}

TEST_F(Program, TypingRightAfterAWindowOpensFillsItsStartBox)
{
    OwnXServer server;
    if (!canDriveX(server))
        GTEST_SKIP() << "needs Xvfb and xdotool (make test installs them)";
    storeSettings(QString());
    QProcess p;
    startOn(server, p);
    // The window's title follows the start box, so the title shows where the typing went.
    const QString first = x(server.display(), {"search", "--sync", "--onlyvisible", "--name", "^untitled$"});
    ASSERT_FALSE(first.isEmpty()) << "no window appeared";
    // No window is focused by the test first: the new window must have taken the focus, and its
    // start box the typing.
    x(server.display(), {"type", "--delay", "30", "example.com"});
    // Getting the same window id back proves that the first window was retitled, not that another
    // one opened.
    EXPECT_EQ(x(server.display(), {"search", "--sync", "--name", "^example\\.com$"}), first);

    x(server.display(), {"key", "ctrl+n"});
    ASSERT_FALSE(
        x(server.display(), {"search", "--sync", "--onlyvisible", "--name", "^untitled 1$"}).isEmpty());
    // Had this gone to the first window, its title would be a mix of both addresses and the
    // anchored search below would find nothing.
    x(server.display(), {"type", "--delay", "30", "example.org"});
    EXPECT_FALSE(x(server.display(), {"search", "--sync", "--name", "^example\\.org$"}).isEmpty());
    ::kill(pid_t(p.processId()), SIGTERM);
    EXPECT_TRUE(p.waitForFinished(15000));
}

namespace {

// Runs a program to its end; its exit code, or -1 when it could not run.
int runTool(const QString& program, const QStringList& arguments, const QProcessEnvironment& env,
            QString* output)
{
    QProcess p;
    p.setProcessEnvironment(env);
    // Both streams end up in one text, so a failure message shows errors along with normal output.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    // Covers a program that could not start as well as one still running after a minute. The
    // output is left untouched then.
    if (!p.waitForFinished(60000))
        return -1;
    if (output)
        *output = QString::fromUtf8(p.readAll());
    // A crash has no useful exit code, so it counts as -1 and cannot be taken for success.
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// Installs the build under folder: with DESTDIR=folder and prefix /usr, or with folder as the prefix.
bool installInto(const QString& folder, bool asDestDir, QString* output)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QStringList arguments{QStringLiteral("--install"), QStringLiteral(FERROVANE_BUILD_DIR),
                          QStringLiteral("--prefix")};
    if (asDestDir) {
        // CMake puts DESTDIR in front of the prefix, so the program lands in folder/usr/bin, as
        // when a package is built.
        env.insert(QStringLiteral("DESTDIR"), folder);
        arguments << QStringLiteral("/usr");
    } else {
        arguments << folder;
    }
    return runTool(QStringLiteral(FERROVANE_CMAKE), arguments, env, output) == 0;
}

// Paths below the prefix. The order matters: the install test takes the desktop file as entry 2,
// the metainfo file as entry 3 and everything from entry 4 on as an icon.
const QStringList kInstalledFiles = {
    QStringLiteral("bin/ferrovane"),
    QStringLiteral("share/ferrovane/Components/Help/us/html/index.html"),
    QStringLiteral("share/applications/com.talvenor.Ferrovane.desktop"),
    QStringLiteral("share/metainfo/com.talvenor.Ferrovane.metainfo.xml"),
    QStringLiteral("share/icons/hicolor/16x16/apps/com.talvenor.Ferrovane.png"),
    QStringLiteral("share/icons/hicolor/22x22/apps/com.talvenor.Ferrovane.png"),
    QStringLiteral("share/icons/hicolor/24x24/apps/com.talvenor.Ferrovane.png"),
    QStringLiteral("share/icons/hicolor/32x32/apps/com.talvenor.Ferrovane.png"),
    QStringLiteral("share/icons/hicolor/48x48/apps/com.talvenor.Ferrovane.png"),
    QStringLiteral("share/icons/hicolor/64x64/apps/com.talvenor.Ferrovane.png"),
    QStringLiteral("share/icons/hicolor/128x128/apps/com.talvenor.Ferrovane.png"),
    QStringLiteral("share/icons/hicolor/256x256/apps/com.talvenor.Ferrovane.png"),
};

} // namespace

TEST(Install, LaysOutTheDesktopFilesThatTheValidatorsAccept)
{
    QTemporaryDir destDir;
    QString output;
    ASSERT_TRUE(installInto(destDir.path(), true, &output)) << output.toStdString();
    for (const QString& file : kInstalledFiles)
        EXPECT_TRUE(QFileInfo::exists(destDir.filePath(QStringLiteral("usr/") + file))) << file.toStdString();
    EXPECT_TRUE(QFileInfo(destDir.filePath(QStringLiteral("usr/bin/ferrovane"))).isExecutable());
    // For "share/icons/hicolor/16x16/apps/..." the fourth part is "16x16", and its piece before
    // the x gives 16. An image that cannot be read has width 0 and fails as well.
    for (const QString& file : kInstalledFiles.mid(4)) {
        const QString side = file.section(u'/', 3, 3).section(u'x', 0, 0);
        EXPECT_EQ(QImage(destDir.filePath(QStringLiteral("usr/") + file)).width(), side.toInt())
            << file.toStdString();
    }

    QTemporaryDir prefix;
    // Installed again without DESTDIR: the same paths must now lie directly under the folder, with
    // no usr in between.
    ASSERT_TRUE(installInto(prefix.path(), false, &output)) << output.toStdString();
    for (const QString& file : kInstalledFiles)
        EXPECT_TRUE(QFileInfo::exists(prefix.filePath(file))) << "under the prefix: " << file.toStdString();

    const QString desktopValidate = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    const QString appstream = QStandardPaths::findExecutable(QStringLiteral("appstreamcli"));
    // Checked this late so that the file checks above also run on a machine without the
    // validators.
    if (desktopValidate.isEmpty() || appstream.isEmpty())
        GTEST_SKIP() << "needs desktop-file-validate and appstreamcli (make test installs them)";
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    EXPECT_EQ(runTool(desktopValidate, {destDir.filePath(QStringLiteral("usr/") + kInstalledFiles[2])}, env,
                      &output),
              0)
        << output.toStdString();
    // With --no-net the addresses in the metainfo file are not fetched, so the result does not
    // depend on a connection.
    EXPECT_EQ(runTool(appstream,
                      {QStringLiteral("validate"), QStringLiteral("--no-net"),
                       destDir.filePath(QStringLiteral("usr/") + kInstalledFiles[3])},
                      env, &output),
              0)
        << output.toStdString();
}

TEST_F(Program, TheInstalledProgramOpensItsGuideAndShowsItsIcon)
{
    OwnXServer server;
    if (!canDriveX(server))
        GTEST_SKIP() << "needs Xvfb and xdotool (make test installs them)";
    QTemporaryDir prefix;
    QString output;
    ASSERT_TRUE(installInto(prefix.path(), false, &output)) << output.toStdString();

    // The desktop's document opener, standing in: it notes what it was asked to open.
    QTemporaryDir tools;
    const QString noted = tools.filePath(QStringLiteral("opened"));
    QFile opener(tools.filePath(QStringLiteral("xdg-open")));
    ASSERT_TRUE(opener.open(QIODevice::WriteOnly));
    // The script writes its first argument to the noted file, whose existence then shows that
    // something was opened.
    opener.write(QStringLiteral("#!/bin/sh\necho \"$1\" > '%1'\n").arg(noted).toUtf8());
    // The script must be written out in full before the program can run it.
    opener.close();
    // A file made by QFile is not executable, and without this bit the search along PATH would
    // pass it over.
    opener.setPermissions(opener.permissions() | QFileDevice::ExeOwner);

    storeSettings(QString());
    QProcessEnvironment env = environment(QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), server.display());
    // The tools folder comes first, so this xdg-open is found ahead of one installed on the
    // machine; the rest of PATH stays usable.
    env.insert(QStringLiteral("PATH"), tools.path() + u':' + qEnvironmentVariable("PATH"));
    QProcess p;
    p.setProcessEnvironment(env);
    // The installed copy, not the one in the build folder: it has to find its guide under a prefix
    // that was chosen just now.
    p.start(prefix.filePath(QStringLiteral("bin/ferrovane")), {});
    const QString window = x(server.display(), {"search", "--sync", "--onlyvisible", "--name", "^untitled$"});
    ASSERT_FALSE(window.isEmpty()) << "no window appeared";
    x(server.display(), {"key", "F1"});
    ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(noted); })) << "F1 opened nothing";
    QFile file(noted);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The note holds a URL and the line break from echo. Trimming and toLocalFile turn it into a
    // path, compared with the canonical prefix because the temporary folder may be reached through
    // a symbolic link.
    EXPECT_EQ(QUrl(QString::fromUtf8(file.readAll()).trimmed()).toLocalFile(),
              QDir(prefix.path()).canonicalPath()
                  + QStringLiteral("/share/ferrovane/Components/Help/us/html/index.html"));

    // The icon check is an extra: without xprop it is left out and the rest of the test still
    // counts.
    if (!QStandardPaths::findExecutable(QStringLiteral("xprop")).isEmpty()) {
        QProcessEnvironment xenv = QProcessEnvironment::systemEnvironment();
        xenv.insert(QStringLiteral("DISPLAY"), server.display());
        runTool(QStringLiteral("xprop"), {QStringLiteral("-id"), window, QStringLiteral("_NET_WM_ICON")},
                xenv, &output);
        // For a window without an icon xprop names the property but prints no type, so the
        // "(CARDINAL)" is what shows that one was set.
        EXPECT_TRUE(output.startsWith(QStringLiteral("_NET_WM_ICON(CARDINAL)")))
            << output.left(200).toStdString();
    }
    ::kill(pid_t(p.processId()), SIGTERM);
    EXPECT_TRUE(p.waitForFinished(15000));
}
