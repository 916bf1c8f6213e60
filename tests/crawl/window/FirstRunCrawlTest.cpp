// The first launch, run as the program runs it: no settings file, the start-up events, the
// update question answered, and the first crawl typed at once, before the window system reports
// the window active (the question's modal dialog takes the activation, and without a window
// manager it never comes back). The crawl must still run on the loaded settings: the whole site,
// every address filed.
#include <gtest/gtest.h>

#include "CrawlWindowFixture.h"

using namespace ferrovane;
using namespace ferrovane::testing;

namespace {

class FirstRunCrawl : public CrawlWindowTest {
protected:
    FirstRunCrawl()
        : CrawlWindowTest(Settings::AsTheProgramStarts)
    {
        Menu::instance();
        app->AddMenuHandlers();
        server.route("/", route::page("<html><body><a href=\"second.html\">second</a>\n"
                                      "<p>first@example.com</p></body></html>\n"));
        server.route("/second.html", route::page("<html><body><p>second@example.com</p>\n"
                                                 "<p>another@example.org</p></body></html>\n"));
    }

    // The program's start-up: the settings load, then the first crawl window and the question.
    Dlg_Dumper* launch()
    {
        app->Event_Opening();
        app->Event_DocumentCreated();
        return app->WindowPtr.at(int(app->Window_Number));
    }
};

} // namespace

TEST_F(FirstRunCrawl, TheFirstWindowOfTheFirstLaunchCrawlsTheWholeSiteAndFilesItsAddresses)
{
    Dlg_Dumper* w = launch();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(alerts.shown.size(), 1u) << "the first launch asks about update checks";
    ASSERT_FALSE(w->isActiveWindow()) << "typed at once, before the window system reports the window active";
    EXPECT_EQ(app->Prefs_CheckForUpdatesAtLaunch, 0);
    ASSERT_TRUE(app->Folder_Prefs.child(QStringLiteral("Preferences")).exists())
        << "the first-run file is written";

    typeAndReturn(w, server.url());
    ASSERT_TRUE(waitIdle(w));

    EXPECT_EQ(status(w), QStringLiteral("Web site process complete. 2 file(s) processed!"));
    EXPECT_EQ(donePaths(w), QSet<QString>({QStringLiteral("/"), QStringLiteral("/second.html")}));
    EXPECT_EQ(listTexts(w->LB_AddrList()),
              QStringList({"first@example.com", "second@example.com", "another@example.org"}));
    EXPECT_EQ(w->session().settings().Prefs_DepthLevel, 500);
    EXPECT_EQ(w->session().settings().Prefs_LogEmails, 1);
    EXPECT_EQ(w->session().settings().Prefs_Connections, 5);
    EXPECT_EQ(w->session().settings().Prefs_etx_map.lastRow(), 21)
        << "the file-type map that decides which pages are parsed";
}

// A settings file that cannot be read as settings, or that is cut short before its file-type
// map, still gives a program that parses pages: the crawl fetches the whole site, and the next
// save writes the map.
struct DamagedSettings {
    const char* what;
    QByteArray bytes;
    bool setAside; // told and kept aside as unreadable
};

class DamagedSettingsCrawl : public FirstRunCrawl, public ::testing::WithParamInterface<DamagedSettings> {};

TEST_P(DamagedSettingsCrawl, TheCrawlFetchesEveryPageAndTheSaveKeepsTheMap)
{
    server.route("/", route::page("<html><body><a href=\"a.html\">a</a> <a href=\"b.php\">b</a>\n"
                                  "<a href=\"c/\">c</a> <a href=\"second.html\">second</a>\n"
                                  "<p>first@example.com</p></body></html>\n"));
    server.route("/a.html", route::page("<html><body><p>a@example.com</p></body></html>\n"));
    server.route("/b.php",
                 route::page("<html><body><a href=\"a.html\">a</a><p>b@example.com</p></body></html>\n"));
    server.route("/c/", route::page("<html><body><p>c@example.com</p></body></html>\n"));
    app->Prefs_CreateFolders();
    const QString prefs = app->Folder_Prefs.child(QStringLiteral("Preferences")).path();
    QFile file(prefs);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(GetParam().bytes);
    file.close();

    Dlg_Dumper* w = launch();
    ASSERT_NE(w, nullptr);
    const bool told = std::any_of(alerts.shown.begin(), alerts.shown.end(), [](const auto& a) {
        return a.message.startsWith(QStringLiteral("The settings file could not be read: "));
    });
    EXPECT_EQ(told, GetParam().setAside);
    typeAndReturn(w, server.url());
    ASSERT_TRUE(waitIdle(w));
    EXPECT_EQ(status(w), QStringLiteral("Web site process complete. 5 file(s) processed!"));
    EXPECT_EQ(donePaths(w), QSet<QString>({"/", "/a.html", "/b.php", "/c/", "/second.html"}));
    EXPECT_EQ(w->session().settings().Prefs_etx_map.lastRow(), 21);

    app->Prefs_Save();
    QFile saved(prefs);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll().count("\n/Etx_Map_entry=\t"), 21) << "the saved settings hold the map";
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedSettingsCrawl,
    ::testing::Values(
        DamagedSettings{"Latin1ByteInAHistoryLine",
                        "FileVersion=\t1\nTimeOut=\t10\n/URLHistory=\thttp://caf\xe9.example/\n", true},
        DamagedSettings{"CutShortInAKeyLineBeforeTheMap", "FileVersion=\t1\nTimeOut=\t10\nUserAg", false},
        DamagedSettings{"BinaryFile", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe", 18), true}),
    [](const auto& info) { return std::string(info.param.what); });
