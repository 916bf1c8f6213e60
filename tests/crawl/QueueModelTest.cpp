/*
 * Drives the queue of crawl rows through its public calls and reads back cells, counters, signals
 * and model roles. Each test gets a fresh queue from the fixture, appends rows, often writes lock
 * marks straight into their cells to set up a state, and then claims, finishes, frees or cancels
 * rows. The lock mark ties these calls together: empty is a free row, a connection number a
 * claimed one, Done a finished one. The search index is state of its own: writing marks does not
 * move it, so tests that depend on it move it first.
 */
#include "crawl/QueueModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "QueueTestTexts.h"
#include "base/Failure.h"
#include "crawl/StartExpansion.h"

using ferrovane::OutOfBoundsException;
using ferrovane::QueueModel;

namespace {

const QString kDone = QStringLiteral("Done");

class QueueModelTest : public ::testing::Test {
protected:
    QueueModel queue{englishQueueTexts()};

    // Numbering starts at 0 on each call, so p0.html is row 0 only when the queue was empty
    // before. The rows are free, not secure and at depth 1.
    void addRows(int n)
    {
        for (int i = 0; i < n; ++i)
            queue.newURL(QStringLiteral("p%1.html").arg(i), QStringLiteral("http://h/p%1.html").arg(i),
                         QStringLiteral("http://h/"), 0, 1);
    }
    // Moves the search index to `index` the only way it moves: rows up to it done, then GetLastIndex.
    void moveSearchIndexTo(int index)
    {
        // Row index + 1 must exist and be unfinished. Were every later row done as well, the walk
        // would find no stop and the index would stay at its old value. The assertion ends only
        // this helper, not the test that called it.
        for (int r = 0; r <= index; ++r)
            queue.setCell(r, QueueRow::LockMark, kDone);
        ASSERT_EQ(queue.getLastIndex(), index);
    }
    QString mark(int row) const { return queue.cell(row, QueueRow::LockMark); }
    QString status(int row) const { return queue.cell(row, QueueRow::StatusText); }
};

} // namespace

TEST_F(QueueModelTest, PassesTheItemModelTesterThroughEveryKindOfChange)
{
    int warnings = 0;
    // The message handler is a plain function pointer, so the lambda cannot capture the counter; a
    // static pointer can be used without capture.
    static int* counter = nullptr;
    counter = &warnings;
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext&, const QString&) {
            if (type != QtDebugMsg && type != QtInfoMsg)
                ++*counter;
        });
    {
        // In Warning mode the tester reports a broken model rule as a log message instead of
        // ending the run, which is what the handler counts. The inner scope destroys the tester
        // before the previous handler is put back.
        QAbstractItemModelTester tester(&queue, QAbstractItemModelTester::FailureReportingMode::Warning);
        queue.appendRow();
        addRows(40);
        queue.appendStartRows({{QStringLiteral("http://a/1"), false}, {QStringLiteral("https://a/2"), true}},
                              {});
        queue.appendPoolStartRow(QStringLiteral("http://s/"), QStringLiteral("http://s/"), false,
                                 QStringLiteral("Icon_Server"));
        queue.setCell(3, QueueRow::TypeText, QStringLiteral("text/html"));
        queue.setPicture(4, QStringLiteral("IconAlert"));
        queue.selectionLock(5, 1);
        queue.claimNext(2);
        queue.countEmail(6);
        queue.fileDownloadDone(5, QStringLiteral("text/html"), QStringLiteral("Icon_OK_Thick"));
        queue.fileDownloadError(7, 404, QStringLiteral("Not Found"), 4, QStringLiteral("IconAlert"));
        queue.selectionRelease(2, 10);
        queue.freeUnfinished();
        queue.cancelUnfinished(QStringLiteral("IconStop"));
        // Rows are added again after the reset, so the tester also sees the model grow from empty
        // a second time.
        queue.clear();
        addRows(3);
    }
    qInstallMessageHandler(previous);
    EXPECT_EQ(warnings, 0);
}

TEST_F(QueueModelTest, ShowsCellsPictureTagsAndHeadersThroughTheModelRoles)
{
    queue.newURL(QStringLiteral("a.html"), QStringLiteral("http://h/a.html"), QStringLiteral("http://h/"), 1,
                 2);
    queue.setPicture(0, QStringLiteral("Icon_OK_Thick"));
    queue.countEmail(0);
    EXPECT_EQ(queue.data(queue.index(0, QueueRow::URL)).toString(), "http://h/a.html");
    EXPECT_EQ(queue.data(queue.index(0, QueueRow::Picture), Qt::DecorationRole).toString(), "Icon_OK_Thick");
    // The picture is offered as decoration on its own column only; other columns must answer an
    // invalid value, or views would draw it beside their text.
    EXPECT_FALSE(queue.data(queue.index(0, QueueRow::URL), Qt::DecorationRole).isValid());
    // The same column answers two texts: the full URL for display and the link as it stood on the
    // page for this role.
    EXPECT_EQ(queue.data(queue.index(0, QueueRow::ShownURL), QueueModel::FoundLinkRole).toString(), "a.html");
    EXPECT_EQ(queue.data(queue.index(0, QueueRow::StatusText), QueueModel::EmailCountRole).toLongLong(), 1);
    EXPECT_EQ(queue.headerData(0, Qt::Horizontal).toString(), "Status");
    EXPECT_EQ(queue.headerData(2, Qt::Horizontal).toString(), "URL");
    EXPECT_EQ(queue.headerData(3, Qt::Horizontal).toString(), "Type");
    EXPECT_EQ(queue.headerData(4, Qt::Horizontal).toString(), "Results");
    EXPECT_EQ(queue.headerData(5, Qt::Horizontal).toString(), "");
    EXPECT_EQ(queue.columnCount(), 16);
}

