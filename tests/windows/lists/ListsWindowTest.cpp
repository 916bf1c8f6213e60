/*
 * Drives the list window as a user would, through its toolbar, keyboard, menus, activation and
 * closing. The selection decides which toolbar buttons are enabled, and the menu items take their
 * state from the focused list when the menu is evaluated. Leaving or closing the window stores its
 * rows, and a save also refreshes the start box of the crawl window in ParentWindow. Tests about
 * focus or activation therefore have to show and activate the window first.
 */
#include <QApplication>
#include <QMenuBar>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include "ListsFixture.h"

using namespace ferrovane;

namespace {

using ListsWindow = ferrovane::testing::ListsFixture;

TEST_F(ListsWindow, OpensAsDesignedWithNewAloneEnabled)
{
    addStored("http://a/", "Shops", "1");
    auto* w = open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Lists"));
    EXPECT_EQ(w->centralWidget()->size(), QSize(450, 350));
    EXPECT_EQ(w->minimumSize(), w->size());
    EXPECT_TRUE(w->menuBar());

    Toolbar_Lists* bar = w->ToolbarLists();
    QStringList items;
    for (QAction* a : bar->actions())
        items << a->objectName() + u'|' + (a->isSeparator() ? QStringLiteral("-") : a->text()) + u'|'
                     + (a->isEnabled() ? u'1' : u'0');
    EXPECT_EQ(items, (QStringList{"NewButton|New|1", "EditButton|Edit|0", "DeleteButton|Delete|0",
                                  "Separator1|-|1", "DuplicateButton|Duplicate|0"}));
    EXPECT_EQ(bar->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    // The window is not shown yet, so isVisible() would be false for any child; isVisibleTo()
    // tells whether the separator would appear along with the window.
    EXPECT_FALSE(w->ToolbarSeparator()->isVisibleTo(w));

    UrlListView* list = w->LB_Addresses();
    EXPECT_EQ(list->geometry(), QRect(0, 0, 450, 336));
    EXPECT_EQ(list->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("URL"));
    EXPECT_EQ(list->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("List name"));
    EXPECT_EQ(list->verticalHeader()->defaultSectionSize(), 20);
    EXPECT_EQ(list->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(list->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_TRUE(list->acceptDrops());
    EXPECT_EQ(shown(), QStringList{"http://a/|Shops|1"});

    // The list keeps its 14-pixel gap to the bottom at every size.
    w->show();
    w->resize(w->width() + 200, w->height() + 100);
    // The central area grows from 450 by 350 to 650 by 450, and 450 less the gap of 14 gives 436.
    EXPECT_EQ(list->geometry(), QRect(0, 0, 650, 436));
}

TEST_F(ListsWindow, OneWindowAtATimeAndAFreshOneAfterClosing)
{
    auto* first = open();
    EXPECT_EQ(Dlg_Lists(), first);
    // The row goes into the table behind the open window. Closing then writes the empty list box
    // over it, which is why it is added a second time before the next opening.
    addStored("http://later/", "L", "1");
    EXPECT_TRUE(shown().isEmpty()) << "an open window is not reloaded";
    first->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(stored().isEmpty()) << "the empty list box was saved at closing";
    addStored("http://later/", "L", "1");
    open();
    EXPECT_EQ(shown(), QStringList{"http://later/|L|1"});
}

TEST_F(ListsWindow, TheListsButtonShowsTheWindowInFront)
{
    urllists::showListsWindow();
    // This test does without open(), so the pointer is set by hand; the fixture's destructor
    // deletes the window through it.
    window = Dlg_Lists();
    EXPECT_TRUE(window->isVisible());
    urllists::showListsWindow();
    EXPECT_EQ(Dlg_Lists(), window.data());
}

TEST_F(ListsWindow, ToolbarFollowsTheSelection)
{
    addStored("http://a/", "A", "1");
    addStored("http://b/", "B", "1");
    auto* w = open();
    // One selected row is enough for Edit, Delete and Duplicate, while New stays enabled without a
    // selection.
    select({1});
    EXPECT_TRUE(w->ToolbarLists()->EditButton->isEnabled());
    EXPECT_TRUE(w->ToolbarLists()->DeleteButton->isEnabled());
    EXPECT_TRUE(w->ToolbarLists()->DuplicateButton->isEnabled());
    select({});
    EXPECT_FALSE(w->ToolbarLists()->EditButton->isEnabled());
    EXPECT_FALSE(w->ToolbarLists()->DuplicateButton->isEnabled());
    EXPECT_TRUE(w->ToolbarLists()->NewButton->isEnabled());
}

TEST_F(ListsWindow, TabReachesTheEnabledToolbarButtonsAndSpacePressesThem)
{
    addStored("http://a/", "A", "1");
    auto* w = open();
    Toolbar_Lists* bar = w->ToolbarLists();
    // Focus and key presses belong to the tool button that the bar made for an action, not to the
    // action itself.
    const auto button = [bar](QAction* a) { return bar->widgetForAction(a); };
    // Without a selected row Edit, Delete and Duplicate would be disabled, and Tab passes over
    // disabled buttons.
    select({0});
    w->show();
    QApplication::setActiveWindow(w);
    w->LB_Addresses()->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), w->LB_Addresses());
    QList<QWidget*> reached;
    // Each key goes to whichever widget has the focus at that moment. Four presses visit the four
    // buttons and the fifth comes back to the list; the separator is no stop.
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached << QApplication::focusWidget();
    }
    EXPECT_EQ(reached,
              (QList<QWidget*>{button(bar->NewButton), button(bar->EditButton), button(bar->DeleteButton),
                               button(bar->DuplicateButton), w->LB_Addresses()}));
    // Duplicate from the keyboard adds a copy of the selected row.
    button(bar->DuplicateButton)->setFocus();
    QTest::keyClick(button(bar->DuplicateButton), Qt::Key_Space);
    EXPECT_EQ(w->LB_Addresses()->model()->rowCount(), 2);
}

TEST_F(ListsWindow, LeavingTheWindowSavesAndRefreshesTheParentsStartBox)
{
    auto* w = open();
    crawlWindow.show();
    w->show();
    w->activateWindow();
    // A window can lose activation only after it has gained it, so the test waits here before
    // moving on to the crawl window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    w->AddURL(QStringLiteral("http://new/"), QStringLiteral("Fresh"), true);
    crawlWindow.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&crawlWindow));
    // Neither SaveList() nor close() was called: losing activation alone stored the row, in the
    // table and in the file.
    EXPECT_EQ(stored(), QStringList{"http://new/|Fresh|1"});
    EXPECT_EQ(savedLines({"/URLList="}), QStringList{"/URLList=\thttp://new/\tFresh\t1"});
    ASSERT_EQ(crawlWindow.box->count(), 3);
    EXPECT_EQ(crawlWindow.box->itemText(0), QStringLiteral("Fresh"));
}

