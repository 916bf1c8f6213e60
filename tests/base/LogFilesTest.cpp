// Logs held open by a crawl: buffered while held, written at least once a second and at the end,
// written through when no crawl holds them.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "base/LogFiles.h"

using namespace ferrovane;

namespace {

// The log store is one shared instance, so holds left open by one test would carry over into the
// next: each test has to release what it holds. The directory is new for each test, which lets
// them all use the name a.log.
class LogFilesTest : public ::testing::Test {
protected:
    QByteArray read(const QString& name) const
    {
        QFile file(dir.path() + u'/' + name);
        // The marker keeps a file that cannot be opened apart from one that is empty.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    QString path(const QString& name) const { return dir.path() + u'/' + name; }
    QTemporaryDir dir;
    LogFiles& logs = LogFiles::instance();
};

} // namespace

TEST_F(LogFilesTest, WithoutAHoldEachLineIsWrittenAtOnce)
{
    EXPECT_EQ(logs.append(path("a.log"), "one\n"), fileio::AppendResult::Ok);
    EXPECT_EQ(read("a.log"), "one\n");
    // The mask keeps the owner, group and other bits and leaves out Qt's separate bits for the
    // current user. What remains must be read and write for the owner and nothing for group or
    // others.
    EXPECT_EQ(QFileInfo(path("a.log")).permissions() & 0x7077,
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST_F(LogFilesTest, HeldLinesWaitAndTheLastReleaseWritesThemInOrder)
{
    logs.append(path("a.log"), "before\n");
    logs.hold();
    logs.hold(); // a second crawl window
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(logs.append(path("a.log"), QByteArray::number(i) + '\n'), fileio::AppendResult::Ok);
        logs.append(path("b.log"), "b\n");
    }
    EXPECT_EQ(read("a.log"), "before\n") << "nothing written per line while held";
    logs.release();
    EXPECT_EQ(read("a.log"), "before\n0\n1\n2\n") << "a release while another crawl holds writes what waits";
    // One of the two holds is still open, so this line may wait until the second release.
    logs.append(path("a.log"), "3\n");
    logs.release();
    EXPECT_EQ(read("a.log"), "before\n0\n1\n2\n3\n");
    EXPECT_EQ(read("b.log"), "b\nb\nb\n");
    logs.release(); // one too many: nothing happens
    logs.append(path("a.log"), "after\n");
    EXPECT_EQ(read("a.log"), "before\n0\n1\n2\n3\nafter\n");
}

TEST_F(LogFilesTest, HeldLinesReachTheFileByTheirFlushWithoutARelease)
{
    logs.hold();
    logs.append(path("a.log"), "line\n");
    EXPECT_NE(read("a.log"), "line\n") << "held, not written at once";
    // Written by the flush the append armed, while the lines are still held.
    QElapsedTimer waited;
    waited.start();
    // The flush needs a running event loop, which a test body does not have, so events are
    // processed here. The limit of 10 seconds turns a flush that never comes into a failed check
    // instead of a hang.
    while (read("a.log") != "line\n" && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_EQ(read("a.log"), "line\n");
    logs.release();
}

TEST_F(LogFilesTest, AFileThatCannotBeOpenedFailsWhileHeldToo)
{
    // A directory at the log's path makes opening it fail. The append itself has to report that
    // even while held, and lines held for a.log must still reach their file.
    QDir().mkdir(path("folder.log"));
    EXPECT_EQ(logs.append(path("folder.log"), "x\n"), fileio::AppendResult::OpenFailed);
    logs.hold();
    EXPECT_EQ(logs.append(path("folder.log"), "x\n"), fileio::AppendResult::OpenFailed);
    EXPECT_EQ(logs.append(path("a.log"), "y\n"), fileio::AppendResult::Ok);
    logs.release();
    EXPECT_EQ(read("a.log"), "y\n");
}