TEST_F(QueueModelTest, AppendsEmptyFreeRowsAndQueuedRowsForFoundLinks)
{
    EXPECT_EQ(queue.appendRow(), 0);
    for (int c = 0; c < QueueRow::ColumnCount; ++c)
        EXPECT_EQ(queue.cell(0, c), "") << c;
    // A row appended empty has no found link at all. That differs from a row whose found link is
    // an empty text, which reads back as "".
    EXPECT_FALSE(queue.foundLink(0));
    EXPECT_FALSE(queue.picture(0).isValid());

    // The secure flag comes in as a number and is kept as the text "1" or "0", so both values are
    // tried.
    for (const qint64 secure : {1, 0}) {
        const int r = queue.newURL(QStringLiteral("x/"), QStringLiteral("https://h/x/"),
                                   QStringLiteral("https://h/"), secure, 3);
        EXPECT_EQ(queue.cell(r, QueueRow::URL), "https://h/x/");
        EXPECT_EQ(queue.cell(r, QueueRow::ShownURL), "https://h/x/");
        EXPECT_EQ(queue.foundLink(r), QStringLiteral("x/"));
        EXPECT_EQ(status(r), "Queued...");
        EXPECT_EQ(queue.cell(r, QueueRow::Referer), "https://h/");
        EXPECT_EQ(queue.cell(r, QueueRow::Secure), secure ? "1" : "0");
        EXPECT_EQ(mark(r), "");
        EXPECT_FALSE(queue.picture(r).isValid());
        EXPECT_EQ(queue.depth(r), 3);
    }
    // The empty row and the two queued ones: a new row is free from the start, with no further
    // call needed.
    EXPECT_EQ(queue.freeCount(), 3);
}

TEST_F(QueueModelTest, StartRowsHaveDepthZeroAndTheCellsOfTheirKind)
{
    // The function is asked for a picture with each row's own URL, which is why row 1 must show
    // the icon text of p2.html. An empty function is accepted too, as other tests here pass one.
    queue.appendStartRows(
        {{QStringLiteral("http://h/p1.html"), false}, {QStringLiteral("https://h/p2.html"), true}},
        [](const QString& url) { return QVariant(QStringLiteral("icon:") + url); });
    queue.appendPoolStartRow(QStringLiteral("http://s/"), QStringLiteral("http://s/index"), false,
                             QStringLiteral("Icon_Server"));
    EXPECT_EQ(queue.cell(0, QueueRow::URL), "http://h/p1.html");
    EXPECT_EQ(queue.cell(0, QueueRow::ShownURL), "http://h/p1.html");
    // An ordinary start row was found on no page and names itself as referer, while the pool's row
    // takes the separate text handed in as second argument.
    EXPECT_EQ(queue.cell(0, QueueRow::Referer), "http://h/p1.html");
    EXPECT_EQ(status(0), "Queued...");
    EXPECT_EQ(queue.cell(0, QueueRow::Secure), "0");
    EXPECT_EQ(queue.cell(1, QueueRow::Secure), "1");
    EXPECT_EQ(queue.picture(1).toString(), "icon:https://h/p2.html");
    EXPECT_EQ(queue.cell(2, QueueRow::Referer), "http://s/index");
    EXPECT_EQ(status(2), ""); // the pool's start row has no status text
    EXPECT_EQ(queue.picture(2).toString(), "Icon_Server");
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(queue.depth(r), 0);
        EXPECT_EQ(mark(r), "");
        // Start rows come from no page, so there is no link text to remember.
        EXPECT_FALSE(queue.foundLink(r));
    }
}

TEST_F(QueueModelTest, SelectionLockTakesOnlyAFreeRow)
{
    struct Case {
        const char* mark;
        bool taken;
    };
    // Only the empty mark may be taken. A claimed, finished or cancelled row is refused, and so is
    // the lower-case "done".
    const Case cases[] = {{"", true}, {"3", false}, {"Done", false}, {"Cancelled", false}, {"done", false}};
    for (const Case& c : cases) {
        // Each case needs its own row 0; without the reset the marks and texts of the case before
        // would remain.
        queue.clear();
        addRows(1);
        queue.setCell(0, QueueRow::TypeText, QStringLiteral("text/html"));
        queue.setCell(0, QueueRow::StatusText, QStringLiteral("[3] Waiting..."));
        queue.setCell(0, QueueRow::LockMark, QString::fromUtf8(c.mark));
        EXPECT_EQ(queue.selectionLock(0, 5), c.taken) << c.mark;
        // A taken row loses the old type and gets a status naming the new connection. A refused
        // row must keep all three cells, since they belong to another holder or to an outcome.
        if (c.taken) {
            EXPECT_EQ(mark(0), "5");
            EXPECT_EQ(queue.cell(0, QueueRow::TypeText), "");
            EXPECT_EQ(status(0), "[5] Activated");
            EXPECT_EQ(queue.holder(0), 5);
        } else {
            EXPECT_EQ(mark(0), QString::fromUtf8(c.mark));
            EXPECT_EQ(queue.cell(0, QueueRow::TypeText), "text/html") << c.mark;
            EXPECT_EQ(status(0), "[3] Waiting...") << c.mark;
        }
    }
}

