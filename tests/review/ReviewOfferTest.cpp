// When a launch offers the review window, and where the window is shown.
#include <cmath>

#include <gtest/gtest.h>

#include "ReviewFixture.h"
#include "app/Menu.h"
#include "base/Failure.h"
#include "platform/Screens.h"
#include "windows/crawl/Dlg_Dumper.h"

using namespace ferrovane;
using ferrovane::testing::ReviewFixture;

namespace {

// Each modal run of the review window ends at once here, because the script notes where the window
// stands and what its title is, then closes it. The two fields keep the values of the latest run,
// so a test must read them before the next window is shown.
class ReviewOffer : public ReviewFixture {
protected:
    ReviewOffer()
    {
        reviewRunner.script = [this](QDialog& dialog) {
            shownAt = dialog.geometry();
            shownTitle = dialog.windowTitle();
            dialog.close();
        };
    }

    QRect shownAt;
    QString shownTitle;
};

} // namespace

TEST_F(ReviewOffer, DueAtTheFifteenthLaunchAndEveryMultipleOfTwentyFiveUntilReviewed)
{
    struct Case {
        qint64 count;
        bool reviewed;
        bool offered;
    };
    // From 25 on, the offer falls on multiples of 25, and 15 is a single extra case: 30 is not
    // offered although it is twice 15. Zero and negative multiples of 25 count as well, while -15
    // does not. The last three rows show that a finished review suppresses counts that would
    // otherwise be due.
    const Case cases[] = {
        {14, false, false}, {15, false, true},  {16, false, false}, {24, false, false},  {25, false, true},
        {26, false, false}, {49, false, false}, {50, false, true},  {75, false, true},   {100, false, true},
        {0, false, true},   {-25, false, true}, {-50, false, true}, {-15, false, false}, {30, false, false},
        {15, true, false},  {25, true, false},  {0, true, false},
    };
    for (const Case& c : cases) {
        moReview::LaunchCount = c.count;
        moReview::Reviewed = c.reviewed;
        // The run counter is never reset between cases, so each case looks at the difference.
        const int before = reviewRunner.runs;
        moReview::Ask_For_Review(nullptr);
        EXPECT_EQ(reviewRunner.runs - before, c.offered ? 1 : 0)
            << c.count << (c.reviewed ? " reviewed" : "");
        ferrovane::testing::flushDeferredDeletes();
    }
    EXPECT_EQ(shownTitle, QStringLiteral("Write a Review\n"));
}

TEST_F(ReviewOffer, CentredOnTheParentWithCoordinatesTruncatedTowardZero)
{
    platform::FixedScreens screens{{QRect(-1280, 0, 1280, 1024), QRect(-1280, 0, 1280, 1024)},
                                   {QRect(0, -1024, 1280, 2048), QRect(0, -1024, 1280, 2048)}};
    platform::ScopedSeam<platform::Screens> screensSeam(screens);
    struct Case {
        QRect parent;
        QPoint topLeft;
    };
    // The window is 420 by 391, so its half sizes are 210 and 195.5. Row one gives 200 + 320 - 210
    // = 310 and 100 + 218.5 - 195.5 = 123. A parent one pixel lower in height gives 122.5, cut to
    // 122. At -300 the sum is -277.5, which becomes -277 where rounding down would give -278.
    const Case cases[] = {
        {QRect(200, 100, 640, 437), QPoint(310, 123)},
        {QRect(200, 100, 640, 436), QPoint(310, 122)},
        {QRect(200, -300, 640, 436), QPoint(310, -277)},
        {QRect(-500, 0, 419, 391), QPoint(-500, 0)},
        // Centred over a window hanging past the bottom-right corner, it is moved back on screen.
        {QRect(1100, 900, 640, 437), QPoint(1280 - 420, 1024 - 391)},
    };
    for (const Case& c : cases) {
        QWidget parent;
        parent.setGeometry(c.parent);
        moReview::Show_Dialog(open(), &parent, true);
        EXPECT_EQ(shownAt, QRect(c.topLeft, QSize(420, 391))) << c.parent.top() << "," << c.parent.height();
        ferrovane::testing::flushDeferredDeletes();
    }

    Dlg_Review* dialog = open();
    dialog->setGeometry(40, 50, 420, 391);
    moReview::Show_Dialog(dialog, nullptr, true);
    EXPECT_EQ(shownAt, QRect(40, 50, 420, 391)) << "without a parent it stays where it stands";
    ferrovane::testing::flushDeferredDeletes();

    EXPECT_THROW(moReview::Show_Dialog(nullptr, nullptr, true), NilObjectException);
}

TEST_F(ReviewOffer, TheFirstCrawlWindowOfALaunchBringsTheOfferAndLaterOnesDoNot)
{
    platform::FixedScreens screens{{QRect(0, 0, 1280, 800), QRect(0, 25, 1280, 775)}};
    platform::ScopedSeam<platform::Screens> screensSeam(screens);
    app->Startingup = true;
    app->Window_Number = -1;
    WindowMenuUntitled(-1)->setVisible(false);
    moReview::LaunchCount = 25;

    app->Document_Create();
    Dlg_Dumper* first = app->DumperDlg;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(reviewRunner.runs, 1);
    // The crawl window chooses its own place, so the expected position is worked out from its real
    // geometry with the same half sizes, 210 and 195.5, and the same truncation.
    const QRect crawl = first->geometry();
    EXPECT_EQ(shownAt.topLeft(), QPoint(int(std::trunc(crawl.left() + crawl.width() / 2.0 - 210)),
                                        int(std::trunc(crawl.top() + crawl.height() / 2.0 - 195.5))))
        << "centred on the new crawl window";
    EXPECT_FALSE(app->Startingup);

    app->Document_Create();
    EXPECT_EQ(reviewRunner.runs, 1) << "a second window of the launch brings no offer";

    // upperBound is the last valid index, not a count, hence the <= in the loop.
    for (int i = 0; i <= app->WindowPtr.upperBound(); ++i)
        delete app->WindowPtr.at(i).data();
    Menu::reset();
}
