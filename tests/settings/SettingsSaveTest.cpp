/*
 * Checks what Main's Prefs_Save and Prefs_SaveInBackground put in the settings file, the
 * credential store and the error log, and that Prefs_Load brings the same values back. A test sets
 * values on app, saves, then compares the raw bytes of the file or loads them into a second Main.
 * The table from settings::keyEntries() drives the round trip, while kSavedKeys pins the written
 * order independently of it. Failures come from swapping one service through a ScopedSeam inside a
 * block, so the code after that block runs with the usual service again.
 */
#include <condition_variable>
#include <mutex>

#include <QFileInfo>
#include <gtest/gtest.h>

#include "TestHttpServer.h"
#include "platform/CredentialCalls.h"

#include "SettingsFixture.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsKeys.h"

using namespace ferrovane;
using ferrovane::testing::SettingsFixture;

namespace {

using SettingsSave = SettingsFixture;

// A store that answers only when released, as a locked keyring waiting for the user does.
class WaitingStore : public platform::CredentialStore {
public:
    // Sets the secret only after the wait, so nothing reaches the caller before release(). The
    // fixed text lets a test recognise a value that came from a late answer.
    Status read(QString& secret) override
    {
        wait();
        secret = QStringLiteral("from the store");
        return Status::Ok;
    }
    Status write(const QString&) override
    {
        wait();
        return Status::Ok;
    }
    Status remove() override
    {
        wait();
        return Status::Ok;
    }
    void release()
    {
        {
            // The flag changes under the mutex so that a waiter that has just tested it cannot
            // fall asleep after the notification and miss it. It is never set back: calls made
            // after release() return at once.
            const std::lock_guard lock(m_mutex);
            m_released = true;
        }
        m_changed.notify_all();
    }

private:
    // There is no timeout, so a call stays blocked until release(). A test has to release the
    // store and let its calls end before the object is destroyed, because they use its mutex and
    // condition variable. The predicate covers spurious wake-ups and a release that came first.
    void wait()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_released; });
    }
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_released = false;
};

// The 59 keys in the order every save writes them.
const char* const kSavedKeys[] = {
    "FileVersion=",
    "LaunchCount=",
    "Reviewed=",
    "Review_Title=",
    "Review_Text=",
    "CheckForUpdatesAtLaunch=",
    "LastUpdateCheckDate=",
    "WindowLeft=",
    "WindowTop=",
    "WindowHeight=",
    "WindowWidth=",
    "KnowledgeBaseWindow_Top=",
    "KnowledgeBaseWindow_Left=",
    "KnowledgeBaseWindow_Width=",
    "KnowledgeBaseWindow_Height=",
    "KnowledgeBaseWindow_Splitter_Top=",
    "ListWindowLeft=",
    "ListWindowTop=",
    "ListWindowHeight=",
    "ListWindowWidth=",
    "ListWindowListColumnWidths=",
    "ListWindowListSortColumn=",
    "ListWindowListSortDirection=",
    "Deph_Level=",
    "Download_Path=",
    "ExtractLinks=",
    "External_Links=",
    "Bandwidth=",
    "Deeper_URLs_Only=",
    "Connections=",
    "UserAgent=",
    "TimeOut=",
    "UseProxy=",
    "ProxyServer=",
    "ProxyPort=",
    "ProxyUserID=",
    "ProxyPassword=",
    "FileSize1=",
    "FileSize1Rule=",
    "FileSize1Size=",
    "FileSize1Unit=",
    "FileSize2=",
    "FileSize2Rule=",
    "FileSize2Size=",
    "FileSize2Unit=",
    "RebuildHierarchy=",
    "FileHandling=",
    "LogTransactions=",
    "LogURLs=",
    "LogCookies=",
    "LogEmails=",
    "LogAllContents=",
    "LogDebugInfo=",
    "Export_ResultType=",
    "Export_SelectedFields=",
    "Export_SelectedEncoding=",
    "Export_IncludeColumnHeaders=",
    "Export_EncloseEmail=",
    "Export_Delimiter=",
};

// Splitting "a\nb\n" gives "a", "b" and an empty piece. The empty piece proves the closing LF and
// is dropped, so the size of the list is the number of lines.
QList<QByteArray> fileLines(const QByteArray& file)
{
    QList<QByteArray> out = file.split('\n');
    EXPECT_TRUE(out.last().isEmpty()) << "the last line ends with LF";
    out.removeLast();
    return out;
}

