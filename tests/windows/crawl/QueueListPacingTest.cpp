// The queue list while paced: new rows and changed cells reach the list only at a sync, each
// sync in one insert and one change; unpaced, at once.
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "crawl/QueueModel.h"
#include "crawl/QueueTexts.h"
#include "windows/crawl/QueueListModel.h"

using ferrovane::QueueModel;
using ferrovane::crawlwindow::QueueListModel;

namespace {

// Members are destroyed in reverse order, so the list goes before the queue it was given a pointer
// to. Swapping the two declarations would leave the list, for a moment, with a source that is
// already gone.
struct Lists {
    Lists() { list.setSourceModel(&queue); }
    // Each call makes two queue events: the appended row, then the change of its column 2.
    // Unpaced, that is one insert and one change for the list.
    int addRow(const QString& url)
    {
        const int row = queue.appendRow();
        queue.setCell(row, 2, url);
        return row;
    }
    QueueModel queue{ferrovane::QueueTexts{}};
    QueueListModel list;
};

} // namespace

TEST(QueueListPacing, UnpacedTheListFollowsEveryChange)
{
    Lists l;
    QSignalSpy inserted(&l.list, &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(&l.list, &QAbstractItemModel::dataChanged);
    l.addRow(QStringLiteral("a"));
    l.addRow(QStringLiteral("b"));
    EXPECT_EQ(l.list.rowCount(), 2);
    EXPECT_EQ(inserted.size(), 2);
    EXPECT_EQ(changed.size(), 2);
    EXPECT_EQ(l.list.index(1, 2).data().toString(), QStringLiteral("b"));
}

TEST(QueueListPacing, PacedRowsAndCellsWaitForTheSyncAndComeInOneStepEach)
{
    Lists l;
    l.addRow(QStringLiteral("a"));
    l.addRow(QStringLiteral("b"));
    l.list.setPaced(true);
    // The spies start after the first two rows and the switch to pacing, so their counts cover
    // only what the paced list announces.
    QSignalSpy inserted(&l.list, &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(&l.list, &QAbstractItemModel::dataChanged);
    for (int i = 0; i < 50; ++i)
        l.addRow(QStringLiteral("row %1").arg(i));
    // The two cells are set in the opposite order to their rows. The single change must span both,
    // from row 0, column 3 to row 1, column 4.
    l.queue.setCell(1, 4, QStringLiteral("Done"));
    l.queue.setCell(0, 3, QStringLiteral("text/html"));
    EXPECT_EQ(l.list.rowCount(), 2) << "new rows wait";
    EXPECT_TRUE(inserted.isEmpty());
    EXPECT_TRUE(changed.isEmpty());
    EXPECT_EQ(l.list.index(1, 4).data().toString(), QStringLiteral("Done"))
        << "a shown row reads the queue as it is";

    l.list.sync();
    ASSERT_EQ(inserted.size(), 1);
    // The arguments are the parent, the first and the last row: 50 rows after the two shown give 2
    // to 51. Their own column 2 edits belong to the insert; counted as changes, they would stretch
    // the range below to column 2 and row 51.
    EXPECT_EQ(inserted[0][1].toInt(), 2);
    EXPECT_EQ(inserted[0][2].toInt(), 51);
    ASSERT_EQ(changed.size(), 1) << "the changed cells of shown rows, in one change";
    const auto topLeft = changed[0][0].value<QModelIndex>();
    const auto bottomRight = changed[0][1].value<QModelIndex>();
    EXPECT_EQ(QPair(topLeft.row(), topLeft.column()), QPair(0, 3));
    EXPECT_EQ(QPair(bottomRight.row(), bottomRight.column()), QPair(1, 4));
    EXPECT_EQ(l.list.rowCount(), 52);

    l.list.sync();
    EXPECT_EQ(inserted.size(), 1) << "nothing new, nothing announced";
    EXPECT_EQ(changed.size(), 1);

    l.addRow(QStringLiteral("last"));
    l.list.setPaced(false);
    EXPECT_EQ(l.list.rowCount(), 53) << "switching pacing off shows what waits";
}

TEST(QueueListPacing, AClearedQueueEmptiesTheListAlsoWhilePaced)
{
    Lists l;
    l.list.setPaced(true);
    l.addRow(QStringLiteral("a"));
    l.list.sync();
    // This row is still waiting when the queue is cleared. It must be forgotten along with the
    // shown one, or the sync after "c" would count too many rows.
    l.addRow(QStringLiteral("b"));
    QSignalSpy reset(&l.list, &QAbstractItemModel::modelReset);
    l.queue.clear();
    EXPECT_EQ(reset.size(), 1);
    EXPECT_EQ(l.list.rowCount(), 0);
    l.addRow(QStringLiteral("c"));
    l.list.sync();
    EXPECT_EQ(l.list.rowCount(), 1);
    EXPECT_EQ(l.list.index(0, 2).data().toString(), QStringLiteral("c"));
}
