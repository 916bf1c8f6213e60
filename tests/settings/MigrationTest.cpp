/*
 * Checks how Prefs_CopyOldFiles brings settings and log folders from their old places into the
 * support tree. A test lays out old files, runs the migration and then compares the copies, the
 * contents of "Old files", the error log and the recorded progress calls. The work is counted in
 * four steps: settings, connection logs, contents logs, error logs. A step copies first and sets
 * its source aside afterwards, and a failure in between leaves the source in place.
 */
#include <QFileInfo>
#include <gtest/gtest.h>

#include "SettingsFixture.h"
#include "platform/ProgressIndicator.h"
#include "settings/OldFilesMigration.h"

using namespace ferrovane;

namespace {

// Fails the writes of files whose name holds "bad".
class FailingForBadNames : public settings::SaveFileFactory {
public:
    std::unique_ptr<QSaveFile> create(const QString& path) override
    {
        // Only the last part of the path counts, and case matters, so a folder with "bad" in its
        // name fails nothing. "b bad.log" gets the file that fails and "a good.log" a real one.
        if (QFileInfo(path).fileName().contains(QLatin1String("bad")))
            return std::make_unique<ferrovane::testing::FullDiskFile>(path);
        return std::make_unique<QSaveFile>(path);
    }
};

// A support tree as start-up makes it, older files beside it, and a progress display that records.
class Migration : public ferrovane::testing::AppFixture {
protected:
    Migration()
        : progressSeam(progress)
    {
        // The migration copies into these folders and sets old files aside in one of them, so they
        // have to exist before a test calls it.
        app->Prefs_CreateFolders();
    }