// Keeps the equals sign, as the entries of kSavedKeys do: "TimeOut=\t44" gives "TimeOut=".
QByteArray keyOf(const QByteArray& line)
{
    return line.left(line.indexOf('\t'));
}

// The QVariant lets texts, flags and integers share one list and one comparison. Integer,
// Bandwidth and FileVersion take the default branch, so a new form held as text or as a flag needs
// a case of its own here.
QVariant variableOf(Main& m, const settings::KeyEntry& e)
{
    switch (e.form) {
    case settings::StoredForm::Text:
    case settings::StoredForm::Base64:
    case settings::StoredForm::ProxyPassword:
        return settings::textAt(m, e);
    case settings::StoredForm::Flag:
    case settings::StoredForm::ExactFlag:
        return settings::flagAt(m, e);
    default:
        return settings::integerAt(m, e);
    }
}

// The rows written for these values are spelled out in AllKeysInOrderThenTheRowsTableByTable, so
// both places have to change together. They cover non-ASCII text, empty cells and a URL with an
// equals sign in it.
void fillTables(Main& m)
{
    m.Map_SetEntry("Wörd File", "application/msword", ".doc", "doc", "W8BN", "MSWD", "0", "0", 670);
    m.Map_SetEntry("Page", "text/html", ".htm", "html", "", "", "1", "1", 610);
    for (const char* url : {"https://new.example/", "http://mid.example/a?b=c", "http://old.example/"})
        m.Url_History.append(QString::fromLatin1(url));
    // r = 1 gives "3", "pattern1", "1" and r = 2 gives "4", "pattern2", "0", so both values of the
    // third column occur.
    for (int r = 1; r <= 2; ++r) {
        const int row = m.Prefs_URL_Skip.appendRow();
        m.Prefs_URL_Skip.at(row, 1) = QString::number(r + 2);
        m.Prefs_URL_Skip.at(row, 2) = QStringLiteral("pattern%1").arg(r);
        m.Prefs_URL_Skip.at(row, 3) = QString::number(r % 2);
        const int list = m.Prefs_URL_List.appendRow();
        m.Prefs_URL_List.at(list, 1) = QStringLiteral("https://list%1.example/").arg(r);
        m.Prefs_URL_List.at(list, 2) = QStringLiteral("Läden");
        m.Prefs_URL_List.at(list, 3) = QStringLiteral("1");
        // Columns 4 and 5 are filled so that a load returning them empty proves they were left out
        // of the file, not that they were empty before.
        m.Prefs_URL_List.at(list, 4) = QStringLiteral("not stored");
        m.Prefs_URL_List.at(list, 5) = QStringLiteral("not stored either");
    }
}

} // namespace

