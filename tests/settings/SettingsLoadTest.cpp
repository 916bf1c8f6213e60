/*
 * Runs Prefs_Load on files that the tests write and checks the settings, tables, error log and
 * alerts that result. Without a file the load writes the defaults and reads them back; with one,
 * values pass through the rules of their key; a file that cannot be read is set aside and the
 * defaults apply. A new Main has to go through prepare before it loads, because that gives it the
 * settings folder. The rating variables stand outside Main and are shared by its objects, so they
 * carry over unless reset.
 */
#include <optional>

#include <QFileInfo>
#include <gtest/gtest.h>

#include "FirstRunFile.h"
#include "SettingsFixture.h"
#include "settings/SettingsFile.h"

using namespace ferrovane;
using ferrovane::testing::SettingsFixture;

namespace {

using SettingsLoad = SettingsFixture;

// A setting of Main by property name, or a rating variable as "moReview.Name".
QVariant valueOf(const Main& m, const char* name)
{
    const QString n = QString::fromLatin1(name);
    if (n == u"moReview.LaunchCount")
        return moReview::LaunchCount;
    if (n == u"moReview.Reviewed")
        return moReview::Reviewed;
    if (n == u"moReview.Review_Title")
        return moReview::Review_Title;
    if (n == u"moReview.Review_Text")
        return moReview::Review_Text;
    // An unknown name gives an invalid QVariant, so a misspelt property in a case table does not
    // pass for a value.
    const SettingDef* def = findSetting(name);
    if (!def)
        return {};
    // The definition holds one of several kinds of member pointer; visit picks the one in use, so
    // the result carries the property's own type.
    return std::visit([&](auto member) { return QVariant::fromValue(m.*member); }, def->member);
}

QString base64(const char* utf8)
{
    return QString::fromLatin1(QByteArray(utf8).toBase64());
}

} // namespace

