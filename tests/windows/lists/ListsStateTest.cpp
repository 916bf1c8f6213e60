/*
 * Follows the list window's bounds, sort order and column widths from Main's Prefs_ListWindow
 * fields into the window and back again. The fields have to be set before open(), because the
 * window takes its state from them while opening; closing writes the current state back. Tests
 * that open several windows in a row must get rid of the previous one first, or open() would hand
 * out the same window with its old state.
 */
#include <gtest/gtest.h>

#include "ListsFixture.h"

using namespace ferrovane;

namespace {

using ListsState = ferrovane::testing::ListsFixture;

TEST_F(ListsState, FirstOpeningGoesToTheMainScreensFreeCornerAtTheMinimumSize)
{
    auto* w = open();
    // The corner comes from the second rectangle of the fixture's screen, which starts at y 25,
    // not from the full screen at y 0. The chosen bounds are in the fields right after opening,
    // before any close.
    EXPECT_EQ(w->pos(), QPoint(0, 25));
    EXPECT_EQ(w->size(), w->minimumSize());
    EXPECT_EQ(app->Prefs_ListWindow_Left, 0);
    EXPECT_EQ(app->Prefs_ListWindow_Top, 25);
    EXPECT_EQ(app->Prefs_ListWindow_Width, w->minimumWidth());
    EXPECT_EQ(app->Prefs_ListWindow_Height, w->minimumHeight());
    EXPECT_EQ(w->sortColumn(), 0);
    // Direction 0 means unsorted, so column 0 is merely the default and the header shows no arrow.
    EXPECT_EQ(w->sortDirection(), 0);
    EXPECT_FALSE(w->LB_Addresses()->horizontalHeader()->isSortIndicatorShown());
    EXPECT_EQ(w->LB_Addresses()->columnWidthsText(), QStringLiteral("80%,20%"))
        << "an empty text keeps the design";
}

TEST_F(ListsState, StoredBoundsAreClampedToTheMinimumAndTheScreens)
{
    struct Case {
        const char* name;
        QList<platform::ScreenArea> screens;
        QRect stored;
        QRect expected; // width or height 0: the minimum
        bool applied;
    };
    const platform::ScreenArea main{QRect(0, 0, 1280, 800), QRect(0, 25, 1280, 775)};
    const platform::ScreenArea right{QRect(1280, 0, 1024, 768), QRect(1280, 0, 1024, 768)};
    const platform::ScreenArea tiny{QRect(0, 0, 400, 300), QRect(0, 0, 400, 300)};
    // A position is judged against the screens present now: x 1400 is accepted with the second
    // screen, which starts at 1280, and refused without it. Each dimension below the minimum is
    // raised to it, so 300 by 100 becomes the minimum size, while 3000 by 2000 stays on the main
    // screen.
    const Case cases[] = {
        {"as_stored", {main}, {200, 150, 700, 600}, {200, 150, 700, 600}, true},
        {"too_small_becomes_the_minimum", {main}, {200, 150, 300, 100}, {200, 150, 0, 0}, true},
        {"larger_than_the_screen_is_kept", {main}, {10, 40, 3000, 2000}, {10, 40, 3000, 2000}, true},
        {"on_the_second_screen", {main, right}, {1400, 100, 600, 500}, {1400, 100, 600, 500}, true},
        {"corner_above_the_free_area_is_raised", {main}, {300, 5, 600, 500}, {300, 25, 600, 500}, true},
        {"screen_no_longer_there", {main}, {1400, 100, 600, 400}, {}, false},
        {"a_screen_smaller_than_the_window", {tiny}, {10, 10, 900, 900}, {10, 10, 0, 0}, true},
    };
    for (const Case& c : cases) {
        screens.areas = c.screens;
        app->Prefs_ListWindow_Left = c.stored.left();
        app->Prefs_ListWindow_Top = c.stored.top();
        app->Prefs_ListWindow_Width = c.stored.width();
        app->Prefs_ListWindow_Height = c.stored.height();
        auto* w = open();
        const QSize design = w->minimumSize();
        if (c.applied) {
            // A 0 in the expected rectangle stands for the window's own minimum, which is known
            // only once the window exists.
            const QSize size(c.expected.width() ? c.expected.width() : design.width(),
                             c.expected.height() ? c.expected.height() : design.height());
            EXPECT_EQ(w->pos(), c.expected.topLeft()) << c.name;
            EXPECT_EQ(w->size(), size) << c.name;
            EXPECT_EQ(app->Prefs_ListWindow_Left, c.expected.left()) << c.name;
            EXPECT_EQ(app->Prefs_ListWindow_Top, c.expected.top()) << c.name;
            EXPECT_EQ(app->Prefs_ListWindow_Width, size.width()) << c.name;
            EXPECT_EQ(app->Prefs_ListWindow_Height, size.height()) << c.name;
        } else {
            // Refused bounds give the minimum size but leave the fields alone, so the old position
            // is still stored if the screen comes back.
            EXPECT_EQ(w->size(), design) << c.name;
            EXPECT_EQ(app->Prefs_ListWindow_Left, c.stored.left()) << c.name;
            EXPECT_EQ(app->Prefs_ListWindow_Width, c.stored.width()) << c.name;
        }
        // An open window would be returned again by the next open() without reading the new
        // bounds, so it has to go before the next round.
        delete window.data();
    }
}

TEST_F(ListsState, SortAndWidthsComeBackAndBadOnesFallBackToTheDefaults)
{
    struct Case {
        qint64 column, direction;
        const char* widths;
        int expectedColumn, expectedDirection;
        const char* expectedWidths;
    };
    // The sort and the widths are judged separately. Column 7 resets the column and the direction
    // but not the widths, while a direction of 2 resets the direction alone.
    const Case cases[] = {
        {1, -1, "300,*", 1, -1, "300,*"},
        {0, 1, "70%, 30%", 0, 1, "70%,30%"},
        {1, 2, "*,2*", 1, 0, "*,2*"},       // no direction, the column still sorts
        {7, 1, "80%,20%", 0, 0, "80%,20%"}, // no such column
        {-1, -1, "wide,narrow", 0, 0, "80%,20%"},
    };
    for (const Case& c : cases) {
        // Closing saves the rows on view, so the table grows by one row a round, and the row count
        // below is compared with the table instead of a fixed number.
        addStored("http://b/", "B", "1");
        app->Prefs_ListWindow_ListSortColumn = c.column;
        app->Prefs_ListWindow_ListSortDirection = c.direction;
        app->Prefs_ListWindow_ListColumnWidths = QString::fromLatin1(c.widths);
        auto* w = open();
        EXPECT_EQ(w->sortColumn(), c.expectedColumn) << c.widths;
        EXPECT_EQ(w->sortDirection(), c.expectedDirection) << c.widths;
        EXPECT_EQ(w->LB_Addresses()->columnWidthsText(), QLatin1String(c.expectedWidths));
        EXPECT_EQ(w->rows()->rowCount(), app->Prefs_URL_List.lastRow()) << "the rows load whatever the state";
        w->close();
        EXPECT_EQ(app->Prefs_ListWindow_ListSortColumn, c.expectedColumn);
        EXPECT_EQ(app->Prefs_ListWindow_ListSortDirection, c.expectedDirection);
        EXPECT_EQ(app->Prefs_ListWindow_ListColumnWidths, QLatin1String(c.expectedWidths));
        // Closing leaves the deletion as a posted event. It is delivered by hand here so that the
        // next open() builds a new window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(ListsState, ColumnsFollowTheirWidthsText)
{
    app->Prefs_ListWindow_ListColumnWidths = QStringLiteral("25%,*");
    auto* w = open();
    UrlListView* list = w->LB_Addresses();
    const int available = list->viewport()->width();
    // The percentage is rounded down to whole pixels and the star column takes the remainder, so
    // the two widths add up to the viewport exactly.
    EXPECT_EQ(list->columnWidth(0), available / 4);
    EXPECT_EQ(list->columnWidth(1), available - available / 4);
    // A column the user widens is kept as its share of the list; the last one takes the rest.
    list->horizontalHeader()->resizeSection(0, available / 2);
    EXPECT_EQ(list->columnWidth(1), available - available / 2);
    EXPECT_EQ(list->columnWidthsText(), QStringLiteral("50%,50%"));
    w->resize(w->width() + 100, w->height());
    w->show();
    // The viewport is wider now, so a first column kept in pixels instead of as a 50% share would
    // fail here.
    EXPECT_EQ(list->columnWidth(0), list->viewport()->width() / 2);
}

TEST_F(ListsState, SavingAndRestoringLeavesTheBoundsAsTheyWere)
{
    app->Prefs_ListWindow_Left = 120;
    app->Prefs_ListWindow_Top = 80;
    app->Prefs_ListWindow_Width = 640;
    app->Prefs_ListWindow_Height = 480;
    // The bounds stored by one round are the input of the next, so any offset between saving and
    // restoring, such as a frame's height, would add up.
    for (int round = 0; round < 3; ++round) {
        auto* w = open();
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(app->Prefs_ListWindow_Left, 120) << round;
        EXPECT_EQ(app->Prefs_ListWindow_Top, 80) << round;
        EXPECT_EQ(app->Prefs_ListWindow_Width, 640) << round;
        EXPECT_EQ(app->Prefs_ListWindow_Height, 480) << round;
    }
}

TEST_F(ListsState, PressingAHeaderSortsTheRowsThemselves)
{
    addStored("http://b/", "work", "1");
    addStored("http://a/", "Home", "0");
    addStored("http://c/", "Away", "1");
    auto* w = open();
    QHeaderView* header = w->LB_Addresses()->horizontalHeader();
    // The click goes to the header's viewport, which is the widget that receives its mouse events,
    // just inside the left edge of the column.
    const auto press = [&](int column) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
    };
    press(1);
    EXPECT_EQ(shown(), (QStringList{"http://c/|Away|1", "http://a/|Home|0", "http://b/|work|1"}));
    EXPECT_EQ(w->sortDirection(), 1);
    // A second press on the same column turns the direction from 1 to -1; a press on another
    // column starts again at 1.
    press(1);
    EXPECT_EQ(shown(), (QStringList{"http://b/|work|1", "http://a/|Home|0", "http://c/|Away|1"}));
    EXPECT_EQ(w->sortDirection(), -1);
    press(0);
    EXPECT_EQ(w->sortColumn(), 0);
    EXPECT_EQ(w->sortDirection(), 1);
    w->SaveList();
    EXPECT_EQ(stored(), (QStringList{"http://a/|Home|0", "http://b/|work|1", "http://c/|Away|1"}))
        << "the table keeps the order on view";
}

} // namespace
