/*
 * Covers the way of the rows from Main's Prefs_URL_List table into the list box and back, and from
 * there to the settings file. Opening loads the table; SaveList(), leaving the window and closing
 * it write the list box back over it. That overwriting is why a window whose rows failed to load
 * must not save at all.
 */
#include <gtest/gtest.h>

#include "ListsFixture.h"

using namespace ferrovane;

namespace {

using ListsStore = ferrovane::testing::ListsFixture;

TEST_F(ListsStore, SavingKeepsWhatIsOnViewExceptBlankUrls)
{
    addStored("http://a/", "A", "1");
    addStored("  ", "Blank", "1");
    addStored(" http://padded/ ", " Name ", "0");
    addStored("http://odd/", "", "1 ");
    addStored("http://a/", "a", "yes");
    addStored("", "Empty", "1");
    auto* w = open();
    EXPECT_EQ(shown(), (QStringList{"http://a/|A|1", "  |Blank|1", " http://padded/ | Name |0",
                                    "http://odd/||0", "http://a/|a|0", "|Empty|1"}))
        << "every stored row is shown, flags other than 1 unchecked";
    w->SaveList();
    // A URL of nothing but spaces counts as blank and its row is dropped, yet a URL that is kept
    // keeps its padding. The flags "1 " and "yes" are written back as 0.
    EXPECT_EQ(stored(),
              (QStringList{"http://a/|A|1", " http://padded/ | Name |0", "http://odd/||0", "http://a/|a|0"}));
    // The saved table spans columns 0 to 5, with data in 1 to 3 and the others empty.
    EXPECT_EQ(app->Prefs_URL_List.lastColumn(), 5);
    for (int c : {0, 4, 5})
        EXPECT_TRUE(app->Prefs_URL_List.at(1, c).isEmpty());
    EXPECT_EQ(w->rows()->rowCount(), 6) << "blank rows stay on view while the window is open";
}

TEST_F(ListsStore, TheListsSurviveARestart)
{
    auto* w = open();
    w->AddURL(QStringLiteral("http://shop.example/a"), QStringLiteral("Shops"), true);
    w->AddURL(QStringLiteral("http://work.example/"), QStringLiteral("Work"), false);
    w->AddURL(QStringLiteral("http://shop.example/b?x=1&y=2"), QStringLiteral("shops"), true);
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // A second Main on the same folder can know the rows only from the file, whereas the first
    // still holds them in memory.
    Main restarted;
    restarted.Folder_Prefs = app->Folder_Prefs;
    restarted.Prefs_Load();
    EXPECT_EQ(storedIn(restarted),
              (QStringList{"http://shop.example/a|Shops|1", "http://work.example/|Work|0",
                           "http://shop.example/b?x=1&y=2|shops|1"}));
    open();
    EXPECT_EQ(shown(), (QStringList{"http://shop.example/a|Shops|1", "http://work.example/|Work|0",
                                    "http://shop.example/b?x=1&y=2|shops|1"}));
}

TEST_F(ListsStore, AnEmptyListBoxStoresNoList)
{
    addStored("http://a/", "A", "1");
    auto* w = open();
    w->LB_Addresses()->selectAll();
    // DeleteSelection() asks before deleting, so the confirming answer must be in place before the
    // call.
    alerts.answers = {platform::AlertAnswer::Action};
    w->DeleteSelection();
    w->SaveList();
    EXPECT_EQ(app->Prefs_URL_List.lastRow(), 0);
    EXPECT_TRUE(savedLines({"/URLList="}).isEmpty());
    EXPECT_EQ(crawlWindow.box->count(), 0) << "the start box offers no list name";
}

// The rows never loaded (here: a table too narrow to read): no save may store the empty list box.
TEST_F(ListsStore, AWindowWhoseLoadFailedNeverSaves)
{
    // This table ends at column 1, so reading the name from column 2 is out of bounds and loading
    // stops.
    app->Prefs_URL_List.redim(1, 1);
    app->Prefs_URL_List.at(1, 1) = QStringLiteral("http://kept/");
    auto* w = open();
    EXPECT_TRUE(
        errorLog().contains(QStringLiteral("[Main] UnhandledException (event) - Out of Bounds Exception")));
    // Leaving and closing both save as a rule, so both are tried against the kept row.
    w->Event_Deactivated();
    w->close();
    EXPECT_EQ(app->Prefs_URL_List.lastRow(), 1);
    EXPECT_EQ(app->Prefs_URL_List.at(1, 1), QStringLiteral("http://kept/"));
    EXPECT_TRUE(savedLines({"/URLList="}).isEmpty());
}

} // namespace
