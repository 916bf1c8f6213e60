// The address lists while the window is paced: filed rows wait for the next frame and go into
// each list in one insertion; then the newest row of the list on view is selected, that of a list
// not on view once its page is shown. Reset drops the waiting rows; pacing off shows them at once.
#include <QAction>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableView>
#include <gtest/gtest.h>

#include "CrawlWindowFixture.h"
#include "windows/crawl/Toolbar_Main.h"

using namespace ferrovane;

namespace {

// Rows enter through the session's own signal, so the tests need no crawl and decide themselves
// when a frame is shown.
class AddressListPacing : public ferrovane::testing::CrawlWindowFixture {
protected:
    static void file(Dlg_Dumper* w, AddressVerdict verdict, const QString& address)
    {
        // One address per signal, so thirty calls are thirty separate filings that the window has
        // to gather into one insertion.
        emit w->session().addressesFiled(
            {{verdict, address, QStringLiteral("http://e/p.html"), QStringLiteral("P")}});
    }
    static int rows(const QTableView* list) { return list->model()->rowCount(); }
    static int selectedRow(const QTableView* list)
    {
        const QModelIndexList selected = list->selectionModel()->selectedRows();
        // -1 stands for no selection and also for more than one row, so a row number means that it
        // alone is selected.
        return selected.size() == 1 ? selected[0].row() : -1;
    }
    // The row is wholly on view in its list.
    static bool onView(const QTableView* list, int row)
    {
        // visualRect is given in viewport coordinates, so the two rectangles compare directly; a
        // row cut by the edge does not count.
        return list->viewport()->rect().contains(list->visualRect(list->model()->index(row, 0)));
    }
};

} // namespace

TEST_F(AddressListPacing, FiledRowsWaitForTheFrameAndGoInOncePerList)
{
    Dlg_Dumper* w = open();
    w->Interface_SetPaced(true);
    // The spies count insertions and not rows, and must be in place before the first row is filed.
    QSignalSpy valid(w->LB_AddrList()->model(), &QAbstractItemModel::rowsInserted);
    QSignalSpy duplicate(w->LB_AddrList_Dup()->model(), &QAbstractItemModel::rowsInserted);
    for (int i = 0; i < 30; ++i)
        file(w, AddressVerdict::Valid, QStringLiteral("v%1@example.com").arg(i));
    file(w, AddressVerdict::Duplicate, QStringLiteral("v0@example.com"));
    file(w, AddressVerdict::Duplicate, QStringLiteral("v1@example.com"));
    EXPECT_EQ(rows(w->LB_AddrList()), 0) << "the rows wait for the frame";
    EXPECT_TRUE(valid.isEmpty());

    w->Interface_ShowFrame();
    ASSERT_EQ(valid.size(), 1);
    // The signal carries the parent, the first and the last row: 0 to 29 is all thirty rows in a
    // single insertion.
    EXPECT_EQ(valid[0][1].toInt(), 0);
    EXPECT_EQ(valid[0][2].toInt(), 29);
    ASSERT_EQ(duplicate.size(), 1);
    EXPECT_EQ(rows(w->LB_AddrList_Dup()), 2);
    EXPECT_EQ(w->LB_AddrList()->model()->index(29, 0).data().toString(), QStringLiteral("v29@example.com"));
    EXPECT_EQ(selectedRow(w->LB_AddrList()), 29) << "the newest row of the list on view";
    EXPECT_TRUE(onView(w->LB_AddrList(), 29)) << "and the list follows it";
    EXPECT_FALSE(onView(w->LB_AddrList(), 0));
    EXPECT_EQ(selectedRow(w->LB_AddrList_Dup()), -1) << "a list not on view waits for its page";
    EXPECT_TRUE(w->ToolbarMain()->ExportButton->isEnabled());

    // A frame with nothing waiting must not touch the model.
    w->Interface_ShowFrame();
    EXPECT_EQ(valid.size(), 1) << "nothing new, nothing inserted";
    w->RB_Dup()->click();
    EXPECT_EQ(selectedRow(w->LB_AddrList_Dup()), 1) << "selected when its page is shown";

    // Filed while pacing is still on, so this row waits until pacing is switched off, with no
    // frame shown in between.
    file(w, AddressVerdict::Duplicate, QStringLiteral("v2@example.com"));
    w->Interface_SetPaced(false);
    EXPECT_EQ(rows(w->LB_AddrList_Dup()), 3) << "pacing off shows what waits";
    EXPECT_EQ(selectedRow(w->LB_AddrList_Dup()), 2);
    file(w, AddressVerdict::Duplicate, QStringLiteral("v3@example.com"));
    EXPECT_EQ(rows(w->LB_AddrList_Dup()), 4) << "unpaced, a row goes in at once";

    // The duplicates are on view now, so these ten go into the valid list without being followed;
    // its selection catches up on the click, at row 39 of forty.
    for (int i = 30; i < 40; ++i)
        file(w, AddressVerdict::Valid, QStringLiteral("v%1@example.com").arg(i));
    w->RB_Valid()->click();
    EXPECT_EQ(selectedRow(w->LB_AddrList()), 39) << "the list shown again follows its newest row";
    EXPECT_TRUE(onView(w->LB_AddrList(), 39));
}

TEST_F(AddressListPacing, ResetDropsTheWaitingRows)
{
    Dlg_Dumper* w = open();
    // Filed before pacing starts, this row is in the list at once; the next one is still waiting
    // when the reset comes, so both kinds are covered.
    file(w, AddressVerdict::Bad, QStringLiteral("one@example"));
    w->Interface_SetPaced(true);
    file(w, AddressVerdict::Bad, QStringLiteral("two@example"));
    // The reset asks first; this is the answer that confirms it.
    alerts.answers = {platform::AlertAnswer::Action};
    w->List_Reset();
    // Had the waiting row outlived the reset, this frame would put it into the emptied list.
    w->Interface_ShowFrame();
    EXPECT_EQ(rows(w->LB_AddrList_Bad()), 0);
    // Shows that the list still takes rows after a reset, and that the dropped one does not arrive
    // along with a later one.
    file(w, AddressVerdict::Bad, QStringLiteral("three@example"));
    w->Interface_ShowFrame();
    ASSERT_EQ(rows(w->LB_AddrList_Bad()), 1);
    EXPECT_EQ(w->LB_AddrList_Bad()->model()->index(0, 0).data().toString(), QStringLiteral("three@example"));
}
