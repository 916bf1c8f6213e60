/*
 * Checks how crawl windows are numbered, titled, placed on the screen, remembered in the
 * preferences and listed in the Window menu. The fixture prepares an application that is still
 * starting up, with no window open and one fixed screen, and open() creates a document and looks
 * its window up by the number just given out. Tests set Startingup and the window preferences
 * before opening, since these steer the placement, and then read back geometry, preferences and
 * menu entries.
 */
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>

#include "AppFixture.h"
#include "app/Menu.h"
#include "platform/Screens.h"
#include "windows/crawl/Dlg_Dumper.h"

using ferrovane::platform::FixedScreens;
using ferrovane::platform::ScopedSeam;
using ferrovane::platform::ScreenArea;
using ferrovane::platform::Screens;

namespace {

class Registry : public ferrovane::testing::AppFixture {
protected:
    // The available area starts at y = 25, below the top of the 1280 by 800 screen, so the free
    // top-left that later tests expect is (0, 25). With Window_Number at -1 the first document
    // created gets number 0.
    Registry()
        : screens{{QRect(0, 0, 1280, 800), QRect(0, 25, 1280, 775)}}
        , screensSeam(screens)
    {
        app->Prefs_CreateFolders();
        app->Prefs_SetDefaults();
        app->Startingup = true;
        app->Window_Number = -1;
        // Event_Opening does not run here, so the template item is hidden by hand.
        WindowMenuUntitled(-1)->setVisible(false);
    }
    ~Registry() override
    {
        // upperBound() is inclusive, and a slot can be null, hence the test. The windows go before
        // the menu is reset.
        for (int i = 0; i <= app->WindowPtr.upperBound(); ++i)
            if (Dlg_Dumper* w = app->WindowPtr.at(i))
                delete w;
        Menu::reset();
    }

    // Window_Number holds the number given out last, which is also the new window's index in
    // WindowPtr. The fixture's destructor deletes what is left, so callers must not.
    Dlg_Dumper* open()
    {
        app->Document_Create();
        return app->WindowPtr.at(int(app->Window_Number));
    }
    // The Window menu's visible entries: text and shortcut.
    static QStringList windowMenu()
    {
        QStringList entries;
        for (QAction* a : Menu::instance().itemsOf(QStringLiteral("WindowMenu")))
            if (a->isVisible())
                entries << a->text() + u'|' + a->shortcut().toString();
        return entries;
    }

    // Must stay declared before screensSeam: members are destroyed in reverse order, so the seam
    // ends before the object it was given.
    FixedScreens screens;
    ScopedSeam<Screens> screensSeam;
};

} // namespace

// Numbers are not reused: after 0, 1 and 2, closing 1 makes the next window 3, and the menu keeps
// the gap. Window 0 is titled without a number.
TEST_F(Registry, NumbersTitlesAndShortcutsAcrossCloses)
{
    Dlg_Dumper* w0 = open();
    Dlg_Dumper* w1 = open();
    Dlg_Dumper* w2 = open();
    EXPECT_EQ(w0->windowTitle(), QStringLiteral("untitled"));
    EXPECT_EQ(w1->windowTitle(), QStringLiteral("untitled 1"));
    EXPECT_EQ(w2->WindowNumber, 2);
    EXPECT_EQ(windowMenu(), QStringList({"untitled|Ctrl+0", "untitled 1|Ctrl+1", "untitled 2|Ctrl+2"}));
    EXPECT_EQ(app->MainWindowCount, 3);

    w1->close();
    Dlg_Dumper* w3 = open();
    EXPECT_EQ(w3->windowTitle(), QStringLiteral("untitled 3"));
    EXPECT_EQ(windowMenu(), QStringList({"untitled|Ctrl+0", "untitled 2|Ctrl+2", "untitled 3|Ctrl+3"}));

    w0->close();
    EXPECT_FALSE(WindowMenuUntitled(-1)->isVisible()) << "the template item goes with window 0";
    open();
    EXPECT_FALSE(WindowMenuUntitled(-1)->isVisible()) << "and stays hidden for the run";
    // Five windows were opened and 0 and 1 closed, which leaves 2, 3 and 4; the newest sits at
    // index 4.
    EXPECT_EQ(app->MainWindowCount, 3);
    EXPECT_TRUE(app->DumperDlg.isNull() || app->DumperDlg == app->WindowPtr.at(4));
}

