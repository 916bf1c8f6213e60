// The queue's indexes against plain walks over its cells, after long random mixes of the
// operations the crawl performs; and the claim's choices on the cases it is built for.
#include <random>

#include <gtest/gtest.h>

#include "QueueTestTexts.h"
#include "crawl/QueueModel.h"

using ferrovane::QueueModel;

namespace {

const QString kDone = QStringLiteral("Done");

QString markOf(const QueueModel& q, int r)
{
    return q.cell(r, QueueRow::LockMark);
}
// Compares without regard to case, so "Done" and "done" both count as finished; the random mix
// below writes both spellings.
bool isDone(const QueueModel& q, int r)
{
    return markOf(q, r).compare(kDone, Qt::CaseInsensitive) == 0;
}

// The search index walk exactly as the queue's handlers describe it.
int walkLastIndex(const QueueModel& q, int index)
{
    // Passes the finished rows from the index on and answers the row before the first unfinished
    // one, though not below 0. With marks Done, Done and empty, index 0 walks to row 2 and gives
    // 1. When the row at the index is itself unfinished, the answer is one lower than the index.
    int i = index;
    while (i <= q.count() - 1 && isDone(q, i))
        ++i;
    if (i <= q.count() - 1)
        return i == 0 ? 0 : i - 1;
    // Reached when no unfinished row lies at or after the index: the index stays where it was.
    return index;
}

// The claim's choice by walking the cells.
int walkClaim(const QueueModel& q, int index, int connection)
{
    const QString own = QString::number(connection);
    // The search begins SearchBack rows before the moved index, held at row 0 so that a low index
    // cannot give a negative row.
    const int start = std::max(walkLastIndex(q, index) - QueueModel::SearchBack, 0);
    for (int r = start; r < q.count(); ++r) {
        if (markOf(q, r).isEmpty())
            return r;
        // An own mark on the start row itself is passed here; the next loop, over the whole queue,
        // can still pick it.
        if (r > start && markOf(q, r) == own)
            return r;
    }
    for (int r = 0; r < q.count(); ++r)
        if (markOf(q, r) == own)
            return r;
    // The first loop has already looked for free rows from the start on, so a hit here lies before
    // the start.
    for (int r = 0; r < q.count(); ++r)
        if (markOf(q, r).isEmpty())
            return r;
    return -1;
}

// A failing ASSERT leaves only this function, so the caller has to ask HasFatalFailure to stop the
// run.
void expectIndexesMatchCells(const QueueModel& q, int step)
{
    int free = 0;
    int done = 0;
    std::map<int, std::vector<int>> held;
    for (int r = 0; r < q.count(); ++r) {
        const QString m = markOf(q, r);
        bool ok = false;
        // toInt would also accept "01"; comparing the mark with the number's own text below keeps
        // such a mark from counting as held.
        const int n = m.toInt(&ok);
        if (m.isEmpty()) {
            ++free;
            ASSERT_EQ(q.lockState(r), QueueRow::Lock::Free) << "step " << step;
        } else if (isDone(q, r)) {
            ++done;
            ASSERT_EQ(q.lockState(r), QueueRow::Lock::Done) << "step " << step;
        } else if (ok && m == QString::number(n)) {
            // Rows are gathered in ascending order, and the comparison with rowsHeldBy demands
            // that order too.
            held[n].push_back(r);
            ASSERT_EQ(q.holder(r), n) << "step " << step;
        }
    }
    ASSERT_EQ(q.freeCount(), free) << "step " << step;
    ASSERT_EQ(q.anyRowFree(), free > 0) << "step " << step;
    ASSERT_EQ(q.doneCount(), done) << "step " << step;
    ASSERT_EQ(q.anyRowClaimed(), !held.empty()) << "step " << step;
    // Must come after the check of held.empty(): held[n] inserts an empty list for a connection
    // without rows, and held would then no longer be empty.
    for (int n = 0; n < 4; ++n)
        ASSERT_EQ(q.rowsHeldBy(n), held[n]) << "step " << step << " connection " << n;
}

} // namespace

