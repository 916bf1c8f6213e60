// The result lists after whole crawls of the local test server: page switching and the Export
// button, the export file, Reset, the URL history of the start box, and the crawl of a stored
// URL list.
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTimer>
#include <gtest/gtest.h>

#include "CrawlWindowFixture.h"
#include "windows/export/Dlg_Export.h"
#include "windows/export/ListExport.h"

using namespace ferrovane;
using namespace ferrovane::testing;

namespace {

// Builds a whole page around a title and a body. The title is also what the rows filed from the
// page carry as their page title.
QByteArray html(const QByteArray& title, const QByteArray& body)
{
    return "<html><head><title>" + title + "</title></head><body>\n" + body + "</body></html>\n";
}

// Gives each test a two-page site whose full crawl has a known result: ann and bob are valid,
// bad@example is bad, and the second ann on /more.html is a duplicate, which makes counts of 2, 1
// and 1. Tests that need other pages add routes before they crawl them. Exports go through a
// scripted file chooser that answers with exportPath.
class ResultsCrawl : public CrawlWindowTest {
protected:
    ResultsCrawl()
        : chooserSeam(chooser)
    {
        server.route("/", route::page(html("Home", "<a href=\"more.html\">more</a>\n<p>ann@example.com</p>\n"
                                                   "<p>bad@example</p>\n")));
        server.route("/more.html",
                     route::page(html("More", "<p>bob@example.com</p>\n<p>ann@example.com</p>\n")));
        chooser.answer = exportPath;
    }
    // Objects handed to deleteLater are destroyed here, while the chooser, its seam and the base
    // fixture still exist, because the destructor body runs before the members are destroyed.
    ~ResultsCrawl() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // Uses EXPECT_TRUE because the ASSERT macros return without a value and do not compile in a
    // function that returns one. The window is therefore returned even when the crawl did not
    // finish in time.
    Dlg_Dumper* crawled()
    {
        Dlg_Dumper* w = open();
        typeAndReturn(w, server.url());
        EXPECT_TRUE(waitIdle(w));
        return w;
    }
    // A file that cannot be opened reads as empty. A check that some text is absent then passes as
    // well, so it needs a check for present text beside it.
    QByteArray exported() const
    {
        QFile f(exportPath);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static bool exportEnabled(Dlg_Dumper* w) { return w->ToolbarMain()->ExportButton->isEnabled(); }
    // Export, with the valid list chosen in the export window and OK pressed.
    static void exportValidList(Dlg_Dumper* w)
    {
        // Queued before the button is triggered, since the clicks have to happen while the export
        // window is open. They run from the event loop, and the window must be visible by then.
        QTimer::singleShot(0, [] {
            // The word class is needed: the function Dlg_Export hides the type of the same name.
            class Dlg_Export* d = Dlg_Export();
            ASSERT_TRUE(d->isVisible());
            d->RB_Valid()->click();
            d->PB_Ok()->click();
        });
        w->ToolbarMain()->ExportButton->trigger();
    }

    // The seam refers to the chooser, so the chooser is declared first; members are destroyed in
    // reverse order and the seam goes before the object it refers to.
    exporting::ScriptedSaveFileChooser chooser;
    platform::ScopedSeam<exporting::SaveFileChooser> chooserSeam;
    const QString exportPath = root.path() + QStringLiteral("/export.txt");
};

} // namespace

// The bad list is clicked first because the valid list is already on view, so each of the three
// clicks has to change the page. The valid list comes last and stays on view for the selection
// checks after the loop.
TEST_F(ResultsCrawl, TheRadioButtonsShowEachListAndExportFollowsThePageShown)
{
    Dlg_Dumper* w = crawled();
    EXPECT_EQ(listTexts(w->LB_AddrList()).size(), 2);
    EXPECT_EQ(header(w->LB_AddrList(), 0), QStringLiteral("E-mail Address"));
    EXPECT_EQ(header(w->LB_AddrList_Dup(), 1), QStringLiteral("URL"));
    const struct {
        QRadioButton* button;
        int page;
        bool exportOn;
    } cases[] = {
        {w->RB_Bad(), 1, true},
        {w->RB_Dup(), 2, true},
        {w->RB_Valid(), 0, true},
    };
    for (const auto& c : cases) {
        c.button->click();
        EXPECT_EQ(w->PagePanel1()->currentIndex(), c.page) << c.button->objectName().toStdString();
        EXPECT_EQ(exportEnabled(w), c.exportOn) << c.button->objectName().toStdString();
    }
    // The list on view decides, whichever list reports a selection change.
    w->LB_AddrList_Bad()->clearSelection();
    selectRow(w->LB_AddrList_Bad(), 0);
    EXPECT_TRUE(exportEnabled(w));
    // Clearing the selection in the list on view leaves Export on as well: its rows count, not its
    // selection.
    w->LB_AddrList()->clearSelection();
    EXPECT_TRUE(exportEnabled(w));
}

// The last address of the crawl is filed as a duplicate, in a list not on view: Export is there
// as the crawl ends, with no click, because the valid list on view has rows. An empty list on
// view turns it off, and the first row filed into it turns it on at once.
TEST_F(ResultsCrawl, ExportIsThereAsTheCrawlEndsWhileTheListOnViewHasRows)
{
    Dlg_Dumper* w = open();
    EXPECT_FALSE(exportEnabled(w));
    typeAndReturn(w, server.url());
    ASSERT_TRUE(waitIdle(w));
    EXPECT_EQ(w->PagePanel1()->currentIndex(), 0);
    EXPECT_TRUE(exportEnabled(w));

    // The answer must be in place before the trigger, because Reset asks before it empties the
    // lists.
    alerts.answers = {platform::AlertAnswer::Action};
    w->ToolbarMain()->ResetButton->trigger();
    EXPECT_FALSE(exportEnabled(w));
    // The row goes straight into the model, with no crawl, click or selection, so the button has
    // to follow the change of the model itself.
    rowsOf(w->LB_AddrList()).append({QStringLiteral("new@example.com"), server.url(), QString()});
    EXPECT_TRUE(exportEnabled(w)) << "a filed row, before any selection";
}

// Compares one background pixel of row 0 before and after the row is selected, in two of the
// lists.
TEST_F(ResultsCrawl, RowsArePaintedInTheListsColours)
{
    Dlg_Dumper* w = crawled();
    const struct {
        QTableView* list;
        QRadioButton* button;
        QRgb unselected;
        QRgb selected;
    } cases[] = {
        {w->LB_AddrList(), w->RB_Valid(), 0xF5F5F5, 0x2E8AF7},
        {w->LB_AddrList_Dup(), w->RB_Dup(), 0xEDF3FE, 0x3D80DF},
    };
    for (const auto& c : cases) {
        // The list has to be on the page shown before its viewport is grabbed.
        c.button->click();
        c.list->clearSelection();
        const QImage unselected = c.list->viewport()->grab().toImage();
        selectRow(c.list, 0);
        const QImage selected = c.list->viewport()->grab().toImage();
        // A point 40 pixels into the second column and 2 pixels below the top edge, close enough
        // to the edge to meet the background and not the text.
        const QPoint inRow0(c.list->columnWidth(0) + 40, 2);
        // rgb() carries the alpha in its top byte, so an opaque pixel reads 0xFFF5F5F5; the mask
        // leaves 0xF5F5F5 to compare.
        EXPECT_EQ(unselected.pixelColor(inRow0).rgb() & 0xFFFFFF, c.unselected)
            << c.list->objectName().toStdString();
        EXPECT_EQ(selected.pixelColor(inRow0).rgb() & 0xFFFFFF, c.selected)
            << c.list->objectName().toStdString();
    }
}

// Exports the valid list through the real export window, with only the file chooser scripted. An
// empty alert list at the end shows that the export reported no problem.
TEST_F(ResultsCrawl, ExportWritesTheFoundAddressesToTheChosenFile)
{
    Dlg_Dumper* w = crawled();
    ASSERT_TRUE(exportEnabled(w));
    exportValidList(w);
    EXPECT_EQ(chooser.calls, 1);
    EXPECT_EQ(chooser.askedName, QStringLiteral("Results.txt"));
    const QByteArray bytes = exported();
    EXPECT_TRUE(bytes.contains("ann@example.com")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("bob@example.com")) << bytes.toStdString();
    EXPECT_FALSE(bytes.contains("bad@example\n")) << "the bad address is in another list";
    EXPECT_EQ(app->ParentWindow, w);
    EXPECT_TRUE(alerts.shown.empty());
}

// The page address filed with an address, the referer of the links found on the page and the
// exported URL field are the page's whole URL, usable as a link.
TEST_F(ResultsCrawl, AnAddressIsFiledAndExportedWithThePagesWholeUrl)
{
    server.route("/a/b.html",
                 route::page(html("Bee", "<p>carl@example.com</p>\n<a href=\"c.html\">c</a>\n")));
    server.route("/a/c.html", route::page(html("Sea", "<p>dora@example.com</p>\n")));
    const QString page = server.url(QStringLiteral("/a/b.html"));
    ASSERT_TRUE(page.startsWith(u"http://127.0.0.1:"));
    Dlg_Dumper* w = open();
    typeAndReturn(w, page);
    ASSERT_TRUE(waitIdle(w));
    ASSERT_EQ(w->LB_AddrList()->model()->rowCount(), 2);
    EXPECT_EQ(cell(w->LB_AddrList(), 0, 1), page);
    EXPECT_EQ(cell(w->LB_AddrList(), 1, 1), server.url(QStringLiteral("/a/c.html")));
    // The start row has no page that links to it and names its own URL as referer; the second row,
    // /a/c.html, names the page its link was found on. Hence the same URL twice.
    EXPECT_EQ(column(w, QueueRow::Referer), QStringList({page, page}));

    // The first two fields, address and page URL, are on and the third is off, which leaves the
    // URL as the last field of its line.
    app->Prefs_ExportFields = QStringLiteral("1;1;0");
    selectRow(w->LB_AddrList(), 0);
    exportValidList(w);
    const QString bytes = QString::fromUtf8(exported());
    EXPECT_TRUE(bytes.contains(QStringLiteral("carl@example.com"))) << bytes.toStdString();
    // The line end right after the URL shows that nothing is added to it. Either kind of line end
    // is accepted.
    EXPECT_TRUE(bytes.contains(page + u'\n') || bytes.contains(page + u'\r')) << bytes.toStdString();
}

// The rows filed from one page, in whichever list, hold one copy of its URL and of its title.
TEST_F(ResultsCrawl, TheRowsOfAPageShareItsUrlAndTitle)
{
    // The four lines put rows into all three lists: cleo and dan are valid, the second cleo is a
    // duplicate and worse@example is bad.
    server.route("/one.html", route::page(html("One", "<p>cleo@example.com</p>\n<p>dan@example.com</p>\n"
                                                      "<p>cleo@example.com</p>\n<p>worse@example</p>\n")));
    Dlg_Dumper* w = open();
    typeAndReturn(w, server.url(QStringLiteral("/one.html")));
    ASSERT_TRUE(waitIdle(w));
    const AddressListModel& valid = rowsOf(w->LB_AddrList());
    ASSERT_EQ(listTexts(w->LB_AddrList()),
              QStringList({QStringLiteral("cleo@example.com"), QStringLiteral("dan@example.com")}));
    ASSERT_EQ(rowsOf(w->LB_AddrList_Dup()).rowCount(), 1);
    ASSERT_EQ(rowsOf(w->LB_AddrList_Bad()).rowCount(), 1);
    // The texts are checked before the pointers below, since empty strings could share their data
    // without anything having been filed.
    EXPECT_EQ(valid.row(0).pageUrl, server.url(QStringLiteral("/one.html")));
    EXPECT_EQ(valid.row(0).pageTitle, QStringLiteral("One"));
    for (const AddressRow& other :
         {valid.row(1), rowsOf(w->LB_AddrList_Dup()).row(0), rowsOf(w->LB_AddrList_Bad()).row(0)}) {
        // Equal text would not prove one copy, so the data pointers are compared. Copying a row
        // into the list above keeps them, because QString shares its data until it is changed and
        // constData() does not detach it.
        EXPECT_EQ(other.pageUrl.constData(), valid.row(0).pageUrl.constData()) << other.address.toStdString();
        EXPECT_EQ(other.pageTitle.constData(), valid.row(0).pageTitle.constData())
            << other.address.toStdString();
    }
}

// Goes through Reset twice, first cancelled and then confirmed, and then crawls the same site
// again to see that the memory of filed addresses was emptied too.
TEST_F(ResultsCrawl, ResetEmptiesListsAndCountersAfterTheQuestionOnly)
{
    Dlg_Dumper* w = crawled();
    ASSERT_EQ(std::tuple(w->session().validCount(), w->session().badCount(), w->session().duplicateCount()),
              std::tuple(2, 1, 1));

    alerts.answers = {platform::AlertAnswer::Cancel};
    w->ToolbarMain()->ResetButton->trigger();
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_EQ(alerts.shown[0].message, QStringLiteral("Are you sure you want to remove all the addresses?"));
    EXPECT_EQ(listTexts(w->LB_AddrList()).size(), 2) << "Cancel changes nothing";
    EXPECT_EQ(w->session().validCount(), 2);

    // The last list that Reset empties on view, a row selected.
    w->RB_Dup()->click();
    w->LB_AddrList_Dup()->clearSelection();
    selectRow(w->LB_AddrList_Dup(), 0);
    ASSERT_TRUE(exportEnabled(w));
    alerts.answers = {platform::AlertAnswer::Action};
    w->ToolbarMain()->ResetButton->trigger();
    EXPECT_EQ(w->LB_AddrList()->model()->rowCount(), 0);
    EXPECT_EQ(w->LB_AddrList_Bad()->model()->rowCount(), 0);
    EXPECT_EQ(w->LB_AddrList_Dup()->model()->rowCount(), 0);
    EXPECT_EQ(std::tuple(w->session().validCount(), w->session().badCount(), w->session().duplicateCount()),
              std::tuple(0, 0, 0));
    for (QLabel* label : {w->ST_GoodMails(), w->ST_BadMails(), w->ST_Duplicates()}) {
        EXPECT_EQ(label->text(), QStringLiteral("0"));
        EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(QRgb(0x3F3F3F)));
    }
    EXPECT_FALSE(exportEnabled(w)) << "the list on view is empty";