// Nothing is closed here, so an entry's position in the menu equals its window number. Window 10
// has no single digit to use, and its entry ends at the bar.
TEST_F(Registry, WindowsFromTenOnHaveNoShortcut)
{
    for (int i = 0; i <= 10; ++i)
        open();
    const QStringList menu = windowMenu();
    EXPECT_EQ(menu[9], QStringLiteral("untitled 9|Ctrl+9"));
    EXPECT_EQ(menu[10], QStringLiteral("untitled 10|"));
}

// Opening also writes the bounds it used back to the preferences and ends the start-up state.
TEST_F(Registry, FirstWindowGetsTheMinimumSizeAtTheFreeTopLeft)
{
    Dlg_Dumper* w = open();
    EXPECT_EQ(w->geometry(), QRect(QPoint(0, 25), w->minimumBounds()));
    EXPECT_EQ(app->Prefs_Window_Top, 25);
    EXPECT_EQ(app->Prefs_Window_Width, 600);
    EXPECT_FALSE(app->Startingup);
}

TEST_F(Registry, PlacementTable)
{
    // A width or height of kMinimum stands for the window's minimum bounds (the content's
    // minimum and the bars above it).
    constexpr int kMinimum = -1;
    // openBefore windows are opened first, then stored goes into the preferences; placed is
    // expected of both the new window and the preferences afterwards.
    struct Case {
        const char* name;
        bool startingUp;
        int openBefore;
        QRect stored;
        QRect placed;
    };
    // The cascade adds 25 to both coordinates, so (100, 100) becomes (125, 125). An oversized side
    // is not clipped to the screen: a height of 900 exceeds the available 775 and drops to the
    // minimum, while the width of 800 is kept.
    const Case cases[] = {
        {"first window is never cascaded", true, 0, QRect(100, 100, 700, 600), QRect(100, 100, 700, 600)},
        {"a second window is cascaded by 25", false, 1, QRect(100, 100, 700, 600), QRect(125, 125, 700, 600)},
        {"a corner cascaded off the screens goes to the free top-left", false, 1, QRect(1250, 760, 700, 600),
         QRect(0, 25, 700, 600)},
        {"too small is raised to the minimum", true, 0, QRect(50, 60, 100, 100),
         QRect(50, 60, kMinimum, kMinimum)},
        {"taller than the screen falls back to the minimum height", true, 0, QRect(10, 30, 800, 900),
         QRect(10, 30, 800, kMinimum)},
        {"wider than the screen falls back to the minimum width", true, 0, QRect(10, 30, 1400, 600),
         QRect(10, 30, kMinimum, 600)},
    };
    for (const Case& c : cases) {
        Registry* self = this;
        (void)self;
        for (int i = 0; i < c.openBefore; ++i)
            open();
        // Set only after the earlier windows are open, because opening one clears Startingup and
        // overwrites the stored bounds.
        app->Startingup = c.startingUp;
        app->Prefs_Window_Left = c.stored.left();
        app->Prefs_Window_Top = c.stored.top();
        app->Prefs_Window_Width = c.stored.width();
        app->Prefs_Window_Height = c.stored.height();
        Dlg_Dumper* w = open();
        QRect placed = c.placed;
        // The minimum can only be asked of an existing window, so the marker is replaced here.
        if (placed.width() == kMinimum)
            placed.setWidth(w->minimumBounds().width());
        if (placed.height() == kMinimum)
            placed.setHeight(w->minimumBounds().height());
        EXPECT_EQ(w->geometry(), placed) << c.name;
        EXPECT_EQ(QRect(int(app->Prefs_Window_Left), int(app->Prefs_Window_Top), int(app->Prefs_Window_Width),
                        int(app->Prefs_Window_Height)),
                  placed)
            << c.name;
        // Leaves no window open, so that the next case's openBefore is the true count. Bounds
        // stored by closing do no harm, as the next case writes its own.
        for (int i = 0; i <= app->WindowPtr.upperBound(); ++i)
            if (Dlg_Dumper* d = app->WindowPtr.at(i))
                d->close();
    }
}

// The corner (5000, 5000) lies outside the only screen, so placement is skipped as a whole: the
// stored width of 700 is neither applied nor replaced by the actual 640.
TEST_F(Registry, ACornerOnNoScreenKeepsTheDesignBoundsAndWritesNothing)
{
    app->Prefs_Window_Left = 5000;
    app->Prefs_Window_Top = 5000;
    app->Prefs_Window_Width = 700;
    Dlg_Dumper* w = open();
    EXPECT_EQ(w->width(), 640);
    EXPECT_EQ(w->contentSize().height(), 243) << "a window that is not placed stays folded";
    EXPECT_EQ(app->Prefs_Window_Width, 700);
}