TEST_F(SettingsSave, EveryValueComesBackFromASaveAndALoad)
{
    app->Prefs_SetDefaults();
    int i = 0;
    for (const settings::KeyEntry& e : settings::keyEntries()) {
        ++i;
        switch (e.form) {
        // The position counts from 1 and sets the sign: position 3 gets -(2^53 + 3) =
        // -9007199254740995. Odd numbers beyond 2^53 have no exact double, so a detour through
        // floating point would change the value and fail the comparison.
        case settings::StoredForm::Integer:
            // Exact 64-bit values, negative and positive.
            settings::integerAt(*app, e) = (i % 2 ? -1 : 1) * ((qint64(1) << 53) + i);
            break;
        case settings::StoredForm::Bandwidth:
            settings::integerAt(*app, e) = 1234;
            break;
        case settings::StoredForm::FileVersion:
            break;
        case settings::StoredForm::Text:
            settings::textAt(*app, e) = QStringLiteral("Wert %1 äöü ✓ \"q\" =;").arg(i);
            break;
        // Inverting the default, instead of setting true, makes a flag that is lost and falls back
        // to its default fail the comparison.
        case settings::StoredForm::Flag:
        case settings::StoredForm::ExactFlag:
            settings::flagAt(*app, e) = !settings::flagAt(*app, e);
            break;
        // The line feed and the tab would become blanks in a plain text value; they come back only
        // because this form is encoded.
        case settings::StoredForm::Base64:
            settings::textAt(*app, e) = QStringLiteral("Zeile %1\nzweite Zeile, grün\ttab").arg(i);
            break;
        case settings::StoredForm::ProxyPassword:
            settings::textAt(*app, e) = QStringLiteral("pässwörd\tx");
            break;
        }
    }
    fillTables(*app);
    // The values are copied before the save, so a save that altered app's own variables would show
    // up as a difference too.
    QVariantList saved;
    for (const settings::KeyEntry& e : settings::keyEntries())
        saved << variableOf(*app, e);

    app->Prefs_Save();
    const QByteArray file = readBytes(prefsFile());
    // The password, tab included, travels through the credential store and not through the file.
    // The loaded Main is still expected to have it, since the comparison below covers that entry
    // as well.
    EXPECT_FALSE(file.contains("pässwörd"));
    EXPECT_EQ(credentials.item, QStringLiteral("pässwörd\tx"));

    // The review values are reached through moReview and not through a Main, so both objects share
    // them. They are reset before the load so that a match has to come from the file.
    resetReview();
    Main loaded;
    prepare(loaded);
    loaded.Prefs_Load();
    i = 0;
    for (const settings::KeyEntry& e : settings::keyEntries())
        EXPECT_EQ(variableOf(loaded, e), saved[i++]) << e.key;
    EXPECT_EQ(loaded.etx_map, app->etx_map);
    EXPECT_EQ(loaded.Url_History, app->Url_History);
    EXPECT_EQ(loaded.Prefs_URL_Skip, app->Prefs_URL_Skip);
    // An assertion, because the cells of both rows are read next. The table is compared cell by
    // cell, as columns 4 and 5 differ between the two objects.
    ASSERT_EQ(loaded.Prefs_URL_List.lastRow(), 2);
    for (int r = 1; r <= 2; ++r) {
        for (int c = 1; c <= 3; ++c)
            EXPECT_EQ(loaded.Prefs_URL_List.at(r, c), app->Prefs_URL_List.at(r, c));
        EXPECT_EQ(loaded.Prefs_URL_List.at(r, 4), QString()) << "columns 4 and 5 are not stored";
        EXPECT_EQ(loaded.Prefs_URL_List.at(r, 5), QString());
    }
    // A second save of the loaded values writes the same file.
    loaded.Prefs_Save();
    EXPECT_EQ(readBytes(prefsFile()), file);
}

TEST_F(SettingsSave, AllKeysInOrderThenTheRowsTableByTable)
{
    app->Prefs_SetDefaults();
    app->Prefs_Save();
    QList<QByteArray> lines = fileLines(readBytes(prefsFile()));
    ASSERT_EQ(lines.size(), 59) << "empty tables write no row line";
    // A new key needs its place in kSavedKeys and a higher count here, in the size check above and
    // in the row arithmetic below.
    for (int i = 0; i < 59; ++i)
        EXPECT_EQ(keyOf(lines[i]), QByteArray(kSavedKeys[i])) << i;

    fillTables(*app);
    app->Prefs_Save();
    lines = fileLines(readBytes(prefsFile()));
    // 59 keys, 2 map rows, 3 history rows, 2 skip rows and 2 list rows make 68 lines. After
    // mid(59) the rows have the indexes 0 to 8.
    ASSERT_EQ(lines.size(), 59 + 2 + 3 + 2 + 2);
    const QList<QByteArray> rows = lines.mid(59);
    EXPECT_EQ(rows[0], "/Etx_Map_entry=\tWörd File\tapplication/msword\t.doc\tdoc\tW8BN\tMSWD\t0\t0\t670");
    EXPECT_EQ(rows[1], "/Etx_Map_entry=\tPage\ttext/html\t.htm\thtml\t\t\t1\t1\t610");
    EXPECT_EQ(rows[2], "/URLHistory=\thttps://new.example/");
    EXPECT_EQ(rows[4], "/URLHistory=\thttp://old.example/");
    EXPECT_EQ(rows[5], "/URLSkip=\t3\tpattern1\t1");
    EXPECT_EQ(rows[6], "/URLSkip=\t4\tpattern2\t0");
    EXPECT_EQ(rows[7], "/URLList=\thttps://list1.example/\tLäden\t1");
    EXPECT_EQ(rows[8], "/URLList=\thttps://list2.example/\tLäden\t1");
}