// A connection whose page is still out claims its next row beside it: its own marks stay, where
// the plain claim would free them and take its own stale row back.
TEST_F(QueueModelTest, AClaimBesideHeldRowsKeepsThemAndChangesNothingWhenNoRowIsFree)
{
    addRows(4);
    ASSERT_EQ(queue.claimNext(2), 0);
    ASSERT_TRUE(queue.selectionLock(2, 7));
    // Row 0 is held by connection 2 itself and row 1 is the first free one. The next call passes
    // row 2, held by 7, and takes row 3, after which nothing is left.
    EXPECT_EQ(queue.claimFree(2), 1);
    EXPECT_EQ(queue.rowsHeldBy(2), (std::vector<int>{0, 1}));
    EXPECT_EQ(status(1), "[2] Activated");
    EXPECT_EQ(queue.claimFree(2), 3) << "a row another connection holds is passed";
    const int before = queue.freeCount();
    EXPECT_EQ(queue.claimFree(2), -1);
    EXPECT_EQ(queue.freeCount(), before);
    // The failed claim must not have dropped rows 0, 1 and 3, whose pages may still be out.
    EXPECT_EQ(queue.rowsHeldBy(2), (std::vector<int>{0, 1, 3}));
    EXPECT_EQ(queue.holder(2), 7);
}

TEST_F(QueueModelTest, EachClaimWritesItsOwnConnectionsMarkAndStatus)
{
    // A connection claims again after another one claimed, and numbers far beyond a pool's.
    const int connections[] = {5, 0, 5, 12, 100000, 0, 100000};
    addRows(int(std::size(connections)));
    // Claiming a named row does not free the connection's other rows, unlike claimNext, so
    // connection 5 ends up with rows 0 and 2.
    for (int row = 0; row < int(std::size(connections)); ++row) {
        const int c = connections[row];
        ASSERT_TRUE(queue.selectionLock(row, c)) << row;
        EXPECT_EQ(mark(row), QString::number(c)) << row;
        EXPECT_EQ(status(row), QStringLiteral("[%1] Activated").arg(c)) << row;
        EXPECT_EQ(queue.holder(row), c) << row;
        EXPECT_EQ(queue.lockState(row), QueueRow::Lock::Claimed) << row;
    }
    EXPECT_EQ(queue.rowsHeldBy(5), (std::vector<int>{0, 2}));
    EXPECT_EQ(queue.rowsHeldBy(100000), (std::vector<int>{4, 6}));
    // Finishing a row must also take it out of its holder's list, or connection 5 would still seem
    // to hold row 2.
    queue.fileDownloadDone(2, QStringLiteral("text/html"), {});
    EXPECT_EQ(mark(2), "Done");
    EXPECT_EQ(queue.lockState(2), QueueRow::Lock::Done);
    EXPECT_EQ(queue.rowsHeldBy(5), (std::vector<int>{0}));
}

TEST_F(QueueModelTest, SelectionReleaseFreesOnlyTheConnectionsMarksInsideItsWindow)
{
    addRows(200);
    // Search index 10: the window is rows 0 to 55.
    moveSearchIndexTo(10);
    // Rows on both sides of the window's edge. It runs from 25 rows before the search index, held
    // at 0, to 25 rows after the row given: 10 - 25 becomes 0, and 30 + 25 is 55, so 56 is the
    // first row outside.
    for (int r : {0, 11, 40, 55, 56, 120})
        queue.setCell(r, QueueRow::LockMark, QStringLiteral("2"));
    // Marks inside the window that are not connection 2's own: another connection's number and a
    // cancelled row must both survive the release.
    queue.setCell(12, QueueRow::LockMark, QStringLiteral("3"));
    queue.setCell(13, QueueRow::LockMark, QStringLiteral("Cancelled"));
    queue.setCell(40, QueueRow::StatusText, QStringLiteral("[2] Waiting..."));
    queue.selectionRelease(2, 30);
    for (int r : {0, 11, 40, 55})
        EXPECT_EQ(mark(r), "") << r;
    // The status goes with the mark, so a freed row does not go on showing a connection that no
    // longer holds it.
    EXPECT_EQ(status(40), "");
    EXPECT_EQ(mark(56), "2");
    EXPECT_EQ(mark(120), "2");
    EXPECT_EQ(mark(12), "3");
    EXPECT_EQ(mark(13), "Cancelled");
    EXPECT_EQ(mark(10), "Done");
    EXPECT_EQ(queue.rowsHeldBy(2), (std::vector<int>{56, 120}));
}

