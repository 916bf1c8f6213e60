// The progress window: its percentage, its Cancel-button layout and its life as one shared
// window that only its owners close.
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "TestHttpServer.h"
#include "updates/Dlg_Progress.h"
#include "updates/ProgressWindowIndicator.h"

using namespace ferrovane;
using updates::cProgressBar;

namespace {

// Exercises the single shared progress window through the function that creates or finds it, the
// class's own look-up of an open window, and the indicator used at start-up. Tests change its
// percentage, step count and button, and then read the bar, the text and the positions. As the
// window outlives the test body, the fixture closes what is left over; a test can therefore count
// on starting with a new one.
class ProgressWindow : public ::testing::Test {
protected:
    ~ProgressWindow() override
    {
        // The word class is needed because a function with the same name hides the type. No window
        // may be open here, which the null check covers.
        if (class Dlg_Progress* open = Dlg_Progress::openWindow())
            open->close();
        // Finishes a put-off deletion before the next test starts, so that no closed window is
        // left waiting in its event loop.
        ferrovane::testing::flushDeferredDeletes();
    }
};

} // namespace

TEST_F(ProgressWindow, PercentageKeepsFractionsAndExcessAndNeverDividesByZero)
{
    struct Case {
        qint64 total;
        qint64 current;
        double value;
    };
    // The value is current / total * 100, neither rounded nor capped: 1 of 3 gives 33.33..., 150
    // of 100 gives 150. The last case, 2^39 of 2^40, needs more than 32 bits and still has to come
    // out as 50.
    const Case cases[] = {
        {200, 50, 25.0},
        {3, 1, 100.0 / 3.0},
        {100, 150, 150.0},
        {1, 0, 0.0},
        {qint64(1) << 40, qint64(1) << 39, 50.0},
    };
    auto& window = Dlg_Progress();
    // A fresh bar has a maximum of 0, which means busy. Percentages need this set by the owner, as
    // UpdateStatus leaves the maximum alone.
    window.ProgressBar1()->setBarMaximum(100);
    for (const Case& c : cases) {
        window.UpdateStatus(QStringLiteral("step"), c.total, c.current);
        EXPECT_DOUBLE_EQ(window.ProgressBar1()->barValue(), c.value) << c.total << " " << c.current;
        EXPECT_EQ(window.ProgressBar1()->barMaximum(), 100);
    }
    // A total of 0 or less leaves the bar where it was; the text still changes.
    window.UpdateStatus(QStringLiteral("half"), 10, 5);
    for (const qint64 total : {qint64(0), qint64(-1)}) {
        window.UpdateStatus(QStringLiteral("no total"), total, 7);
        EXPECT_DOUBLE_EQ(window.ProgressBar1()->barValue(), 50.0);
        EXPECT_EQ(window.ST_Status()->text(), QStringLiteral("no total"));
    }
    // The widget shows what it can: 150 % is a full bar.
    window.UpdateStatus(QStringLiteral("over"), 100, 150);
    // barValue keeps the 150 it was given, while the widget's own value stops at its maximum, so
    // the two differ once a step overshoots.
    EXPECT_EQ(window.ProgressBar1()->value(), window.ProgressBar1()->maximum());
}

TEST_F(ProgressWindow, TheStepFormCountsUpAndLeavesAFreshBarBusy)
{
    auto& window = Dlg_Progress();
    EXPECT_EQ(window.ProgressBar1()->barMaximum(), 0);
    // Without totals each call adds one to the bar, so two calls on a fresh window give 2.
    window.UpdateStatus(QStringLiteral("one"));
    window.UpdateStatus(QStringLiteral("two"));
    EXPECT_DOUBLE_EQ(window.ProgressBar1()->barValue(), 2.0);
    EXPECT_EQ(window.ST_Status()->text(), QStringLiteral("two"));
    EXPECT_EQ(window.ProgressBar1()->barMaximum(), 0);
    EXPECT_EQ(window.ProgressBar1()->maximum(), 0) << "a maximum of 0 shows a busy bar";
    // The form with totals changes the value but not the maximum, so the bar stays busy until an
    // owner sets a maximum.
    window.UpdateStatus(QStringLiteral("percent"), 50, 25);
    EXPECT_EQ(window.ProgressBar1()->maximum(), 0);
}

