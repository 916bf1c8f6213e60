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
    ASSERT_TRUE(app->Folder_Prefs.child(QStringLiteral("Preferences")).exists()) << "the first-run file is written";

    typeAndReturn(w, server.url());
    ASSERT_TRUE(waitIdle(w));

    EXPECT_EQ(status(w), QStringLiteral("Web site process complete. 2 file(s) processed!"));
    EXPECT_EQ(donePaths(w), QSet<QString>({QStringLiteral("/"), QStringLiteral("/second.html")}));
    EXPECT_EQ(listTexts(w->LB_AddrList()),
              QStringList({"first@example.com", "second@example.com", "another@example.org"}));
    EXPECT_EQ(w->session().Prefs_DepthLevel, 500);
    EXPECT_EQ(w->session().Prefs_LogEmails, 1);
    EXPECT_EQ(w->session().Prefs_Connections, 5);
    EXPECT_EQ(w->session().Prefs_etx_map.lastRow(), 21) << "the file-type map that decides which pages are parsed";
}