TEST_F(QueueModelTest, SelectionReleaseWindowIsEmptyWhenTheSearchIndexLiesFarBeyondTheRow)
{
    addRows(200);
    moveSearchIndexTo(100);
    // The two marks lie on either side of the window's start at row 75, so neither may change
    // while the start lies beyond the end.
    queue.setCell(60, QueueRow::LockMark, QStringLiteral("2"));
    queue.setCell(101, QueueRow::LockMark, QStringLiteral("2"));
    queue.selectionRelease(2, 30); // window 75 to 55
    EXPECT_EQ(mark(60), "2");
    EXPECT_EQ(mark(101), "2");
    // The window stops at the last row.
    queue.selectionRelease(2, 190);
    // The end would be 190 + 25 = 215, past the last row 199. Row 101 lies between 75 and 199 and
    // is freed.
    EXPECT_EQ(mark(101), "");
}

TEST_F(QueueModelTest, GetLastIndexStopsBeforeTheFirstUnfinishedRow)
{
    struct Case {
        std::vector<const char*> marks;
        int start; // search index before the call
        int expected;
    };
    // The answer is the row before the first one that is not done. For Done, Done and empty the
    // walk stops at row 2 and gives 1; an unfinished row 0 gives 0, not -1.
    const Case cases[] = {
        {{"Done", "Done", ""}, 0, 1},
        {{"", "Done", "Done"}, 0, 0},
        {{"Done", "Done", "Done"}, 0, 0},      // every row done: unchanged
        {{"Done", "Done", "Cancelled"}, 0, 1}, // cancelled stops the walk
        {{"Done", "4", ""}, 0, 0},             // so does a claimed row
        {{"Done", "Done", "Done", "Done", ""}, 3, 3},
        {{}, 0, 0},
    };
    for (const Case& c : cases) {
        queue.clear();
        addRows(int(c.marks.size()));
        for (size_t r = 0; r < c.marks.size(); ++r)
            queue.setCell(int(r), QueueRow::LockMark, QString::fromUtf8(c.marks[r]));
        // The index cannot be set directly. For start 3, rows 0 to 3 are done and row 4 is free,
        // so a first call brings the index to 3 before the case's own marks are written back.
        if (c.start > 0) {
            // Reach the starting index with later rows done, then restore their marks.
            for (int r = 0; r <= c.start; ++r)
                queue.setCell(r, QueueRow::LockMark, kDone);
            ASSERT_EQ(queue.getLastIndex(), c.start);
            for (size_t r = 0; r < c.marks.size(); ++r)
                queue.setCell(int(r), QueueRow::LockMark, QString::fromUtf8(c.marks[r]));
        }
        EXPECT_EQ(queue.getLastIndex(), c.expected) << c.marks.size() << " rows from " << c.start;
        // currentIndex only reads what the last walk left, so it must agree with the value just
        // returned.
        EXPECT_EQ(queue.currentIndex(), c.expected);
    }
}

TEST_F(QueueModelTest, GetLastIndexStepsBackWhenItsOwnRowIsFreedAgain)
{
    addRows(10);
    moveSearchIndexTo(5); // rows 0..5 done, index 5
    queue.setCell(5, QueueRow::LockMark, QString());
    // The walk begins at row 5 itself, finds it unfinished at once and answers the row before it.
    // The index can therefore move down as well as up.
    EXPECT_EQ(queue.getLastIndex(), 4);
    // Every row from the index on done: the index stays.
    for (int r = 5; r < 10; ++r)
        queue.setCell(r, QueueRow::LockMark, kDone);
    // Now rows 4 to 9 are all done and the walk runs off the end, which leaves the index at 4
    // instead of moving it to the last row.
    EXPECT_EQ(queue.getLastIndex(), 4);
}

TEST_F(QueueModelTest, TheFirstOutcomeOfARowStands)
{
    addRows(3);
    queue.selectionLock(1, 0);
    queue.countEmail(1);
    EXPECT_TRUE(queue.fileDownloadDone(1, QStringLiteral("text/html"), QStringLiteral("Icon_OK_Thick")));
    // The row is already done, so a late error must be refused as a whole: the return value tells
    // the caller, and mark, type, status, picture, error mark and total stay as the first outcome
    // left them.
    EXPECT_FALSE(queue.fileDownloadError(1, 500, QStringLiteral("Internal Server Error"), 4,
                                         QStringLiteral("IconAlert")));
    EXPECT_FALSE(queue.fileDownloadDone(1, QStringLiteral("image/png"), QStringLiteral("other")));
    EXPECT_EQ(mark(1), "Done");
    EXPECT_EQ(queue.cell(1, QueueRow::TypeText), "text/html");
    // The status of a finished page is its address count, here the single countEmail call made
    // before the outcome.
    EXPECT_EQ(status(1), "1");
    EXPECT_EQ(queue.picture(1).toString(), "Icon_OK_Thick");
    EXPECT_EQ(queue.cell(1, QueueRow::ErrorMark), "");
    EXPECT_EQ(queue.totalFilesDumped(), 1);
    EXPECT_EQ(queue.doneCount(), 1);

    // A row marked done by another writer (a redirect) is not counted and not overwritten.
    queue.setCell(2, QueueRow::LockMark, kDone);
    EXPECT_FALSE(queue.fileDownloadError(2, 404, QStringLiteral("Not Found"), 4, {}));
    EXPECT_EQ(queue.totalFilesDumped(), 1);
    // doneCount follows the marks in the cells, whoever wrote them, while totalFilesDumped counts
    // only outcomes that were accepted. That is why they differ here: 2 against 1.
    EXPECT_EQ(queue.doneCount(), 2);
}

