// Every window wholly on the free area of its screen, whatever the stored bounds, however many
// windows were opened, and on a screen made small by a scale factor; and a new crawl window
// ready for typing.
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include "AppFixture.h"
#include "QtPrinters.h"
#include "app/Menu.h"
#include "platform/Screens.h"
#include "platform/widgets/ScreenPlacement.h"
#include "review/Dlg_Review.h"
#include "review/moReview.h"
#include "updates/Dlg_About.h"
#include "windows/crawl/Dlg_Dumper.h"
#include "windows/preferences/Dlg_Prefs.h"

using ferrovane::platform::FixedScreens;
using ferrovane::platform::ScopedSeam;
using ferrovane::platform::ScreenArea;
using ferrovane::platform::Screens;

namespace {

// 1280 x 1024 with a panel along the top; the same screen at scale factor 2; two screens side by side.
const QList<ScreenArea> kDesktop = {{QRect(0, 0, 1280, 1024), QRect(0, 27, 1280, 997)}};
const QList<ScreenArea> kScaled = {{QRect(0, 0, 640, 512), QRect(0, 0, 640, 512)}};
const QList<ScreenArea> kTwoScreens = {{QRect(0, 0, 1280, 1024), QRect(0, 27, 1280, 997)},
                                       {QRect(1280, 0, 1024, 768), QRect(1280, 0, 1024, 768)}};

class Placement : public ferrovane::testing::AppFixture {
protected:
    Placement()
        : screensSeam(screens)
    {
        screens.areas = kDesktop;
        app->Prefs_CreateFolders();
        app->Prefs_SetDefaults();
        app->Startingup = true;
        app->Window_Number = -1;
        WindowMenuUntitled(-1)->setVisible(false);
        qApp->installEventFilter(&onScreen);
    }
    ~Placement() override
    {
        for (int i = 0; i <= app->WindowPtr.upperBound(); ++i)
            delete app->WindowPtr.at(i).data();
        Menu::reset();
    }

    Dlg_Dumper* open()
    {
        app->Document_Create();
        return app->WindowPtr.at(int(app->Window_Number));
    }
    void store(const QRect& r)
    {
        app->Prefs_Window_Left = r.left();
        app->Prefs_Window_Top = r.top();
        app->Prefs_Window_Width = r.width();
        app->Prefs_Window_Height = r.height();
    }
    QRect stored() const
    {
        return QRect(int(app->Prefs_Window_Left), int(app->Prefs_Window_Top), int(app->Prefs_Window_Width),
                     int(app->Prefs_Window_Height));
    }
    // The free area of some screen holds the whole rectangle.
    bool inside(const QRect& r) const
    {
        for (const ScreenArea& s : screens.areas)
            if (s.available.contains(r))
                return true;
        return false;
    }
    bool inside(const QWidget* w) const { return inside(w->geometry()); }
    static std::string describe(const QRect& g)
    {
        return QStringLiteral("%1,%2 %3x%4")
            .arg(g.left())
            .arg(g.top())
            .arg(g.width())
            .arg(g.height())
            .toStdString();
    }
    static std::string describe(const QWidget* w) { return describe(w->geometry()); }

    FixedScreens screens;
    ScopedSeam<Screens> screensSeam;
    ferrovane::platform::WindowsOnScreen onScreen;
};

} // namespace