TEST(QueueIndex, AgreesWithWalksOverTheCellsAfterRandomOperations)
{
    const QString marks[] = {
        QString(), QStringLiteral("0"),    QStringLiteral("1"),         QStringLiteral("3"),
        kDone,     QStringLiteral("done"), QStringLiteral("Cancelled"), QStringLiteral("x")};
    // The generator gives the same sequence for the same seed and the remainder is taken directly,
    // so a failing step number can be reached again.
    for (const unsigned seed : {1u, 2u, 3u}) {
        QueueModel q(englishQueueTexts());
        std::mt19937 random(seed);
        auto pick = [&](int n) { return int(random() % unsigned(std::max(n, 1))); };
        // The test's own copy of the search index. Only the claim and getLastIndex branches move
        // it, and the comparison after each step shows that no other operation does.
        int index = 0;
        for (int step = 0; step < 6000; ++step) {
            const int op = pick(100);
            // An empty queue goes to the append branch whatever was drawn, so pick(rows) in the
            // other branches names an existing row.
            const int rows = q.count();
            if (op < 12 || rows == 0) {
                q.newURL(QString(), QStringLiteral("http://h/%1").arg(step), QString(), 0, 1);
            } else if (op < 35) {
                q.setCell(pick(rows), QueueRow::LockMark, marks[pick(8)]);
            } else if (op < 47) {
                const int r = pick(rows);
                const bool wasFree = markOf(q, r).isEmpty();
                ASSERT_EQ(q.selectionLock(r, pick(4)), wasFree);
            } else if (op < 55) {
                q.selectionRelease(pick(4), pick(rows));
            } else if (op < 72) {
                const int connection = pick(4);
                // Worked out before the claim changes the cells, and before index is moved:
                // walkClaim moves the index itself, so the other order could step back twice, from
                // 5 to 3 when rows 4 and 5 are both free.
                const int expected = walkClaim(q, index, connection);
                index = walkLastIndex(q, index);
                ASSERT_EQ(q.claimNext(connection), expected) << "step " << step;
                if (expected >= 0) {
                    ASSERT_EQ(markOf(q, expected), QString::number(connection));
                }
                // A successful claim leaves the connection with that one row. A failed one means
                // it held none, since an own mark anywhere would have been taken.
                ASSERT_EQ(q.rowsHeldBy(connection).size(), expected >= 0 ? 1u : 0u) << "step " << step;
            } else if (op < 82) {
                const int r = pick(rows);
                // A finished row refuses a second outcome: either call must then answer false and
                // leave the total alone.
                const bool acts = !isDone(q, r);
                const qint64 total = q.totalFilesDumped();
                ASSERT_EQ(op % 2 ? q.fileDownloadDone(r, QString(), {})
                                 : q.fileDownloadError(r, 404, QString(), 4, {}),
                          acts);
                ASSERT_EQ(q.totalFilesDumped(), total + (acts ? 1 : 0));
            } else if (op < 97) {
                index = walkLastIndex(q, index);
                ASSERT_EQ(q.getLastIndex(), index) << "step " << step;
            } else if (op < 99) {
                q.releaseRowsOf(pick(4));
            } else if (pick(2)) {
                q.freeUnfinished();
            } else {
                q.cancelUnfinished({});
            }
            ASSERT_EQ(q.currentIndex(), index);
            expectIndexesMatchCells(q, step);
            if (HasFatalFailure())
                return;
        }
    }
}

TEST(QueueIndex, ClaimTakesAStaleOwnMarkBeforeALaterFreeRowAndFreesTheOthers)
{
    QueueModel q(englishQueueTexts());
    for (int i = 0; i < 120; ++i)
        q.appendRow();
    for (int r = 0; r <= 100; ++r)
        q.setCell(r, QueueRow::LockMark, kDone);
    ASSERT_EQ(q.getLastIndex(), 100);
    // The search of connection 3 starts at row 75.
    q.setCell(75, QueueRow::LockMark, QStringLiteral("3"));
    q.setCell(76, QueueRow::LockMark, kDone);
    q.setCell(77, QueueRow::LockMark, QStringLiteral("3"));
    q.setCell(78, QueueRow::LockMark, QString());
    q.setCell(110, QueueRow::LockMark, QStringLiteral("3"));
    // Row 75 is the start row, so its 3 is passed; 76 is done; 77 is an own mark and is met before
    // the free row 78.
    EXPECT_EQ(q.claimNext(3), 77);
    EXPECT_EQ(q.cell(77, QueueRow::StatusText), "[3] Activated");
    EXPECT_EQ(markOf(q, 75), ""); // its stale mark would otherwise never be fetched
    EXPECT_EQ(markOf(q, 110), "");
    EXPECT_EQ(markOf(q, 76), "Done");
    EXPECT_EQ(markOf(q, 78), "");
    EXPECT_EQ(q.rowsHeldBy(3), std::vector<int>{77});
}

TEST(QueueIndex, ClaimNeverTakesARowHeldByAnotherConnectionDoneOrCancelled)
{
    QueueModel q(englishQueueTexts());
    for (int i = 0; i < 4; ++i)
        q.appendRow();
    q.setCell(0, QueueRow::LockMark, kDone);
    q.setCell(1, QueueRow::LockMark, QStringLiteral("2"));
    q.setCell(2, QueueRow::LockMark, QStringLiteral("Cancelled"));
    q.setCell(3, QueueRow::LockMark, QStringLiteral("2")); // the last row, held
    EXPECT_EQ(q.claimNext(5), -1);
    EXPECT_EQ(markOf(q, 3), "2");
    EXPECT_EQ(q.rowsHeldBy(2), (std::vector<int>{1, 3}));
    // A free row before the search start is still found rather than left behind.
    for (int r = 4; r < 60; ++r)
        q.appendRow();
    for (int r = 4; r < 60; ++r)
        q.setCell(r, QueueRow::LockMark, kDone);
    q.setCell(1, QueueRow::LockMark, kDone);
    q.setCell(2, QueueRow::LockMark, kDone);
    q.setCell(3, QueueRow::LockMark, kDone);
    q.appendRow(); // row 60 free: the index moves to 59, the search starts at 34
    ASSERT_EQ(q.getLastIndex(), 59);
    q.setCell(10, QueueRow::LockMark, QString());
    EXPECT_EQ(q.claimNext(1), 60);
    // Row 60 now belongs to connection 1 and no row carries a 2 any more, so only the last resort,
    // a free row before the start, gives row 10.
    EXPECT_EQ(q.claimNext(2), 10);
    EXPECT_EQ(q.claimNext(4), -1);
}
