/*
 * Folds and unfolds the lower part of the crawl window and checks its height, 437 or 243, the
 * triangle's tick and which controls show. FullHeight carries the unfolded height across a fold,
 * so several tests read it beside the actual height.
 */
#include <QLabel>
#include <QToolButton>
#include <QTreeView>
#include <gtest/gtest.h>

#include "CrawlWindowFixture.h"

namespace {

class Fold : public ferrovane::testing::CrawlWindowFixture {
protected:
    static void click(Dlg_Dumper* w)
    {
        QTest::mouseClick(w->DisclosureTriangle1(), Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    // The queue and the ten labels of the bottom bar with the error count.
    static QList<QWidget*> foldingSet(const Dlg_Dumper* w)
    {
        return {w->LB_Queue(),    w->StaticText8(),       w->StaticTiempo(), w->StaticText9(),
                w->StaticText1(), w->StaticCurrentRate(), w->StaticText6(),  w->StaticText4(),
                w->StaticRate(),  w->StaticText5(),       w->StaticText3(),  w->ED_Errors()};
    }
    static bool shown(const Dlg_Dumper* w)
    {
        // Both flags start true and each control clears one of them, so exactly one survives when
        // the set agrees; a mixture clears both, fails the expectation and returns false.
        bool all = true;
        bool none = true;
        for (const QWidget* c : foldingSet(w)) {
            all = all && !c->isHidden();
            none = none && c->isHidden();
        }
        EXPECT_TRUE(all || none) << "the folding set moves together";
        return all;
    }
};

} // namespace

TEST_F(Fold, TheTriangleFoldsTo243AndUnfoldsToTheFullHeight)
{
    Dlg_Dumper* w = open();
    ASSERT_EQ(w->contentSize().height(), 437) << "a placed window opens unfolded";
    EXPECT_TRUE(shown(w));
    click(w);
    EXPECT_EQ(w->contentSize().height(), 243);
    EXPECT_FALSE(w->DisclosureTriangle1()->isChecked());
    EXPECT_FALSE(shown(w));
    EXPECT_EQ(w->FullHeight, 437) << "folding keeps the full height";
    click(w);
    EXPECT_EQ(w->contentSize().height(), 437);
    EXPECT_TRUE(w->DisclosureTriangle1()->isChecked());
    EXPECT_TRUE(shown(w));
}

TEST_F(Fold, AHeightTheUserChoseSurvivesAFold)
{
    Dlg_Dumper* w = open();
    setContentSize(w, QSize(640, 500));
    EXPECT_EQ(w->FullHeight, 500);
    // The content grew by 500 - 437 = 63 and the queue takes all of it: 179 becomes 242.
    EXPECT_EQ(w->LB_Queue()->height(), 179 + 63) << "the queue stretches with the height";
    click(w);
    EXPECT_EQ(w->contentSize().height(), 243);
    click(w);
    EXPECT_EQ(w->contentSize().height(), 500);
    EXPECT_EQ(w->FullHeight, 500);
}

TEST_F(Fold, TheFoldedHeightCountsAsFoldedAndOnePointMoreUnfolds)
{
    Dlg_Dumper* w = open();
    click(w);
    // A resize to 243 must not be stored as the full height, or the next unfold would stop at 243.
    setContentSize(w, QSize(640, 243));
    EXPECT_FALSE(w->DisclosureTriangle1()->isChecked());
    EXPECT_EQ(w->FullHeight, 437);
    // A folded window enlarged by the user unfolds; the minimum binds again.
    setContentSize(w, QSize(640, 244));
    EXPECT_TRUE(w->DisclosureTriangle1()->isChecked());
    EXPECT_TRUE(shown(w));
    EXPECT_EQ(w->contentSize().height(), 437);
}

TEST_F(Fold, AWindowLeftUnplacedOpensFoldedAndUnfoldsTo437)
{
    // Set before open(), which places the window; 5000, 5000 lies outside the 1280 by 1024 fake
    // screen.
    app->Prefs_Window_Left = 5000;
    app->Prefs_Window_Top = 5000;
    Dlg_Dumper* w = open();
    EXPECT_EQ(w->contentSize().height(), 243);
    EXPECT_FALSE(w->DisclosureTriangle1()->isChecked());
    EXPECT_FALSE(shown(w));
    click(w);
    EXPECT_EQ(w->contentSize().height(), 437);
    EXPECT_TRUE(shown(w));
}

TEST_F(Fold, ClosingAFoldedWindowStoresItsFoldedBounds)
{
    Dlg_Dumper* w = open();
    click(w);
    // The whole window's height, bars included, so more than the content's 243; read before
    // close() so that w isn't needed after it.
    const int folded = w->height();
    w->close();
    EXPECT_EQ(app->Prefs_Window_Height, folded);
    // The next window opens at the minimum, unfolded.
    Dlg_Dumper* next = open();
    EXPECT_EQ(next->contentSize().height(), 437);
}