    // The addresses filed before are new again.
    typeAndReturn(w, server.url());
    ASSERT_TRUE(waitIdle(w));
    // The site holds three well-formed addresses: ann, bob and ann again. Had Reset kept the known
    // addresses, the counts would be 0 and 3.
    EXPECT_EQ(std::tuple(w->session().validCount(), w->session().duplicateCount()), std::tuple(2, 1));
}

// Crawls the home page, the other page and the home page again. A new URL goes to the front, while
// a repeated one keeps its place, so the other page stays first although the home page was crawled
// last.
TEST_F(ResultsCrawl, EachStartURLJoinsTheHistoryNewestFirstOnce)
{
    server.route("/other.html", route::page(html("Other", "other")));
    Dlg_Dumper* w = crawled();
    const QString other = server.url(QStringLiteral("/other.html"));
    typeAndReturn(w, other);
    ASSERT_TRUE(waitIdle(w));
    typeAndReturn(w, server.url());
    ASSERT_TRUE(waitIdle(w));

    ASSERT_EQ(app->Url_History.upperBound(), 2) << "a URL crawled again is no new entry";
    EXPECT_EQ(app->Url_History.at(1), other);
    EXPECT_EQ(app->Url_History.at(2), server.url());
    // The box counts from 0 and the history from 1, so history entry 1 is item 0 here.
    EXPECT_EQ(w->CB_URL()->itemText(0), other);
    EXPECT_EQ(w->CB_URL()->itemText(1), server.url());
    EXPECT_EQ(w->CB_URL()->itemText(3), QStringLiteral("Clear Menu"));
}