TEST_F(Registry, ClosingStoresTheBoundsAndSaves)
{
    Dlg_Dumper* w = open();
    w->setGeometry(40, 50, 700, 600);
    w->close();
    EXPECT_EQ(app->Prefs_Window_Left, 40);
    EXPECT_EQ(app->Prefs_Window_Height, 600);
    EXPECT_EQ(app->MainWindowCount, 0);
    const QString file = readText(app->Folder_Prefs.child(QStringLiteral("Preferences")).path());
    // The leading newline ties the key to the start of a line, so a longer key with the same
    // ending cannot match.
    EXPECT_TRUE(file.contains(QStringLiteral("\nWindowLeft=\t40\n"))) << file.toStdString();
}

// Only 'rapp' opens a window, and only with Startingup false and none open; 'oapp' leaves the
// number alone even when none is open. Upper and lower case do not matter.
TEST_F(Registry, ReopenCreatesAWindowOnlyWhenNoneIsOpenAfterStartUp)
{
    EXPECT_FALSE(app->Event_AppleEventReceived(QStringLiteral("aevt"), QStringLiteral("rapp")));
    EXPECT_EQ(app->Window_Number, -1) << "ignored while starting up";
    app->Startingup = false;
    app->Event_AppleEventReceived(QStringLiteral("AEVT"), QStringLiteral("Rapp"));
    EXPECT_EQ(app->Window_Number, 0);
    app->Event_AppleEventReceived(QStringLiteral("aevt"), QStringLiteral("rapp"));
    EXPECT_EQ(app->Window_Number, 0) << "a window is open";
    app->WindowPtr.at(0)->close();
    app->Event_AppleEventReceived(QStringLiteral("aevt"), QStringLiteral("oapp"));
    EXPECT_EQ(app->Window_Number, 0);
    app->Event_AppleEventReceived(QStringLiteral("aevt"), QStringLiteral("rapp"));
    EXPECT_EQ(app->Window_Number, 1);
}

TEST_F(Registry, ChoosingAWindowItemBringsItsWindowForward)
{
    open();
    Dlg_Dumper* w1 = open();
    // Hidden first, so that the visibility check can only pass through the menu item.
    w1->hide();
    app->WindowMenuItem.at(1)->trigger();
    EXPECT_TRUE(w1->isVisible());
}

// The first window is number 0, so 1 means one more was opened; a shortcut handled twice would
// give 2.
TEST_F(Registry, CtrlNOpensExactlyOneWindow)
{
    app->AddMenuHandlers();
    Dlg_Dumper* w = open();
    QApplication::setActiveWindow(w);
    QTest::keyClick(w, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(app->Window_Number, 1);
}

TEST_F(Registry, ASecondLaunchBringsTheWindowLastInFrontForward)
{
    app->Startingup = false;
    Dlg_Dumper* w0 = open();
    Dlg_Dumper* w1 = open();
    QApplication::setActiveWindow(w1);
    QApplication::setActiveWindow(w0);
    // Takes the activation away from the crawl windows, so w0 has to be found from the remembered
    // order and not from the active window.
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    w0->showMinimized();
    app->Event_AppleEventReceived(QStringLiteral("aevt"), QStringLiteral("rapp"));
    EXPECT_EQ(app->Window_Number, 1) << "no new window while one is open";
    EXPECT_FALSE(w0->isMinimized());
    EXPECT_EQ(app->frontCrawlWindow(), w0);

    w0->close();
    // No event loop runs in the test, so deletions that closing has scheduled are delivered by
    // hand before the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(app->frontCrawlWindow(), w1) << "the one left open";
}

TEST_F(Registry, TheLastCrawlWindowGoingIsAnnouncedOnce)
{
    // A counter and not a flag, so that a repeated signal shows up. The lambda refers to this
    // local while app outlives the test body, so both windows are closed before it ends.
    int announced = 0;
    QObject::connect(app.get(), &Main::lastCrawlWindowClosed, [&] { ++announced; });
    Dlg_Dumper* w0 = open();
    Dlg_Dumper* w1 = open();
    QWidget other;
    other.show();
    w0->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(announced, 0) << "a crawl window is still open; other windows do not count";
    w1->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(announced, 1);
}
