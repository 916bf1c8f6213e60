// The real program, run as a user would start it: with or without a display, its command line,
// and how it ends. Every run gets its own home and XDG folders.
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class Program : public ::testing::Test {
protected:
    // An environment with nothing of the caller's display or session in it.
    QProcessEnvironment environment(const QString& platform) const
    {
        QProcessEnvironment env;
        env.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral(".local/share")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral(".cache")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        if (!platform.isEmpty())
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
        return env;
    }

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

    QTemporaryDir home;
    QTemporaryDir runtime;
};

} // namespace

TEST_F(Program, VersionAndHelpNeedNoDisplay)
{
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
        EXPECT_EQ(r.err.count(u'\n'), 1) << c.name << ": " << r.err.toStdString();
        EXPECT_TRUE(r.err.startsWith(QStringLiteral("ferrovane: "))) << c.name;
    }
}

TEST_F(Program, AnUnknownArgumentIsRefusedByName)
{
    const Run r = run({QStringLiteral("--frobnicate")}, environment(QStringLiteral("offscreen")));
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.contains(QStringLiteral("\"--frobnicate\""))) << r.err.toStdString();
}