TEST_F(QueueModelTest, AFailedRowShowsTheErrorTextsAndTheRetries)
{
    addRows(1);
    queue.selectionLock(0, 2);
    EXPECT_TRUE(queue.fileDownloadError(0, 404, QStringLiteral("Not Found"), 4, QStringLiteral("IconAlert")));
    EXPECT_EQ(mark(0), "Done");
    // For a failed row the type column carries the reason text and the status column the code, so
    // neither shows a content type or an address count.
    EXPECT_EQ(queue.cell(0, QueueRow::TypeText), "Not Found");
    EXPECT_EQ(status(0), "[Error 404]");
    EXPECT_EQ(queue.cell(0, QueueRow::ErrorMark), "Error");
    EXPECT_EQ(queue.cell(0, QueueRow::RetryCount), "4");
    EXPECT_EQ(queue.picture(0).toString(), "IconAlert");
    EXPECT_EQ(queue.totalFilesDumped(), 1);
    // The error finishes the row, so the claim of connection 2 ends without a separate release.
    EXPECT_FALSE(queue.anyRowClaimed());
}

TEST_F(QueueModelTest, AFetchedPageShowsItsAddressCountGrouped)
{
    addRows(2);
    EXPECT_TRUE(queue.fileDownloadDone(0, QStringLiteral("text/html"), {}));
    EXPECT_EQ(status(0), "0"); // no valid address on the page
    EXPECT_EQ(queue.countEmail(1), 1);
    EXPECT_EQ(status(1), "1");
    // One address is already counted, so 1233 more make 1234, the first stretch here that needs a
    // thousands separator.
    for (int i = 0; i < 1233; ++i)
        queue.countEmail(1);
    EXPECT_EQ(status(1), "1,234");
    // Finishing the page must not reset or reformat the count gathered while it was read.
    queue.fileDownloadDone(1, QStringLiteral("text/html"), {});
    EXPECT_EQ(status(1), "1,234");
}

TEST_F(QueueModelTest, SelectsTheNextRowAfterAnOutcomeOrTheLastRowItself)
{
    addRows(3);
    EXPECT_EQ(queue.rowToSelectAfter(0), 1);
    EXPECT_EQ(queue.rowToSelectAfter(1), 2);
    // The last row has no successor, so it is answered itself; 3 would lie outside the queue.
    EXPECT_EQ(queue.rowToSelectAfter(2), 2);
}

TEST_F(QueueModelTest, LockMarksWrittenAsCellsKeepTheIndexes)
{
    addRows(4);
    queue.setCell(0, QueueRow::LockMark, QStringLiteral("0")); // connection 0 marks its start row
    queue.setCell(1, QueueRow::LockMark, QStringLiteral("done"));
    // "01" reads as the number 1 but is not how a claim writes it. It counts as Other, so it
    // belongs to no connection and is neither free nor done.
    queue.setCell(2, QueueRow::LockMark, QStringLiteral("01"));
    EXPECT_EQ(queue.lockState(0), QueueRow::Lock::Claimed);
    EXPECT_EQ(queue.holder(0), 0);
    EXPECT_EQ(queue.lockState(1), QueueRow::Lock::Done);
    EXPECT_EQ(queue.lockState(2), QueueRow::Lock::Other);
    EXPECT_EQ(queue.lockState(3), QueueRow::Lock::Free);
    // Only row 3, which nobody has written to, is free; marks written as cells must update the
    // counts just as claims do.
    EXPECT_EQ(queue.freeCount(), 1);
    EXPECT_EQ(queue.doneCount(), 1);
    EXPECT_EQ(queue.rowsHeldBy(0), std::vector<int>{0});
    // A text that is not plainly free is never claimed over.
    EXPECT_FALSE(queue.selectionLock(2, 1));
}

TEST_F(QueueModelTest, CellAccessOutsideTheQueueIsOutOfBounds)
{
    EXPECT_THROW(queue.cell(0, 0), OutOfBoundsException);
    addRows(1);
    EXPECT_THROW(queue.cell(-1, 0), OutOfBoundsException);
    // Columns run from 0 to 15, so 16 is the first one outside. Likewise row 1 is the first one
    // outside a queue of one row.
    EXPECT_THROW(queue.cell(0, 16), OutOfBoundsException);
    EXPECT_THROW(queue.setCell(1, 0, QStringLiteral("x")), OutOfBoundsException);
    EXPECT_THROW(queue.selectionLock(1, 0), OutOfBoundsException);
    EXPECT_THROW(queue.fileDownloadDone(1, QString(), {}), OutOfBoundsException);
    EXPECT_THROW(queue.countEmail(-1), OutOfBoundsException);
    EXPECT_THROW(queue.setPicture(3, {}), OutOfBoundsException);
    // A refused call must not add a row to make room for its index.
    EXPECT_EQ(queue.count(), 1);
}