TEST_F(ProgressWindow, CancelButtonWaitsOutOfSightThenSharesTheRowWithTheBar)
{
    auto& window = Dlg_Progress();
    EXPECT_EQ(window.size(), QSize(400, 64));
    // The button waits at x = 422, beyond the window's width of 400, so it is out of sight even if
    // it counts as visible.
    EXPECT_EQ(window.PB_Cancel()->geometry(), QRect(422, 13, 90, 20));
    EXPECT_EQ(window.ProgressBar1()->geometry(), QRect(16, 14, 364, 18));
    EXPECT_FALSE(window.rect().intersects(window.PB_Cancel()->geometry()));

    // The second call must change nothing. Positions are fixed and not shifted by each call: the
    // bar ends at 16 + 260 = 276 and the button covers 290 to 380.
    for (int i = 0; i < 2; ++i) {
        window.ShowCancelButton(true);
        EXPECT_EQ(window.PB_Cancel()->geometry(), QRect(290, 13, 90, 20)) << "call " << i;
        EXPECT_EQ(window.ProgressBar1()->geometry(), QRect(16, 14, 260, 18)) << "call " << i;
        EXPECT_TRUE(window.PB_Cancel()->isVisible());
    }
    window.ShowCancelButton(false);
    EXPECT_FALSE(window.PB_Cancel()->isVisible());
    // Hiding leaves the button at its place in the row and does not park it again. The bar widens
    // to 380, ending at 16 + 380 = 396, and not to the 364 it started with.
    EXPECT_EQ(window.PB_Cancel()->pos(), QPoint(290, 13));
    EXPECT_EQ(window.ProgressBar1()->geometry(), QRect(16, 14, 380, 18));
    window.ShowCancelButton(true);
    EXPECT_EQ(window.ProgressBar1()->geometry(), QRect(16, 14, 260, 18));
}

TEST_F(ProgressWindow, CancelOnlyRaisesTheFlagAndOnlyAnOwnerCloses)
{
    auto& window = Dlg_Progress();
    EXPECT_EQ(&Dlg_Progress(), &window) << "one window at a time";
    EXPECT_FALSE(window.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(window.windowFlags() & Qt::WindowMinimizeButtonHint);
    // This title and the steps that follow move the window away from its starting state, so the
    // checks on the fresh window below can tell a new one from a reused one.
    window.setWindowTitle(QStringLiteral("Owner's title"));
    window.ShowCancelButton(true);
    window.ProgressBar1()->setBarMaximum(100);
    window.UpdateStatus(QStringLiteral("busy"), 100, 40);

    QTest::mouseClick(window.PB_Cancel(), Qt::LeftButton);
    // The click leaves the window open and the button enabled. Stopping the work and closing the
    // window are up to the owner, who has to look at this flag.
    EXPECT_TRUE(window.isCancelled);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.PB_Cancel()->isEnabled());

    window.close();
    // The look-up is empty as soon as close returns, without waiting for a deletion. The old
    // reference must not be used from here on.
    EXPECT_EQ(Dlg_Progress::openWindow(), nullptr);
    auto& fresh = Dlg_Progress();
    EXPECT_FALSE(fresh.isCancelled);
    EXPECT_TRUE(fresh.isVisible());
    EXPECT_EQ(fresh.windowTitle(), QStringLiteral("Progress"));
    EXPECT_EQ(fresh.ST_Status()->text(), QStringLiteral(" "));
    EXPECT_EQ(fresh.ProgressBar1()->barMaximum(), 0);
    EXPECT_DOUBLE_EQ(fresh.ProgressBar1()->barValue(), 0.0);
    EXPECT_EQ(fresh.PB_Cancel()->pos(), QPoint(422, 13));
}

TEST_F(ProgressWindow, EscapePressesCancelEvenBeforeTheButtonIsShown)
{
    auto& window = Dlg_Progress();
    window.activateWindow();
    // The key is sent once the window is active. The button still lies outside the window then, so
    // Escape has to work without it being in view.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_TRUE(window.isCancelled);
    EXPECT_TRUE(window.isVisible());
}

TEST_F(ProgressWindow, IsTheStartUpProgressDisplayWithoutCancel)
{
    updates::installProgressWindow();
    // The text is followed by the value and then the maximum, so the bar stands at 1 of 4.
    platform::progressIndicator().show(QStringLiteral("Updating Preferences..."), 1, 4);
    class Dlg_Progress* window = Dlg_Progress::openWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->ST_Status()->text(), QStringLiteral("Updating Preferences..."));
    EXPECT_EQ(window->ProgressBar1()->barMaximum(), 4);
    EXPECT_EQ(window->ProgressBar1()->value(), 1);
    // Passes if the button is hidden or lies outside the window. A fresh button is merely parked
    // to the right, so testing its visibility alone would be too strict.
    EXPECT_FALSE(window->PB_Cancel()->isVisible()
                 && window->rect().intersects(window->PB_Cancel()->geometry()));
    platform::progressIndicator().setValue(3);
    EXPECT_EQ(window->ProgressBar1()->value(), 3);
    platform::progressIndicator().close();
    EXPECT_EQ(Dlg_Progress::openWindow(), nullptr);
    // A late value must not call the creating function, which would bring an empty window back
    // after start-up has finished.
    platform::progressIndicator().setValue(4);
    EXPECT_EQ(Dlg_Progress::openWindow(), nullptr) << "a closed display stays closed";
    // The installed indicator is not tied to the fixture, so it is taken out by hand to keep it
    // from serving later tests.
    platform::Seam<platform::ProgressIndicator>::set(nullptr);
}