TEST_F(SettingsSave, StoredFormsOfValues)
{
    app->Prefs_SetDefaults();
    app->Prefs_CheckForUpdatesAtLaunch = -1;
    app->Prefs_ProxyServer.clear();
    app->Exportation_Headers = true;
    moReview::Reviewed = true;
    moReview::Review_Title.clear();
    moReview::Review_Text = QStringLiteral("Sehr gut!\nÜber alles");
    // Separators inside a value or a cell would cut the line: each becomes one blank.
    app->Prefs_UserAgent = QStringLiteral("Agent\tname\r\nend");
    app->Url_History.append(QStringLiteral("http://a.example/\tb"));
    app->Map_SetEntry("Two\nlines", "", "", "", "", "", "", "", 0);
    app->Prefs_ProxyPassword = QStringLiteral("secret");
    app->Prefs_Save();
    const QByteArray file = readBytes(prefsFile());
    // The LF on both sides of a needle makes it match a whole line, not the tail of a longer key;
    // the map row ends in a tab because more cells follow. In the user agent, CR and LF are
    // replaced separately, so "name\r\nend" becomes "name", two blanks and "end".
    for (const char* line :
         {"\nCheckForUpdatesAtLaunch=\t-1\n", "\nExport_SelectedEncoding=\t-1\n", "\nProxyServer=\t\n",
          "\nExport_IncludeColumnHeaders=\t1\n", "\nReviewed=\t1\n", "\nReview_Title=\t\n",
          "\nReview_Text=\tU2VociBndXQhCsOcYmVyIGFsbGVz\n", "\nUserAgent=\tAgent name  end\n",
          "\nProxyPassword=\t\n", "\n/URLHistory=\thttp://a.example/ b\n", "\n/Etx_Map_entry=\tTwo lines\t"})
        EXPECT_TRUE(file.contains(line)) << line;
    EXPECT_FALSE(file.contains("secret"));
    EXPECT_FALSE(file.contains('\r'));
    EXPECT_FALSE(file.startsWith("\xEF\xBB\xBF"));
}

TEST_F(SettingsSave, ProxyPasswordGoesToTheStoreAndAClearedOneLeavesIt)
{
    app->Prefs_SetDefaults();
    app->Prefs_ProxyPassword = QStringLiteral("hunter2");
    app->Prefs_Save();
    EXPECT_EQ(credentials.item, QStringLiteral("hunter2"));
    // Saving an empty password removes the stored item; it does not store an empty text.
    app->Prefs_ProxyPassword.clear();
    app->Prefs_Save();
    EXPECT_FALSE(credentials.item.has_value());
    EXPECT_TRUE(errorLog().isEmpty());
}

TEST_F(SettingsSave, WithoutAStoreThePasswordStaysInMemoryAndOneLineIsLogged)
{
    credentials.available = false;
    app->Prefs_SetDefaults();
    app->Prefs_ProxyPassword = QStringLiteral("hunter2");
    app->Prefs_Save();
    app->Prefs_Save();
    EXPECT_EQ(app->Prefs_ProxyPassword, QStringLiteral("hunter2"));
    EXPECT_TRUE(readBytes(prefsFile()).contains("\nProxyPassword=\t\n"));
    const QString log = errorLog();
    // Two saves failed to reach the store, yet the log has one line: the second failure is not
    // repeated.
    EXPECT_EQ(log.count(u'\n'), 1) << qPrintable(log);
    EXPECT_TRUE(log.startsWith(QStringLiteral("3/7 09:05:02 [Main] SaveSettings (method) - ")));
    EXPECT_FALSE(log.contains(QStringLiteral("hunter2")));

    // A legacy password read without a store: decoded for this run, the file rewritten without it,
    // and the user told once, without the value.
    Main old;
    prepare(old);
    writeBytes(prefsFile(), lines({"ProxyPassword=|uhagre2"}));
    // Emptied so that the count below covers this load alone.
    alerts.shown.clear();
    old.Prefs_Load();
    EXPECT_EQ(old.Prefs_ProxyPassword, QStringLiteral("hunter2"));
    // No save was called since the file was written, so Prefs_Load itself has replaced it. The old
    // form of the password must not stay on disk even when no store takes it over.
    EXPECT_FALSE(readBytes(prefsFile()).contains("uhagre2"));
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_EQ(alerts.shown[0].message,
              QStringLiteral("The proxy password saved by an older version is kept for "
                             "this run only: the credential store did not take it."));
    EXPECT_FALSE(alerts.shown[0].message.contains(QStringLiteral("hunter2")));
    EXPECT_FALSE(alerts.shown[0].explanation.contains(QStringLiteral("hunter2")));
    old.Prefs_Save();
    EXPECT_EQ(alerts.shown.size(), 1u) << "told once";

    // With a store the move is silent.
    credentials.available = true;
    Main moved;
    prepare(moved);
    writeBytes(prefsFile(), lines({"ProxyPassword=|uhagre2"}));
    alerts.shown.clear();
    moved.Prefs_Load();
    EXPECT_EQ(credentials.item, QStringLiteral("hunter2"));
    EXPECT_TRUE(alerts.shown.empty());
}