TEST_F(ListsWindow, AClosedParentIsNotTouched)
{
    auto* w = open();
    auto* parent = new ferrovane::testing::CrawlWindowStandIn;
    w->ParentWindow = parent;
    // The list window still refers to this parent when SaveList() comes to refresh its start box.
    // The save has to notice that the parent is gone and store the rows all the same.
    delete parent;
    w->AddURL(QStringLiteral("http://x/"), QStringLiteral("X"), true);
    w->SaveList();
    EXPECT_EQ(stored(), QStringList{"http://x/|X|1"});
}

TEST_F(ListsWindow, MenuHandlers)
{
    addStored("http://a/", "A", "1");
    addStored("http://b/", "B", "1");
    auto* w = open();
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    w->LB_Addresses()->setFocus();
    // The enabled states are worked out by evaluate() and do not follow the list by themselves, so
    // it is called again after the rows are deleted.
    Menu::instance().evaluate();
    EXPECT_TRUE(FileClose()->isEnabled());
    EXPECT_TRUE(EditSelectAllMenu()->isEnabled());
    EditSelectAllMenu()->trigger();
    EXPECT_EQ(w->LB_Addresses()->selectionModel()->selectedRows().size(), 2);

    select({0, 1});
    w->DeleteSelection(); // the scripted alert answers Cancel
    // The first call was cancelled and left the rows selected, so the same call can now delete
    // them.
    alerts.answers = {platform::AlertAnswer::Action};
    w->DeleteSelection();
    ASSERT_EQ(w->rows()->rowCount(), 0);
    Menu::instance().evaluate();
    EXPECT_FALSE(EditSelectAllMenu()->isEnabled()) << "an empty list has nothing to select";

    FileClose()->trigger();
    // The menu command closes the window, but the object goes only when its posted deletion is
    // delivered.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

TEST_F(ListsWindow, ClosingStoresTheBoundsAndTheRows)
{
    auto* w = open();
    w->AddURL(QStringLiteral("http://a/"), QStringLiteral("A"), true);
    // The window is never shown here; closing stores the position and size it has at that moment.
    w->move(100, 120);
    w->resize(600, 500);
    w->close();
    EXPECT_EQ(app->Prefs_ListWindow_Left, 100);
    EXPECT_EQ(app->Prefs_ListWindow_Top, 120);
    EXPECT_EQ(app->Prefs_ListWindow_Width, 600);
    EXPECT_EQ(app->Prefs_ListWindow_Height, 500);
    // A settings line is the key with its equals sign, then its values, each after a tab; a URL
    // row has three of them: URL, name and flag.
    EXPECT_EQ(savedLines({"ListWindowLeft=", "ListWindowWidth=", "/URLList="}),
              (QStringList{"ListWindowLeft=\t100", "ListWindowWidth=\t600", "/URLList=\thttp://a/\tA\t1"}));
}

} // namespace