    QString path(const QString& relative) const { return root.path() + u'/' + relative; }
    QString oldSettings() const { return path("config/Ferrovane Preferences"); }
    QString newSettings() const { return path("config/Talvenor/Ferrovane/Preferences"); }
    QString support(const QString& relative) const { return path("share/Talvenor/Ferrovane/" + relative); }
    QString old(const QString& relative) const { return path("app/" + relative); }
    QString errorLog() const { return readText(support("Error Logs/Error Log 2026-03-07.log")); }
    // Hidden entries are left out, and QDir sorts by name, so tests can compare against a fixed
    // list. A folder that does not exist gives an empty list.
    QStringList trash() const
    {
        return QDir(support("Old files")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    }

    // Makes the parent folders as needed and replaces an existing file. The assertion leaves only
    // this helper, so after a failed open the calling test still goes on.
    static void put(const QString& file, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // The marker for a file that cannot be opened keeps a missing file apart from an empty one.
    static QByteArray bytes(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    // Declared before the seam that refers to it, so it is built first and destroyed last.
    platform::RecordingProgressIndicator progress;
    platform::ScopedSeam<platform::ProgressIndicator> progressSeam;
};

} // namespace

TEST_F(Migration, NothingOldChangesNothingAndShowsNothing)
{
    app->Prefs_CopyOldFiles();
    EXPECT_TRUE(progress.calls.isEmpty());
    EXPECT_TRUE(trash().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(newSettings()));
}

TEST_F(Migration, OldSettingsFileBecomesTheSettingsFileAndIsLoadedInTheSameStart)
{
    // The literal is split after \xa4 because a hex escape takes in every hex digit that follows,
    // and the "fe" of "fer" would become part of it.
    const QByteArray text = "TimeOut=\t33\r\nUserAgent=\tK\xc3\xa4"
                            "fer\r\n";
    put(oldSettings(), text);
    app->Prefs_CopyOldFiles();
    EXPECT_EQ(bytes(newSettings()), text) << "line ends and characters stay as they were";
    // The mask leaves out the 0x0700 bits, which describe the user running the test. What remains
    // must be owner read and write, 0x6000, with nothing for group and others.
    EXPECT_EQ(QFileInfo(newSettings()).permissions() & 0x7077,
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_FALSE(QFileInfo::exists(oldSettings()));
    EXPECT_EQ(trash(), QStringList{"Ferrovane Preferences"});
    EXPECT_EQ(progress.calls, (QStringList{"show Updating Preferences... 0/4", "value 1", "close"}));

    // The same object loads right after the migration, which shows that the copied file is found
    // without another start.
    app->Prefs_Load();
    EXPECT_EQ(app->Prefs_TimeOut, 33);
    EXPECT_EQ(app->Prefs_UserAgent, QStringLiteral("Käfer"));
}

// When both files exist the settings step has no work: neither file changes, the old one is not
// set aside, and no window opens.
TEST_F(Migration, ExistingSettingsFileIsNotReplaced)
{
    put(oldSettings(), "TimeOut=\t33\n");
    put(newSettings(), "TimeOut=\t44\n");
    app->Prefs_CopyOldFiles();
    EXPECT_EQ(bytes(oldSettings()), "TimeOut=\t33\n");
    EXPECT_EQ(bytes(newSettings()), "TimeOut=\t44\n");
    EXPECT_TRUE(progress.calls.isEmpty());
}

TEST_F(Migration, LogFoldersAreCopiedFileByFileAndSetAsideWhole)
{
    put(old("Connection Logs/Connection Log 2015-01-02.log"), "one\r\n");
    put(old("Connection Logs/.DS_Store"), "hidden");
    put(old("Connection Logs/listed.log"), "hidden by list");
    // A .hidden file lists names that count as hidden in its folder, so listed.log is treated like
    // a file whose name starts with a dot.
    put(old("Connection Logs/.hidden"), "listed.log\n");
    put(old("Connection Logs/Archive/inner.log"), "in a sub-folder");
    put(old("Contents Logs/Contents 2015-01-02.log"), "page");
    put(old("Error Logs/Error Log 2015-01-02.log"), "old error");
    put(support("Error Logs/Error Log 2015-01-02.log"), "current error");
    app->Prefs_CopyOldFiles();

    EXPECT_EQ(bytes(support("Connection Logs/Connection Log 2015-01-02.log")), "one\r\n");
    EXPECT_EQ(
        QDir(support("Connection Logs")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList{"Connection Log 2015-01-02.log"})
        << "hidden files and sub-folders are not copied";
    // This folder changes its name on the way: "Contents Logs" is copied into "Contents", while
    // the other two keep theirs.
    EXPECT_EQ(bytes(support("Contents/Contents 2015-01-02.log")), "page");
    // A file already in the target wins over the old one of the same name; the old text survives
    // only in the folder set aside.
    EXPECT_EQ(bytes(support("Error Logs/Error Log 2015-01-02.log")), "current error");

    // The source folders are moved as a whole, so the files and sub-folders that were not copied
    // are kept there too.
    EXPECT_EQ(trash(), (QStringList{"Connection Logs", "Contents Logs", "Error Logs"}));
    EXPECT_EQ(bytes(support("Old files/Connection Logs/Archive/inner.log")), "in a sub-folder");
    EXPECT_EQ(bytes(support("Old files/Connection Logs/.DS_Store")), "hidden");
    EXPECT_EQ(bytes(support("Old files/Error Logs/Error Log 2015-01-02.log")), "old error");
    EXPECT_FALSE(QFileInfo::exists(old("Connection Logs")));
    // With no old settings the window opens at 1 of 4, and the value goes up after each folder is
    // finished.
    EXPECT_EQ(progress.calls,
              (QStringList{"show Updating Preferences... 1/4", "value 2", "value 3", "value 4", "close"}));
}

// The three steps before the error logs find nothing, so the window first shows 3 of 4 and not 0.
TEST_F(Migration, WindowOpensAtTheFirstStepWithWork)
{
    QDir().mkpath(old("Error Logs"));
    app->Prefs_CopyOldFiles();
    EXPECT_EQ(trash(), QStringList{"Error Logs"}) << "an empty visible folder is set aside too";
    EXPECT_EQ(progress.calls, (QStringList{"show Updating Preferences... 3/4", "value 4", "close"}));
}

TEST_F(Migration, HiddenOldFolderStaysAndOpensNoWindow)
{
    put(old("Contents Logs/page.log"), "page");
    // The list stands in the parent folder and names the whole log folder, which makes the step
    // count as having no work.
    put(old(".hidden"), "Contents Logs\n");
    app->Prefs_CopyOldFiles();
    EXPECT_TRUE(QFileInfo::exists(old("Contents Logs/page.log")));
    EXPECT_FALSE(QFileInfo::exists(support("Contents/page.log")));
    EXPECT_TRUE(progress.calls.isEmpty());
}

// A name clash in "Old files" is solved with a number, "Error Logs 2"; the two folders are not
// merged.
TEST_F(Migration, NameTakenInOldFilesIsSetAsideBesideIt)
{
    QDir().mkpath(support("Old files/Error Logs"));
    put(old("Error Logs/e.log"), "e");
    app->Prefs_CopyOldFiles();
    EXPECT_EQ(trash(), (QStringList{"Error Logs", "Error Logs 2"}));
    EXPECT_EQ(bytes(support("Old files/Error Logs 2/e.log")), "e");
    EXPECT_FALSE(QFileInfo::exists(old("Error Logs")));
}

TEST_F(Migration, WriteFailureClosesTheWindowThenLogsAndEndsTheRun)
{
    // The letters a, b and c fix the order of copying: the first file is written, the second
    // fails, and the third must not be reached.
    put(old("Connection Logs/a good.log"), "a");
    put(old("Connection Logs/b bad.log"), "b");
    put(old("Connection Logs/c good.log"), "c");
    put(old("Error Logs/e.log"), "e");
    FailingForBadNames failing;
    platform::ScopedSeam<settings::SaveFileFactory> seam(failing);
    // The error log must still be empty when the window closes.
    class ClosingBeforeLog : public platform::ProgressIndicator {
    public:
        explicit ClosingBeforeLog(std::function<QString()> log)
            : readLog(std::move(log))
        {
        }
        void show(const QString&, int, int) override {}
        void setValue(int) override {}
        void close() override
        {
            // Reads the log at the moment of closing, which proves the order: a line written
            // before the window closed would be caught here.
            logAtClose = readLog();
            ++closed;
        }
        std::function<QString()> readLog;
        int closed = 0;
        // Differs from an empty log, so a run that never closes the window fails the comparison.
        QString logAtClose = QStringLiteral("<not closed>");
    } indicator([this] { return errorLog(); });
    platform::ScopedSeam<platform::ProgressIndicator> indicatorSeam(indicator);
    app->Prefs_CopyOldFiles();

    EXPECT_EQ(indicator.closed, 1);
    EXPECT_EQ(indicator.logAtClose, QString());
    EXPECT_EQ(
        errorLog(),
        QStringLiteral(
            "3/7 09:05:02 [Main] Prefs_CopyOldFiles (method) - IO Exception: No space left on device\n"));
    EXPECT_EQ(bytes(support("Connection Logs/a good.log")), "a") << "what was copied stays";
    EXPECT_FALSE(QFileInfo::exists(support("Connection Logs/c good.log")));
    EXPECT_TRUE(QFileInfo::exists(old("Connection Logs"))) << "the step's folder is not set aside";
    EXPECT_TRUE(QFileInfo::exists(old("Error Logs"))) << "later steps do not run";
    EXPECT_TRUE(trash().isEmpty());
}

TEST_F(Migration, MissingOldFilesFolderIsANilObjectAfterTheCopy)
{
    put(oldSettings(), "TimeOut=\t33\n");
    // Without this folder the settings can still be copied but not set aside. The step therefore
    // never reaches "value 1", yet the window is closed and the new file stays.
    app->Folder_Trash = FolderItem();
    app->Prefs_CopyOldFiles();
    EXPECT_EQ(bytes(newSettings()), "TimeOut=\t33\n");
    EXPECT_TRUE(QFileInfo::exists(oldSettings()));
    EXPECT_EQ(errorLog(),
              QStringLiteral("3/7 09:05:02 [Main] Prefs_CopyOldFiles (method) - Nil Object Exception\n"));
    EXPECT_EQ(progress.calls, (QStringList{"show Updating Preferences... 0/4", "close"}));
}

TEST_F(Migration, TextIsConvertedFromTheSystemEncoding)
{
    // UTF-8, the system's encoding here, copies bytes as they are, undecodable ones included.
    put(old("Error Logs/latin.log"), "caf\xe9\n");
    app->Prefs_CopyOldFiles();
    EXPECT_EQ(bytes(support("Error Logs/latin.log")), "caf\xe9\n");

    // Under another system encoding every file is taken to be in it, UTF-8 bytes included.
    put(old("Error Logs/latin.log"), "caf\xe9\n");
    // The first run moved the folder away, so both files are put into a new one.
    put(old("Error Logs/utf8.log"), "caf\xc3\xa9\n");
    // An existing target is not replaced, so the copy of the first run has to go before the second
    // can write.
    QFile::remove(support("Error Logs/latin.log"));
    settings::OldFilesMigration(*app, "windows-1252").run();
    // In windows-1252 the byte e9 is é, which is c3 a9 in UTF-8. The bytes c3 a9 are read as the
    // two characters Ã and ©, which become c3 83 c2 a9.
    EXPECT_EQ(bytes(support("Error Logs/latin.log")), "caf\xc3\xa9\n");
    EXPECT_EQ(bytes(support("Error Logs/utf8.log")), "caf\xc3\x83\xc2\xa9\n");

    // An encoding the system cannot supply leaves texts unconverted.
    settings::LegacyTextConverter unknown("no-such-encoding");
    EXPECT_FALSE(unknown.converts());
    EXPECT_EQ(unknown.toUtf8("caf\xe9"), QByteArray("caf\xe9"));
}