TEST_F(SettingsLoad, FirstRunWritesTheFileOfDefaultsAndReadsItBack)
{
    app->Prefs_Load();
    // Checked before anything else is loaded or saved, so these are the bytes of the first run
    // itself.
    EXPECT_EQ(readBytes(prefsFile()), ferrovane::testing::firstRunFile(root.path()));
    EXPECT_EQ(QFileInfo(prefsFile()).permissions() & 0x7077,
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    // Every setting holds its default, and the factory map came back from the file.
    Main expected;
    // prepare numbers the icons from 600 in steps of ten, and the factory rows end in such
    // numbers: 610 for HTML, 620 for plain text, 670 for rich text.
    prepare(expected);
    expected.Prefs_SetDefaults();
    expected.Map_Init();
    // Comparing the composed text covers the stored keys in one step. The rating variables are the
    // same for both objects, so a difference in them could not show here.
    EXPECT_EQ(settings::composeSettings(*app, settings::Layout::Saved),
              settings::composeSettings(expected, settings::Layout::Saved));
    EXPECT_EQ(app->etx_map, expected.etx_map);
    // Rows count from 1, so the last row is also the number of rows, and 0 stands for an empty
    // table.
    EXPECT_EQ(app->etx_map.lastRow(), 21);
    EXPECT_EQ(app->Url_History.upperBound(), 0);
    EXPECT_EQ(app->Prefs_URL_Skip.lastRow(), 0);
    EXPECT_EQ(app->Prefs_URL_List.lastRow(), 0);
    EXPECT_TRUE(errorLog().isEmpty());

    // The next launch, which finds that file, starts with the same values in every key.
    Main next;
    // A fresh object holds none of the loaded values, so what it has after the load comes from the
    // file or from the defaults.
    prepare(next);
    next.Prefs_Load();
    EXPECT_EQ(settings::composeSettings(next, settings::Layout::Saved),
              settings::composeSettings(*app, settings::Layout::Saved));
    EXPECT_EQ(next.etx_map, app->etx_map);
}

TEST_F(SettingsLoad, FirstRunThatCannotWriteKeepsDefaultsAndFactoryMap)
{
    // The writes fail with a full disk, so the first run cannot leave its file and has nothing to
    // read back.
    ferrovane::testing::FailingSaveFiles<ferrovane::testing::FullDiskFile> failing;
    platform::ScopedSeam<settings::SaveFileFactory> seam(failing);
    app->Prefs_Load();
    EXPECT_FALSE(QFileInfo::exists(prefsFile()));
    // Hidden files are included so that a leftover temporary file with a leading dot would be
    // found as well.
    EXPECT_EQ(QDir(prefsFolder()).entryList(QDir::Files | QDir::Hidden).size(), 0)
        << "no temporary file left";
    // The factory map is in memory although it never came back from a file, so the program can
    // work on without one.
    EXPECT_EQ(app->etx_map.lastRow(), 21);
    EXPECT_EQ(app->Prefs_DephLevel, 500);
    EXPECT_EQ(errorLog(),
              QStringLiteral(
                  "3/7 09:05:02 [Main] LoadSettings (method) - IO Exception: No space left on device\n"));
}

TEST_F(SettingsLoad, ValueRulesPerKey)
{
    // In line a bar stands for a TAB; property is a name that valueOf understands.
    struct Case {
        const char* line;
        const char* property;
        QVariant expected;
    };
    // Split before the "e", which is a hex digit and would otherwise be read as part of \x9f.
    const QString title = base64("Gr\xc3\xbc\xc3\x9f"
                                 "e\nzwei");
    // A bandwidth of 1 becomes the default 250, and so does 1.5, as the fraction is dropped first;
    // 2 stays, and an empty value is 0. FileVersion stays 1 whatever the file says. Reviewed is
    // true only for 1, while Export_EncloseEmail is true for any number but zero, 0.5 included, so
    // it is not cut to an integer first. A text ends at the next TAB but keeps its spaces. The
    // password is turned by 13 letters: Nop-123 gives Abc-123.
    const Case cases[] = {
        {"Bandwidth=|1", "Prefs_Bandwidth", qint64(250)},
        {"Bandwidth=|1.5", "Prefs_Bandwidth", qint64(250)},
        {"Bandwidth=|2", "Prefs_Bandwidth", qint64(2)},
        {"Bandwidth=|", "Prefs_Bandwidth", qint64(0)},
        {"Bandwidth=", "Prefs_Bandwidth", qint64(0)},
        {"bandwidth=|1", "Prefs_Bandwidth", qint64(250)},
        {"FileVersion=|7", "Prefs_FileVersion", qint64(1)},
        {"Reviewed=|1", "moReview.Reviewed", true},
        {"Reviewed=|True", "moReview.Reviewed", false},
        {"Reviewed=|-1", "moReview.Reviewed", false},
        {"Export_EncloseEmail=|-1", "Exportation_EncloseEmail", true},
        {"Export_EncloseEmail=|2", "Exportation_EncloseEmail", true},
        {"Export_EncloseEmail=|0.5", "Exportation_EncloseEmail", true},
        {"Export_EncloseEmail=|0", "Exportation_EncloseEmail", false},
        {"Export_EncloseEmail=|", "Exportation_EncloseEmail", false},
        {"Export_EncloseEmail=|abc", "Exportation_EncloseEmail", false},
        {"Export_IncludeColumnHeaders=|0", "Exportation_Headers", false},
        {"TimeOut=|12.9", "Prefs_TimeOut", qint64(12)},
        {"TimeOut=|-3.5", "Prefs_TimeOut", qint64(-3)},
        {"TimeOut=|abc", "Prefs_TimeOut", qint64(0)},
        {"TimeOut=|  42x", "Prefs_TimeOut", qint64(42)},
        {"TimeOut=|&h1F", "Prefs_TimeOut", qint64(31)},
        {"TimeOut=|99999999999999999999", "Prefs_TimeOut", std::numeric_limits<qint64>::max()},
        {"TIMEOUT=|12", "Prefs_TimeOut", qint64(12)},
        {"Connections=|0", "Prefs_Connections", qint64(0)},
        {"WindowLeft=|-20", "Prefs_Window_Left", qint64(-20)},
        {"LaunchCount=|41", "moReview.LaunchCount", qint64(41)},
        {"UserAgent=|A|B", "Prefs_UserAgent", QStringLiteral("A")},
        {"UserAgent=|  spaced  ", "Prefs_UserAgent", QStringLiteral("  spaced  ")},
        {"UserAgent=", "Prefs_UserAgent", QString()},
        {"Download_Path=|/data/saved", "Prefs_Download_Path", QStringLiteral("/data/saved")},
        {"Review_Title=|@@not base64@@", "moReview.Review_Title", QString()},
        {"ProxyPassword=|Nop-123", "Prefs_ProxyPassword", QStringLiteral("Abc-123")},
    };
    for (const Case& c : cases) {
        // The rating variables outlive each Main, so without this the value of one case could
        // satisfy the next.
        resetReview();
        Main m;
        // Each case gets a new object and a file of a single line, so no earlier line can
        // influence the result.
        prepare(m);
        writeBytes(prefsFile(), QByteArray(c.line).replace('|', '\t') + '\n');
        m.Prefs_Load();
        EXPECT_EQ(valueOf(m, c.property), c.expected) << c.line;
    }

    // A Base64 text with a line break and letters beyond ASCII, and a file edited with CR LF ends.
    writeBytes(prefsFile(), ("Review_Title=\t" + title + "\r\nTimeOut=\t12\r\nUserAgent=\tX\r\n").toUtf8());
    app->Prefs_Load();
    EXPECT_EQ(moReview::Review_Title, QStringLiteral("Grüße\nzwei"));
    EXPECT_EQ(app->Prefs_TimeOut, 12);
    // If the CR of the line end were kept, this value would be "X" with a CR behind it.
    EXPECT_EQ(app->Prefs_UserAgent, QStringLiteral("X"));
    EXPECT_TRUE(errorLog().isEmpty());
}

TEST_F(SettingsLoad, EmptyFileGivesDefaultsAndKeepsUnsetKeysAndUnstoredSettings)
{
    // These values differ from the defaults, so the checks below can tell a setting that was reset
    // from one that was left alone.
    app->Prefs_DephLevel = 3;
    app->Prefs_Window_Left = 77;
    app->Prefs_ListWindow_ListColumnWidths = QStringLiteral("10,20");
    app->Prefs_UserID = QStringLiteral("user");
    app->Prefs_HistoryMaximun = 3;
    app->Prefs_Relink = 1;
    app->Prefs_URL_Skip.redim(2, 3);
    moReview::LaunchCount = 5;
    // The file exists with no bytes in it, so this is not a first run and no file of defaults is
    // called for.
    writeBytes(prefsFile(), {});
    app->Prefs_Load();
    // The default 500 replaces the 3 set above, although the file does not name the key.
    EXPECT_EQ(app->Prefs_DephLevel, 500);
    EXPECT_EQ(app->Prefs_UserAgent, QStringLiteral("Mozilla/3.0 (Macintosh; I; PPC)"));
    EXPECT_EQ(app->Prefs_Download_Path, root.path() + QStringLiteral("/Downloads"));
    EXPECT_TRUE(app->Exportation_Headers);
    EXPECT_EQ(app->Prefs_HistoryMaximun, 25);
    EXPECT_EQ(app->Prefs_Relink, 0);
    // The rows go but the columns stay: the 2 by 3 table ends up with no rows and three columns.
    EXPECT_EQ(app->Prefs_URL_Skip.lastRow(), 0);
    EXPECT_EQ(app->Prefs_URL_Skip.lastColumn(), 3);
    // A file without map rows gets the factory map: without one no page would be parsed, and
    // every save would write the file without a map again.
    Main factory;
    prepare(factory);
    factory.Map_Init();
    EXPECT_EQ(app->etx_map, factory.etx_map);
    // Keys without a default, and settings that are never stored, keep what they held.
    EXPECT_EQ(app->Prefs_Window_Left, 77);
    EXPECT_EQ(app->Prefs_ListWindow_ListColumnWidths, QStringLiteral("10,20"));
    EXPECT_EQ(moReview::LaunchCount, 5);
    EXPECT_EQ(app->Prefs_UserID, QStringLiteral("user"));
}

TEST_F(SettingsLoad, UnknownKeysBlankLinesAndRepeatsAreHandledByKey)
{
    // The lines without an equals sign, the blank ones and the unknown keys must have no effect.
    // The last two name the same key in different case, so 4 replaces 3.
    writeBytes(prefsFile(), lines({"Bogus=|1", "", "   ", "TimeOut", "/Bogus=|x|y", "ProxyPassword",
                                   "Deph_Level=|7", "TimeOut=|3", "timeout=|4"}));
    app->Prefs_Load();
    Main plain;
    prepare(plain);
    // Overwrites the same file, which is fine because app has finished loading. It holds just the
    // lines that should have counted.
    writeBytes(prefsFile(), lines({"Deph_Level=|7", "TimeOut=|4"}));
    plain.Prefs_Load();
    EXPECT_EQ(app->Prefs_TimeOut, 4) << "a later line of the same key wins";
    // Equal text in all the stored keys shows that the ignored lines changed nothing elsewhere
    // either.
    EXPECT_EQ(settings::composeSettings(*app, settings::Layout::Saved),
              settings::composeSettings(plain, settings::Layout::Saved));
}

TEST_F(SettingsLoad, RowsOfTheFourTables)
{
    // For the tables that hold several columns, a full row is followed by a short one, so both the
    // reading of cells and the filling of missing ones are covered.
    QByteArray file = lines({
        "/Etx_Map_entry=|Desc|text/x|.x|k|T|C|1|0|615.7",
        "/etx_map_entry=|Short",
        "/URLSkip=|2|logout|1",
        "/URLSkip=|2|logout",
        "/URLList=|http://a.example/|Shops|1",
        "/URLList=|http://b.example/",
    });
    // Thirty entries are five more than the history takes.
    for (int i = 1; i <= 30; ++i)
        file += QByteArray("/URLHistory=\thttp://h") + QByteArray::number(i) + ".example/\n";
    writeBytes(prefsFile(), file);
    app->Prefs_Load();

    ASSERT_EQ(app->etx_map.lastRow(), 2);
    ASSERT_EQ(app->etx_map.lastColumn(), 9);
    const QStringList first = {"Desc", "text/x", ".x", "k", "T", "C", "1", "0", "615"};
    // Table columns count from 1 and the list from 0. The last cell goes through an integer, which
    // is why 615.7 comes back as 615.
    for (int c = 1; c <= 9; ++c)
        EXPECT_EQ(app->etx_map.at(1, c), first[c - 1]) << c;
    EXPECT_EQ(app->etx_map.at(2, 1), QStringLiteral("Short"));
    EXPECT_EQ(app->etx_map.at(2, 8), QString());
    // The ninth column is a number kept as text, so a missing cell reads "0" where the other
    // columns are empty.
    EXPECT_EQ(app->etx_map.at(2, 9), QStringLiteral("0"));

    ASSERT_EQ(app->Url_History.upperBound(), 25) << "at most 25 history entries load";
    EXPECT_EQ(app->Url_History.at(1), QStringLiteral("http://h1.example/"));
    // The first 25 lines of the file are the ones kept; those from h26 on are dropped.
    EXPECT_EQ(app->Url_History.at(25), QStringLiteral("http://h25.example/"));

    ASSERT_EQ(app->Prefs_URL_Skip.lastRow(), 2);
    EXPECT_EQ(app->Prefs_URL_Skip.at(1, 3), QStringLiteral("1"));
    EXPECT_EQ(app->Prefs_URL_Skip.at(2, 2), QStringLiteral("logout"));
    EXPECT_EQ(app->Prefs_URL_Skip.at(2, 3), QString())
        << "a short row fills the missing cells with empty text";

    ASSERT_EQ(app->Prefs_URL_List.lastRow(), 2);
    // The table has five columns although the longest row in the file fills only three.
    ASSERT_EQ(app->Prefs_URL_List.lastColumn(), 5);
    EXPECT_EQ(app->Prefs_URL_List.at(1, 1), QStringLiteral("http://a.example/"));
    EXPECT_EQ(app->Prefs_URL_List.at(1, 2), QStringLiteral("Shops"));
    EXPECT_EQ(app->Prefs_URL_List.at(1, 3), QStringLiteral("1"));
    EXPECT_EQ(app->Prefs_URL_List.at(2, 2), QString());
}

TEST_F(SettingsLoad, ProxyPasswordComesFromTheStoreUnlessTheFileHoldsAnOldOne)
{
    // The file below has an empty password, which makes the load take this one.
    credentials.item = QStringLiteral("from store");
    writeBytes(prefsFile(), lines({"ProxyPassword=|"}));
    app->Prefs_Load();
    EXPECT_EQ(app->Prefs_ProxyPassword, QStringLiteral("from store"));

    // An older version's rotated password is decoded, moved to the store and taken out of the file.
    Main old;
    prepare(old);
    // Each letter moves 13 places: f to s, r to e, p to c, e to r, g to t, so frperg reads secret.
    writeBytes(prefsFile(), lines({"ProxyPassword=|frperg", "TimeOut=|33"}));
    old.Prefs_Load();
    EXPECT_EQ(old.Prefs_ProxyPassword, QStringLiteral("secret"));
    EXPECT_EQ(credentials.item, QStringLiteral("secret"));
    // The load itself has rewritten the file, since nothing was saved in between. The second key
    // shows that the other settings survive this.
    const QByteArray file = readBytes(prefsFile());
    // The line feeds on both sides pin the whole line, so a value left behind the TAB would fail.
    EXPECT_TRUE(file.contains("\nProxyPassword=\t\n"));
    EXPECT_FALSE(file.contains("frperg"));
    EXPECT_TRUE(file.contains("\nTimeOut=\t33\n"));
}

TEST_F(SettingsLoad, NoSettingsFolderIsANilObjectBeforeAnyDefault)
{
    // An empty folder item stands for a settings folder that was never set.
    app->Folder_Prefs = FolderItem();
    app->Prefs_Load();
    // A value of 0 and not 500 shows that the load ended before it set defaults; the empty map
    // shows the same.
    EXPECT_EQ(app->Prefs_DephLevel, 0);
    EXPECT_EQ(app->etx_map.lastRow(), 0);
    EXPECT_EQ(errorLog(),
              QStringLiteral("3/7 09:05:02 [Main] LoadSettings (method) - Nil Object Exception\n"));
}

// A file that cannot be read as settings: one log line with the reason, the file kept beside the
// new one with its bytes, one plain alert, and the defaults, which the next save writes to a new
// file. The unreadable case uses a reader seam, since the tests run as root and root reads a file
// of mode 000; an empty file is no failure.
TEST_F(SettingsLoad, AnUnreadableFileIsToldKeptAsideAndNotOverwritten)
{
    // The length is given because the bytes contain zeros, at which a plain C string would end.
    const QByteArray junk = QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe", 18);
    const QByteArray settings = lines({"TimeOut=|33"});
    struct Case {
        const char* what;
        bool folder;        // a folder stands where the file should be
        QByteArray bytes;   // else the file's bytes
        bool unreadable;    // the reader fails as for a user who may not read the file
        const char* reason; // empty: no failure
    };
    const Case cases[] = {
        {"unreadable", false, settings, true, "Permission denied"},
        {"a folder", true, {}, false, "directory"},
        {"binary junk", false, junk, false, "it holds binary data, not settings"},
        {"not UTF-8", false, "TimeOut=\t3\xe9\n", false, "it holds binary data, not settings"},
        {"empty", false, {}, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one folder, one log and one list of alerts, so what the last case left
        // has to go before the next begins.
        QDir(prefsFolder()).removeRecursively();
        QFile::remove(logFolder() + QStringLiteral("/Error Log 2026-03-07.log"));
        fileio::makePrivateFolder(prefsFolder());
        alerts.shown.clear();
        if (c.folder) {
            // A folder takes the name of the settings file, and the file inside it later shows
            // that it was moved with its contents.
            QDir().mkpath(prefsFile());
            writeBytes(prefsFile() + QStringLiteral("/inside"), "kept");
        } else {
            writeBytes(prefsFile(), c.bytes);
        }
        ferrovane::testing::UnreadableSettings unreadable;
        // Optional, so that the failing reader is in place for one case only and can be taken out
        // before the save. It is declared after the reader it refers to and so is destroyed first.
        std::optional<platform::ScopedSeam<settings::SettingsReader>> seam;
        if (c.unreadable)
            seam.emplace(unreadable);
        Main m;
        prepare(m);
        m.Prefs_Load();
        // The unreadable file holds 33, so 10 proves that none of it was used.
        EXPECT_EQ(m.Prefs_TimeOut, 10) << "the defaults";
        Main firstRun;
        prepare(firstRun);
        firstRun.Map_Init();
        EXPECT_EQ(m.etx_map, firstRun.etx_map) << "the factory map, as on a first run";
        EXPECT_EQ(m.Url_History.upperBound(), 0);
        EXPECT_EQ(m.Prefs_URL_List.lastRow(), 0);
        EXPECT_EQ(m.Prefs_URL_Skip.lastRow(), 0);
        const QString aside = prefsFolder() + QStringLiteral("/Preferences.unreadable");
        // An empty reason marks the case without failure: an empty file gives defaults with no log
        // line, no alert and nothing set aside.
        if (!*c.reason) {
            EXPECT_TRUE(errorLog().isEmpty());
            EXPECT_TRUE(alerts.shown.empty());
            EXPECT_FALSE(QFileInfo::exists(aside));
            continue;
        }
        const QString log = errorLog();
        // Log entries end in a line feed, so one line feed means that the failure was logged once.
        EXPECT_EQ(log.count(u'\n'), 1) << qPrintable(log);
        EXPECT_TRUE(
            log.startsWith(QStringLiteral("3/7 09:05:02 [Main] LoadSettings (method) - IO Exception: ")))
            << qPrintable(log);
        EXPECT_TRUE(log.contains(QString::fromLatin1(c.reason))) << qPrintable(log);
        EXPECT_TRUE(log.contains(QStringLiteral("kept as Preferences.unreadable"))) << qPrintable(log);
        if (c.folder) {
            EXPECT_EQ(readBytes(aside + QStringLiteral("/inside")), "kept");
        } else {
            EXPECT_EQ(readBytes(aside), c.bytes) << "the copy holds the old bytes";
        }
        // The old file was moved and not copied, and the load writes no new one in its place,
        // unlike a first run.
        EXPECT_FALSE(QFileInfo::exists(prefsFile()));
        ASSERT_EQ(alerts.shown.size(), 1u);
        EXPECT_EQ(alerts.shown[0].icon, platform::AlertIcon::Stop);
        EXPECT_TRUE(
            alerts.shown[0].message.startsWith(QStringLiteral("The settings file could not be read: ")));
        EXPECT_TRUE(alerts.shown[0].message.contains(QString::fromLatin1(c.reason)));
        EXPECT_TRUE(alerts.shown[0].explanation.contains(QStringLiteral("\"Preferences.unreadable\"")));

        // The next save writes a new file; the one kept aside stays as it was.
        seam.reset();
        // A value other than the default 10, so the file is known to hold what this run saved.
        m.Prefs_TimeOut = 44;
        m.Prefs_Save();
        EXPECT_TRUE(readBytes(prefsFile()).contains("\nTimeOut=\t44\n"));
        // One match for each factory row; the leading line feed ties the match to the start of a
        // line.
        EXPECT_EQ(readBytes(prefsFile()).count("\n/Etx_Map_entry=\t"), 21) << "the save writes the map";
        // In the folder case there are no bytes to read under that name.
        if (!c.folder) {
            EXPECT_EQ(readBytes(aside), c.bytes);
        }
    }
}

TEST_F(SettingsLoad, AFileThatCannotBeSetAsideIsNeverOverwritten)
{
    // The zero bytes make the load refuse the file, and the explicit length of 7 keeps them.
    const QByteArray junk("\0\0junk\0", 7);
    writeBytes(prefsFile(), junk);
    // Every name the file could be kept under is taken.
    for (int i = 1; i <= 100; ++i)
        writeBytes(prefsFolder() + QStringLiteral("/Preferences.unreadable")
                       + (i == 1 ? QString() : u'.' + QString::number(i)),
                   "other");
    // The loop took Preferences.unreadable and then the names from Preferences.unreadable.2 to
    // Preferences.unreadable.100, so the load runs out of names and has to leave the file where it
    // is.
    app->Prefs_Load();
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_EQ(alerts.shown[0].explanation,
              QStringLiteral(
                  "Ferrovane starts with its default settings. The old file could not be set aside, so the "
                  "settings of this run are not saved."));
    EXPECT_EQ(errorLog().count(u'\n'), 1);
    app->Prefs_TimeOut = 44;
    // Unlike after a file that was set aside, this save must write nothing, because the old file
    // still stands under the settings name and would be lost.
    app->Prefs_Save();
    EXPECT_EQ(readBytes(prefsFile()), junk);
}

TEST_F(SettingsLoad, MapInitReplacesTheMapWithTheFactoryRows)
{
    // Puts a row of its own into the map first, so that the check for 21 rows fails if Map_Init
    // only added to what was there.
    app->Map_SetEntry("Own", "x/y", ".own", "own", "", "", "1", "1", 1);
    app->Map_Init();
    ASSERT_EQ(app->etx_map.lastRow(), 21);
    EXPECT_EQ(app->etx_map.lastColumn(), 9);
    EXPECT_EQ(app->etx_map.at(1, 3), QStringLiteral(".htm"));
    EXPECT_EQ(app->etx_map.at(21, 3), QStringLiteral(".csv"));
    app->Map_SetEntry("Own", "x/y", ".own", "own", "", "", "1", "1", -5);
    ASSERT_EQ(app->etx_map.lastRow(), 22);
    // The new entry goes behind the last factory row, which keeps its place.
    EXPECT_EQ(app->etx_map.at(21, 3), QStringLiteral(".csv"));
    // The number is stored as text and a negative one is taken as it is.
    EXPECT_EQ(app->etx_map.at(22, 9), QStringLiteral("-5"));
}