TEST_F(SettingsSave, TheStoreIsAskedOnlyWhenThePasswordChanged)
{
    app->Prefs_Load();
    app->Prefs_ProxyPassword = QStringLiteral("hunter2");
    app->Prefs_Save();
    app->Prefs_Save();
    app->Prefs_Save();
    // Three saves with the same password reach the store once. The other two find it unchanged and
    // skip the call, which could otherwise block each save.
    EXPECT_EQ(credentials.writes, 1);
    app->Prefs_ProxyPassword = QStringLiteral("hunter3");
    app->Prefs_Save();
    EXPECT_EQ(credentials.writes, 2);
    EXPECT_EQ(credentials.item, QStringLiteral("hunter3"));
}

// A store that does not answer holds a save, and so a window's close, for a second at most; a
// read that answers late still brings the password.
TEST_F(SettingsSave, AStoreThatDoesNotAnswerHoldsNothingUp)
{
    // Declared outside the block so that it outlives the seam that points to it.
    WaitingStore waiting;
    {
        platform::ScopedSeam<platform::CredentialStore> seam(waiting);
        app->Prefs_Load();
        EXPECT_TRUE(app->Prefs_ProxyPassword.isEmpty());

        // Set while the read started by Prefs_Load is still blocked, so the late answer "from the
        // store" competes with a newer value.
        app->Prefs_ProxyPassword = QStringLiteral("typed");
        app->Prefs_TimeOut = 44;
        // The save comes back, and says it stopped waiting after a second.
        app->Prefs_Save();
        EXPECT_TRUE(readBytes(prefsFile()).contains("\nTimeOut=\t44\n")) << "the file is saved all the same";
        EXPECT_TRUE(errorLog().contains(QStringLiteral("did not answer within a second")));
        EXPECT_FALSE(errorLog().contains(QStringLiteral("typed")));

        waiting.release();
        // The blocked calls have to end here, while the waiting store is still the one in use.
        ASSERT_TRUE(platform::CredentialCalls::waitUntilIdle(std::chrono::seconds(5)));
    }
    // The late read does not undo what the user typed meanwhile.
    ferrovane::testing::spinFor(50);
    EXPECT_EQ(app->Prefs_ProxyPassword, QStringLiteral("typed"));

    WaitingStore late;
    {
        platform::ScopedSeam<platform::CredentialStore> seam(late);
        Main m;
        prepare(m);
        m.Prefs_Load();
        EXPECT_TRUE(m.Prefs_ProxyPassword.isEmpty());
        late.release();
        ASSERT_TRUE(platform::CredentialCalls::waitUntilIdle(std::chrono::seconds(5)));
        // Idle calls do not mean that m has the value already: delivery needs the event loop, so
        // the test keeps waiting for the variable itself.
        EXPECT_TRUE(ferrovane::testing::waitUntil([&] { return !m.Prefs_ProxyPassword.isEmpty(); }));
        EXPECT_EQ(m.Prefs_ProxyPassword, QStringLiteral("from the store"));
    }
}

