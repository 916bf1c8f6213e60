/*
 * Checks the error log and the debug trace: the format of their lines, the file each day gets, the
 * permissions, and what happens when the folder or the file cannot be used. The tests run on a
 * clock they control, which the fixture starts at 9:05:02 on 7 March 2026, so whole files can be
 * compared with fixed text. Alerts and system log entries are recorded rather than sent out. An
 * alert about a failed log is put off to the event loop, so the tests let pending events run
 * before they count alerts.
 */
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "AppFixture.h"
#include "base/Failure.h"
#include "base/FileIO.h"

using namespace ferrovane;

namespace {

class Logs : public ferrovane::testing::AppFixture {
protected:
    // The log methods write where Folder_ErrorLogs points, so it is set before any test body runs.
    Logs()
    {
        logs = root.path() + QStringLiteral("/logs");
        fileio::makePrivateFolder(logs);
        app->Folder_ErrorLogs = FolderItem(logs);
    }
    QString errorLog(const char* date) const { return readText(logs + "/Error Log " + date + ".log"); }
    QString debugLog(const char* date) const { return readText(logs + "/Debug Info " + date + ".log"); }
    QString logs;
};

} // namespace

TEST_F(Logs, ErrorLineFormatOverATableOfTimes)
{
    struct Case {
        QDateTime time;
        const char* file;
        const char* prefix;
    };
    // The file name has a padded year-month-day date, while the line has month and day without
    // padding and a padded 24-hour time: 7 March gives "2026-03-07" and "3/7". Each row has its
    // own day and so its own file, which holds just one line.
    const Case cases[] = {
        {QDateTime(QDate(2026, 3, 7), QTime(9, 5, 2)), "2026-03-07", "3/7 09:05:02 "},
        {QDateTime(QDate(2026, 12, 25), QTime(23, 59, 59)), "2026-12-25", "12/25 23:59:59 "},
        {QDateTime(QDate(2027, 1, 1), QTime(0, 0, 0)), "2027-01-01", "1/1 00:00:00 "},
    };
    for (const Case& c : cases) {
        clock.set(c.time);
        app->Log_Exception(QStringLiteral("[Main] Map_Init (method)"),
                           QStringLiteral("Nil Object Exception"));
        EXPECT_EQ(errorLog(c.file),
                  QString::fromUtf8(c.prefix) + "[Main] Map_Init (method) - Nil Object Exception\n");
    }
}