TEST_F(QueueModelTest, EveryCellReadsBackWhatWasLastWrittenToItWhateverItsLength)
{
    // Rows keep their cells in different places by column and length; each must read back as
    // written, beside its neighbours, and an emptied cell must read empty again.
    addRows(3);
    const QString longText = QStringLiteral("a text longer than any short cell keeps: ") + QString(40, u'x');
    // The order makes one cell go from short to long, from long to empty and from empty to short
    // again, so a text left behind from the step before would show up.
    const QStringList texts{QStringLiteral("7"), longText, QString(), QStringLiteral("Done")};
    for (int c = 0; c < QueueRow::ColumnCount; ++c) {
        for (const QString& text : texts) {
            // The neighbours are read just before the write, so the comparison catches a write to
            // row 1 that spills into row 0 or 2.
            const QString before0 = queue.cell(0, c);
            const QString before2 = queue.cell(2, c);
            queue.setCell(1, c, text);
            EXPECT_EQ(queue.cell(1, c), text) << "column " << c << " text " << text.size();
            EXPECT_EQ(queue.cell(0, c), before0) << c;
            EXPECT_EQ(queue.cell(2, c), before2) << c;
            EXPECT_EQ(queue.data(queue.index(1, c)).toString(), text) << c;
        }
    }
    queue.setCell(1, QueueRow::Depth, longText);
    // A depth cell whose text is not a number reads as depth 0, though the cell itself keeps the
    // text.
    EXPECT_EQ(queue.depth(1), 0);
    queue.setCell(1, QueueRow::Depth, QStringLiteral("12"));
    EXPECT_EQ(queue.depth(1), 12);
    // Row 1 was left with a text in each column. After the reset, the columns that newURL does not
    // fill must read empty, not show what the earlier row 1 held.
    queue.clear();
    addRows(2);
    for (int c : {0, 6, 7, 8, 11, 12, 13, 14})
        EXPECT_EQ(queue.cell(1, c), "") << c;
}

TEST_F(QueueModelTest, TextsHandedAgainReadBackAsWrittenAcrossAFreshStart)
{
    // Callers hand the same few kept texts again and again, literals among them. After a fresh
    // start other texts of the same lengths come first and take the numbers the kept ones had;
    // every cell must still read its own text.
    const QString kept[] = {QStringLiteral("text/html"), QString::number(42), QStringLiteral("[3] Waiting"),
                            QString::fromLatin1("image/png"), QStringLiteral("1")};
    const int n = int(std::size(kept));
    // A text of the same length as the kept one but of a single repeated letter: for i = 1, "42"
    // gives "bb". Length alone therefore cannot tell the two apart.
    const auto other = [&](int i) { return QString(kept[i].size(), QChar(u'a' + i)); };
    for (int round = 0; round < 2; ++round) {
        queue.clear();
        addRows(2 * n);
        // Round 0 writes the kept texts first and round 1 the others, so a text remembered from
        // before the reset meets a different text in its old place.
        const auto first = [&](int i) { return round == 0 ? kept[i] : other(i); };
        const auto second = [&](int i) { return round == 0 ? other(i) : kept[i]; };
        for (int i = 0; i < n; ++i)
            queue.setCell(i, QueueRow::TypeText, first(i));
        for (int i = 0; i < n; ++i)
            queue.setCell(n + i, QueueRow::StatusText, second(i));
        // Reading starts only when all ten cells are written, so a later write that disturbed an
        // earlier cell is noticed.
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(queue.cell(i, QueueRow::TypeText), first(i)) << round << " " << i;
            EXPECT_EQ(queue.cell(n + i, QueueRow::StatusText), second(i)) << round << " " << i;
        }
    }
}