TEST_F(SettingsSave, FailedWriteLeavesTheOldFileWholeAndIsLogged)
{
    const QByteArray before = lines({"TimeOut=|33", "UserAgent=|old agent"});
    writeBytes(prefsFile(), before);
    app->Prefs_Load();
    app->Prefs_TimeOut = 44;
    {
        ferrovane::testing::FailingSaveFiles<ferrovane::testing::FullDiskFile> failing;
        platform::ScopedSeam<settings::SaveFileFactory> seam(failing);
        app->Prefs_Save();
    }
    EXPECT_EQ(readBytes(prefsFile()), before);
    // Hidden files are listed too, so a leftover temporary file from the failed write would be
    // noticed.
    EXPECT_EQ(QDir(prefsFolder()).entryList(QDir::Files | QDir::Hidden), QStringList{"Preferences"});
    EXPECT_EQ(errorLog(),
              QStringLiteral(
                  "3/7 09:05:02 [Main] SaveSettings (method) - IO Exception: No space left on device\n"));

    // Memory is the master copy: the next save writes the change.
    app->Prefs_Save();
    EXPECT_TRUE(readBytes(prefsFile()).contains("\nTimeOut=\t44\n"));
}

TEST_F(SettingsSave, BackgroundSavesLandInOrderAndAFailureIsLoggedOnTheEventLoop)
{
    app->Prefs_TimeOut = 44;
    app->Prefs_SaveInBackground();
    app->Prefs_TimeOut = 55;
    app->Prefs_SaveInBackground();
    // The values were taken when asked: a change made now is not in either file.
    app->Prefs_TimeOut = 66;
    // The writer may still be busy when Prefs_SaveInBackground returns. After the wait, 55 in the
    // file shows that the second save landed after the one with 44, and that 66 was in neither.
    Main::Prefs_WaitForSaves();
    const QByteArray saved = readBytes(prefsFile());
    EXPECT_TRUE(saved.contains("\nTimeOut=\t55\n"));
    EXPECT_EQ(QDir(prefsFolder()).entryList(QDir::Files | QDir::Hidden), QStringList{"Preferences"});

    {
        ferrovane::testing::FailingSaveFiles<ferrovane::testing::FullDiskFile> failing;
        platform::ScopedSeam<settings::SaveFileFactory> seam(failing);
        app->Prefs_SaveInBackground();
        // Waits inside the block so that the write runs while the failing file is still in place.
        Main::Prefs_WaitForSaves();
    }
    EXPECT_EQ(readBytes(prefsFile()), saved);
    EXPECT_TRUE(errorLog().isEmpty()) << "logged by the event loop's thread, not the writer's";
    // No event loop runs in the test, so the posted failure reaches the log only through this
    // call.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(errorLog(),
              QStringLiteral(
                  "3/7 09:05:02 [Main] SaveSettings (method) - IO Exception: No space left on device\n"));

    // A plain save after background ones writes the latest values.
    app->Prefs_Save();
    EXPECT_TRUE(readBytes(prefsFile()).contains("\nTimeOut=\t66\n"));
}

TEST_F(SettingsSave, FileIsPrivateAndComesBackWhenDeleted)
{
    writeBytes(prefsFile(), "TimeOut=\t5\n");
    QFile::setPermissions(prefsFile(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    app->Prefs_Load();
    app->Prefs_Save();
    // The mask 0x7077 keeps the owner, group and other bits and drops Qt's 0x0700 bits, which
    // describe the current user. The file started as 0x6004 and has to end as 0x6000.
    EXPECT_EQ(QFileInfo(prefsFile()).permissions() & 0x7077,
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    // Takes the folders away along with the file, so the save has to make them again. The value 5
    // now exists in memory only.
    QDir(root.path() + QStringLiteral("/config/Talvenor")).removeRecursively();
    app->Prefs_Save();
    EXPECT_TRUE(readBytes(prefsFile()).contains("\nTimeOut=\t5\n"));
}

TEST_F(SettingsSave, NoSettingsFolderIsANilObjectAndWritesNothing)
{
    // A default FolderItem is nil. The save has to turn that into a log line and return, without
    // letting the failure out to its caller.
    app->Folder_Prefs = FolderItem();
    app->Prefs_Save();
    EXPECT_FALSE(QFileInfo::exists(prefsFile()));
    EXPECT_EQ(errorLog(),
              QStringLiteral("3/7 09:05:02 [Main] SaveSettings (method) - Nil Object Exception\n"));
}