TEST_F(ResultsCrawl, AStartTextNamingAStoredListCrawlsItsEnabledWebURLsOnly)
{
    for (const char* p : {"/b.html", "/c.html", "/d.html"})
        server.route(p, route::page(html("P", "p")));
    // A list row linked from another row's page, and a row naming a page twice, are fetched once.
    server.route("/a.html", route::page(html("A", "<a href=\"b.html\">b</a>")));
    const QString a = server.url(QStringLiteral("/a.html"));
    struct Row {
        QString url, name, enabled;
    };
    // Typing tEAm matches Team, TEAM and team alike. Of those rows /c.html is disabled and the ftp
    // address is no web URL. The last row is /a.html again, spelled with an upper-case scheme, a
    // doubled slash and a fragment. That leaves /a.html and /b.html to crawl.
    const Row rows[] = {
        {a, "Team", "1"},
        {server.url(QStringLiteral("/c.html")), "Team", "0"},
        {server.url(QStringLiteral("/d.html")), "Other", "1"},
        {"ftp://127.0.0.1/x", "TEAM", "1"},
        {server.url(QStringLiteral("/b.html")), "team", "1"},
        {QStringLiteral("HTTP://127.0.0.1:%1//a.html#top").arg(server.port()), "Team", "1"},
    };
    // Rows and columns count from 1, hence i + 1 below. Columns 1 to 3 hold the URL, the list name
    // and the enabled flag; the other two stay as redim leaves them.
    app->Prefs_URL_List.redim(int(std::size(rows)), 5);
    for (int i = 0; i < int(std::size(rows)); ++i) {
        app->Prefs_URL_List.at(i + 1, 1) = rows[i].url;
        app->Prefs_URL_List.at(i + 1, 2) = rows[i].name;
        app->Prefs_URL_List.at(i + 1, 3) = rows[i].enabled;
    }
    // Opened only after the lists are stored, so that the box can offer them from the start.
    Dlg_Dumper* w = open();
    EXPECT_EQ(w->CB_URL()->itemText(0), QStringLiteral("Team")) << "the lists are offered in the box";

    typeAndReturn(w, QStringLiteral("tEAm"));
    ASSERT_TRUE(waitIdle(w));
    EXPECT_EQ(column(w, QueueRow::URL), QStringList({a, server.url(QStringLiteral("/b.html"))}));
    // Counted at the server, because a page fetched twice for one row would not show in the queue.
    EXPECT_EQ(server.requestsFor("/a.html").size(), 1);
    EXPECT_EQ(server.requestsFor("/b.html").size(), 1);
    EXPECT_TRUE(server.requestsFor("/c.html").empty()) << "a disabled row";
    EXPECT_TRUE(server.requestsFor("/d.html").empty()) << "another list";
    EXPECT_EQ(app->Url_History.upperBound(), 0) << "a list crawl adds nothing to the history";
}