TEST_F(QueueModelTest, TheShownUrlAndTheFoundLinkKeepTheirTextsWhenTheUrlChangesUnderThem)
{
    addRows(1);
    queue.setCell(0, QueueRow::URL, QStringLiteral("http://h/moved.html"));
    EXPECT_EQ(queue.cell(0, QueueRow::URL), "http://h/moved.html");
    EXPECT_EQ(queue.cell(0, QueueRow::ShownURL), "http://h/p0.html");
    queue.setCell(0, QueueRow::URL, QStringLiteral("http://h/p0.html")); // back to the shown text
    // The URL was equal to the shown text for a moment. That must not tie the two together: when
    // the URL moves on, the shown text stays.
    queue.setCell(0, QueueRow::URL, QStringLiteral("http://h/again.html"));
    EXPECT_EQ(queue.cell(0, QueueRow::ShownURL), "http://h/p0.html");
    queue.setCell(0, QueueRow::ShownURL, QStringLiteral("shown"));
    queue.setCell(0, QueueRow::URL, QStringLiteral("http://h/last.html"));
    EXPECT_EQ(queue.cell(0, QueueRow::ShownURL), "shown");
    // The same from the other side: here the shown text is set to what the URL already is, and
    // must still stand alone when the URL changes.
    queue.setCell(0, QueueRow::ShownURL, QStringLiteral("http://h/last.html"));
    queue.setCell(0, QueueRow::URL, QStringLiteral("http://h/end.html"));
    EXPECT_EQ(queue.cell(0, QueueRow::ShownURL), "http://h/last.html");
    // The link p0.html was the end of the first URL, and it must outlast all the changes of both
    // cells above.
    EXPECT_EQ(queue.foundLink(0), QStringLiteral("p0.html"));

    // Found links as the end of their URL, as another text, empty, and the whole URL.
    const std::pair<const char*, const char*> links[] = {{"b.html", "http://h/b.html"},
                                                         {"./c.html", "http://h/c.html"},
                                                         {"", "http://h/d.html"},
                                                         {"http://h/e.html", "http://h/e.html"},
                                                         {"F.HTML", "http://h/f.html"}};
    // "F.HTML" matches the end of its URL only when case is ignored, so it must come back in
    // capitals and not as f.html. The empty link must come back as an empty text, not as no link.
    for (const auto& [link, url] : links) {
        const int r = queue.newURL(QString::fromUtf8(link), QString::fromUtf8(url),
                                   QStringLiteral("http://h/"), 0);
        EXPECT_EQ(queue.foundLink(r), QString::fromUtf8(link)) << link;
        EXPECT_EQ(queue.data(queue.index(r, QueueRow::ShownURL), QueueModel::FoundLinkRole).toString(), link);
        // Replacing the URL shows whether a link that was the end of the old URL is still read
        // correctly once that URL is gone.
        queue.setCell(r, QueueRow::URL, QStringLiteral("http://h/other/"));
        EXPECT_EQ(queue.foundLink(r), QString::fromUtf8(link)) << link;
        EXPECT_EQ(queue.cell(r, QueueRow::ShownURL), url);
    }
}

TEST_F(QueueModelTest, RowsKeepTheirOwnPicturesWhenTheyShareThem)
{
    addRows(4);
    queue.setPicture(0, QStringLiteral("Icon_OK_Thick"));
    queue.setPicture(1, QStringLiteral("Icon_OK_Thick"));
    queue.setPicture(2, QStringLiteral("IconAlert"));
    // Rows 0 and 1 were given equal pictures. Changing row 1 must replace its own picture, not the
    // one row 0 shows.
    queue.setPicture(1, QStringLiteral("IconStop"));
    EXPECT_EQ(queue.picture(0).toString(), "Icon_OK_Thick");
    EXPECT_EQ(queue.picture(1).toString(), "IconStop");
    EXPECT_EQ(queue.picture(2).toString(), "IconAlert");
    EXPECT_FALSE(queue.picture(3).isValid());
    // A picture may be any variant value, not only a text; an empty one takes the picture away
    // again.
    queue.setPicture(2, QVariant(qint64(42)));
    EXPECT_EQ(queue.picture(2).toLongLong(), 42);
    queue.setPicture(0, {});
    EXPECT_FALSE(queue.picture(0).isValid());
}

TEST_F(QueueModelTest, PauseFreesEveryRowThatIsNotDone)
{
    addRows(5);
    const char* marks[] = {"", "3", "Done", "Cancelled", "x"};
    for (int r = 0; r < 5; ++r) {
        queue.setCell(r, QueueRow::TypeText, QStringLiteral("t"));
        queue.setCell(r, QueueRow::StatusText, QStringLiteral("s"));
        queue.setCell(r, QueueRow::LockMark, QString::fromUtf8(marks[r]));
    }
    // The spy starts after the marks are written, because writing an empty mark as a cell
    // announces a free row too and would be counted.
    QSignalSpy freed(&queue, &QueueModel::rowsFreed);
    queue.freeUnfinished();
    // Cancelled rows and unknown marks are freed along with claimed ones; only a finished row
    // keeps its mark and texts.
    for (int r : {0, 1, 3, 4}) {
        EXPECT_EQ(mark(r), "") << r;
        EXPECT_EQ(queue.cell(r, QueueRow::TypeText), "") << r;
        EXPECT_EQ(status(r), "") << r;
    }
    EXPECT_EQ(mark(2), "Done");
    EXPECT_EQ(queue.cell(2, QueueRow::TypeText), "t");
    EXPECT_EQ(status(2), "s");
    EXPECT_EQ(queue.count(), 5);
    EXPECT_EQ(queue.freeCount(), 4);
    EXPECT_FALSE(queue.anyRowClaimed());
    // Four rows become free but the signal comes once for the whole call.
    EXPECT_EQ(freed.count(), 1);
}