TEST_F(Logs, SecondErrorOfTheDayIsAppendedAndFileIsPrivate)
{
    app->Log_Exception(QStringLiteral("[A] a (method)"), QStringLiteral("one"));
    // Same day, later time: the second line must land in the same file.
    clock.set(QDateTime(QDate(2026, 3, 7), QTime(10, 0, 0)));
    app->Log_Exception(QStringLiteral("[B] b (event)"), QStringLiteral("two"));
    EXPECT_EQ(errorLog("2026-03-07"),
              QStringLiteral("3/7 09:05:02 [A] a (method) - one\n3/7 10:00:00 [B] b (event) - two\n"));
    const QFileInfo info(logs + "/Error Log 2026-03-07.log");
    // The mask leaves out the bits for the current user (0x0700), which on Unix repeat those of
    // the owner, group or others. What remains must be read and write for the owner (0x6000) and
    // nothing for group and others.
    EXPECT_EQ(info.permissions() & 0x7077, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // A folder also needs the execute right, or its owner could not reach the files in it.
    EXPECT_EQ(QFileInfo(logs).permissions() & 0x7077,
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(Logs, NoFolderMeansNothingWrittenAndNothingShown)
{
    app->Folder_ErrorLogs = FolderItem();
    app->Log_Exception(QStringLiteral("[A] a (method)"), QStringLiteral("one"));
    // A box put off to the event loop would appear now; without this call the check for alerts
    // would prove nothing.
    QCoreApplication::processEvents();
    EXPECT_TRUE(QDir(logs).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(alerts.shown.empty());
}

TEST_F(Logs, DebugTraceOnlyWhenTheSettingIsExactlyOne)
{
    // 2 shows that a value other than zero is not enough to turn the trace on.
    for (qint64 setting : {0, 2}) {
        app->Prefs_LogDebugInfo = setting;
        app->Log_DebugInfo(3, QStringLiteral("HTTP_Socket.HTTP_Get"), QStringLiteral("IN"));
    }
    EXPECT_TRUE(debugLog("2026-03-07").isEmpty());
    EXPECT_TRUE(syslog.entries.isEmpty());

    app->Prefs_LogDebugInfo = 1;
    app->Log_DebugInfo(3, QStringLiteral("HTTP_Socket.HTTP_Get"), QStringLiteral("IN"));
    app->Log_DebugInfo(123, QStringLiteral("HTTP_Socket.Connected"), QStringLiteral("OUT"));
    // The number is padded to two digits and not cut: 3 becomes "[03]" and 123 stays "[123]".
    EXPECT_EQ(debugLog("2026-03-07"), QStringLiteral("3/7 09:05:02 [03] HTTP_Socket.HTTP_Get - IN\n"
                                                     "3/7 09:05:02 [123] HTTP_Socket.Connected - OUT\n"));
    // The system log gets the same events without the time and the number.
    EXPECT_EQ(syslog.entries, QStringList({QStringLiteral("*** DEBUG INFO: HTTP_Socket.HTTP_Get - IN"),
                                           QStringLiteral("*** DEBUG INFO: HTTP_Socket.Connected - OUT")}));
}

TEST_F(Logs, DebugTraceWithoutFolderStillReachesTheSystemLog)
{
    app->Prefs_LogDebugInfo = 1;
    // The two outputs do not depend on each other: losing the file must not cost the system log
    // entry.
    app->Folder_ErrorLogs = FolderItem();
    app->Log_DebugInfo(0, QStringLiteral("HTTP_Socket.Error"), QStringLiteral("IN"));
    EXPECT_EQ(syslog.entries.size(), 1);
}

TEST_F(Logs, UnopenableFileShowsOneDeferredBoxAndDropsTheRest)
{
    // A folder in the place of the day's file: it cannot be opened for appending.
    QDir().mkdir(logs + "/Error Log 2026-03-07.log");
    app->Log_Exception(QStringLiteral("[A] a (method)"), QStringLiteral("one"));
    app->Log_Exception(QStringLiteral("[A] a (method)"), QStringLiteral("two"));
    // No box may open while the logging call itself is running.
    EXPECT_TRUE(alerts.shown.empty()) << "the box must wait for the event loop";
    QCoreApplication::processEvents();
    // Two failed writes, but one box.
    ASSERT_EQ(alerts.shown.size(), 1u);
    // The box names the logging method, not the place "[A] a (method)" that was to be logged.
    EXPECT_EQ(alerts.shown[0].message, QStringLiteral("[Log_Exception]\nNil Object Exception."));
}

TEST_F(Logs, GuardedFailuresReachTheErrorLog)
{
    // The exception ends inside guarded, which turns it into a log line with the place given here;
    // the test would fail if it came out.
    guarded(QStringLiteral("[Main] Map_Init (method)"), [] { throw OutOfBoundsException(); });
    EXPECT_EQ(errorLog("2026-03-07"),
              QStringLiteral("3/7 09:05:02 [Main] Map_Init (method) - Out of Bounds Exception\n"));
}

// All three calls return true, but the file holds a line for the illegal cast alone. The standard
// exception and the unsupported operation leave no trace in it, so the return value does not tell
// whether something was logged.
TEST_F(Logs, UnhandledExceptionLogsOnlyTheFiveKinds)
{
    EXPECT_TRUE(app->Event_UnhandledException(IllegalCastException()));
    EXPECT_TRUE(app->Event_UnhandledException(std::runtime_error("other")));
    EXPECT_TRUE(app->Event_UnhandledException(UnsupportedOperationException()));
    EXPECT_EQ(errorLog("2026-03-07"),
              QStringLiteral("3/7 09:05:02 [Main] UnhandledException (event) - Illegal cast Exception\n"));
}