TEST_F(Placement, StoredBoundsNeverPutACrawlWindowPastAnEdge)
{
    struct Case {
        const char* name;
        QList<ScreenArea> screens;
        QRect stored;
    };
    const Case cases[] = {
        {"the corner far right and bottom", kDesktop, QRect(1100, 950, 700, 600)},
        {"the corner a pixel inside the right edge", kDesktop, QRect(1279, 990, 600, 437)},
        {"wider and taller than the screen", kDesktop, QRect(200, 300, 1400, 1100)},
        {"nothing stored, at scale factor 2", kScaled, QRect(0, 0, 0, 0)},
        {"the desktop's bounds, at scale factor 2", kScaled, QRect(100, 120, 700, 600)},
        {"on the second screen, past its right edge", kTwoScreens, QRect(2000, 400, 700, 500)},
    };
    for (const Case& c : cases) {
        screens.areas = c.screens;
        app->Startingup = true;
        store(c.stored);
        // The bounds written back are those the window was given. (Once shown, the offscreen
        // platform moves windows past its own screen's edges by itself; Xvfb tests see the rest.)
        Dlg_Dumper* w = open();
        EXPECT_TRUE(inside(stored())) << c.name << ": " << describe(stored());
        EXPECT_NE(stored(), c.stored) << c.name << ": the window was placed";
        w->close();
    }
}

TEST_F(Placement, FortyNewAndCloseCyclesKeepTheCascadeOnScreen)
{
    // At scale factor 2 the screen has no room to cascade: every window opens at the top-left.
    for (const bool scaled : {false, true}) {
        const QList<ScreenArea>& areas = scaled ? kScaled : kDesktop;
        screens.areas = areas;
        app->Startingup = true;
        store(QRect(0, 0, 700, 500));
        Dlg_Dumper* first = open();
        QList<QPoint> corners;
        for (int cycle = 0; cycle < 40; ++cycle) {
            Dlg_Dumper* w = open();
            ASSERT_TRUE(inside(stored())) << "cycle " << cycle << ": " << describe(stored());
            corners << stored().topLeft();
            w->close();
        }
        const QPoint topLeft = areas.first().available.topLeft();
        EXPECT_TRUE(corners.contains(topLeft)) << "the cascade never wrapped";
        if (!scaled) {
            EXPECT_EQ(corners[1] - corners[0], QPoint(25, 25)) << "each New lands 25 further until the edge";
        }
        first->close();
    }
}

TEST_F(Placement, DialogsStayOnTheScreen)
{
    // A crawl window the user left hanging past the bottom-right corner.
    app->Startingup = false;
    Dlg_Dumper* w = open();
    w->show();
    w->setGeometry(1000, 800, 700, 600);
    QDialog* rating = Dlg_Review::instance();
    moReview::Show_Dialog(rating, w, true);
    EXPECT_TRUE(inside(rating)) << "rating window: " << describe(rating);

    screens.areas = kScaled;
    class Dlg_About* about = &::Dlg_About();
    about->move(600, 480);
    about->hide();
    about->show();
    EXPECT_TRUE(inside(about)) << "about box shown again past the edge: " << describe(about);
    about->close();

    // Qt centres a window nobody placed on its screen: only its size is the program's to keep.
    Dlg_Prefs* prefs = Dlg_Prefs::instance();
    EXPECT_TRUE(QRect(QPoint(), kScaled.first().available.size()).contains(QRect(QPoint(), prefs->size())))
        << "preferences at scale factor 2: " << describe(prefs);
    prefs->hide();
    prefs->move(500, 400);
    prefs->show();
    EXPECT_TRUE(inside(prefs)) << "preferences shown again past the edge: " << describe(prefs);
    prefs->Close();
}

TEST_F(Placement, TypingRightAfterANewWindowOpensFillsTheStartBox)
{
    app->AddMenuHandlers();
    app->Startingup = false;
    Dlg_Dumper* first = open();
    QApplication::setActiveWindow(first);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("example.com"));
    EXPECT_EQ(first->findChild<QComboBox*>(QStringLiteral("CB_URL"))->currentText(),
              QStringLiteral("example.com"));

    // Ctrl+N from the first window: the new one takes the typing.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::ControlModifier);
    Dlg_Dumper* second = app->WindowPtr.at(1);
    ASSERT_TRUE(second);
    QApplication::setActiveWindow(second);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("example.org"));
    EXPECT_EQ(second->findChild<QComboBox*>(QStringLiteral("CB_URL"))->currentText(),
              QStringLiteral("example.org"));
}