TEST_F(QueueModelTest, CancelMarksUnfinishedRowsAndClosesRowsLeftProcessing)
{
    addRows(4);
    queue.setCell(1, QueueRow::LockMark, QStringLiteral("2"));
    queue.setCell(2, QueueRow::LockMark, kDone);
    // A row can be marked done while its status still says Processing. Cancelling gives it a
    // closing status and leaves its mark's meaning and its picture alone.
    queue.setCell(2, QueueRow::StatusText, QStringLiteral("Processing..."));
    queue.setPicture(2, QStringLiteral("Icon_OK_Thick"));
    queue.setCell(3, QueueRow::LockMark, kDone);
    queue.setCell(3, QueueRow::StatusText, QStringLiteral("5"));
    queue.cancelUnfinished(QStringLiteral("IconStop"));
    for (int r : {0, 1}) {
        EXPECT_EQ(status(r), "Cancelled");
        EXPECT_EQ(mark(r), "Cancelled");
        EXPECT_EQ(queue.picture(r).toString(), "IconStop");
    }
    EXPECT_EQ(status(2), "Done");
    EXPECT_EQ(queue.picture(2).toString(), "Icon_OK_Thick");
    // A finished row whose status is already a result, here an address count, is not touched.
    EXPECT_EQ(status(3), "5");
    EXPECT_FALSE(queue.anyRowFree());
    EXPECT_FALSE(queue.anyRowClaimed());
    // Cancelled rows count as taken: no claim finds anything.
    EXPECT_EQ(queue.claimNext(0), -1);
}

TEST_F(QueueModelTest, AFreshStartEmptiesTheQueueAndItsCounters)
{
    addRows(30);
    moveSearchIndexTo(20);
    // The row was never claimed, yet the outcome is accepted, which puts the total at 1 so that
    // the reset has something to clear.
    queue.fileDownloadDone(25, QString(), {});
    queue.addTransportRetry(26);
    queue.clear();
    EXPECT_EQ(queue.count(), 0);
    EXPECT_EQ(queue.currentIndex(), 0);
    EXPECT_EQ(queue.totalFilesDumped(), 0);
    EXPECT_FALSE(queue.anyRowFree());
    EXPECT_EQ(queue.doneCount(), 0);
    // Row 26 has to exist again: its retry count must be the new row's 0, not the 1 counted for
    // the old row at that place.
    addRows(27);
    EXPECT_EQ(queue.transportRetries(26), 0);
    EXPECT_EQ(queue.getLastIndex(), 0);
}

TEST_F(QueueModelTest, CountsTransportRetriesPerRow)
{
    addRows(2);
    EXPECT_EQ(queue.transportRetries(0), 0);
    EXPECT_EQ(queue.addTransportRetry(0), 1);
    EXPECT_EQ(queue.addTransportRetry(0), 2);
    EXPECT_EQ(queue.transportRetries(1), 0);
    // Freeing and claiming a row again keeps its count: it is the row's, not the claim's.
    queue.selectionLock(0, 1);
    // Releasing frees the row but leaves its retry count at 2, so handing it to another connection
    // does not start the count again.
    queue.releaseRowsOf(1);
    EXPECT_EQ(queue.transportRetries(0), 2);
}

TEST_F(QueueModelTest, DepthOfARowFoundOnAPageIsOneMoreThanThePages)
{
    queue.appendStartRows({{QStringLiteral("http://h/"), false}}, {});
    // The queue does not work out the depth from the referer; the caller passes the page's depth
    // plus one, so the parent row must be known when the link is queued.
    const int child = queue.newURL(QStringLiteral("a"), QStringLiteral("http://h/a"),
                                   QStringLiteral("http://h/"), 0, queue.depth(0) + 1);
    const int grandchild = queue.newURL(QStringLiteral("b"), QStringLiteral("http://h/a/b"),
                                        QStringLiteral("http://h/a"), 0, queue.depth(child) + 1);
    EXPECT_EQ(queue.depth(0), 0);
    // Depth 0 is kept as an empty cell, not as "0", and depth() reads it back as 0.
    EXPECT_EQ(queue.cell(0, QueueRow::Depth), "");
    EXPECT_EQ(queue.depth(child), 1);
    EXPECT_EQ(queue.depth(grandchild), 2);
    EXPECT_EQ(queue.cell(grandchild, QueueRow::Depth), "2");
}

TEST_F(QueueModelTest, AnnouncesFreeRowsButNotClaims)
{
    QSignalSpy freed(&queue, &QueueModel::rowsFreed);
    addRows(3);
    // Each newURL call announces its own row, so three rows give three signals.
    EXPECT_EQ(freed.count(), 3);
    queue.selectionLock(0, 1);
    // Row 0 is held by connection 1, so connection 2 gets row 1, the row released below.
    queue.claimNext(2);
    queue.fileDownloadDone(0, QString(), {});
    EXPECT_EQ(freed.count(), 3);
    queue.selectionRelease(2, 1);
    EXPECT_EQ(freed.count(), 4);
    // Row 0 was finished, and writing an empty mark into its cell makes it free again. That must
    // be announced like any other release.
    queue.setCell(0, QueueRow::LockMark, QString());
    EXPECT_EQ(freed.count(), 5);
}
