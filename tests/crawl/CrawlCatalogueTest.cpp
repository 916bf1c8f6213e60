// The crawl's data classes over the real catalogue texts.
#include "crawl/CrawlCatalogue.h"

#include <gtest/gtest.h>

#include "crawl/CrawlEnd.h"
#include "crawl/QueueModel.h"
#include "crawl/StartText.h"

using namespace ferrovane;

TEST(CrawlCatalogue, TheQueueWritesAndRecognisesTheCataloguesMarks)
{
    QueueModel queue(queueTextsFromCatalogue());
    for (int i = 0; i < 3; ++i)
        queue.newURL(QString(), QStringLiteral("http://h/%1").arg(i), QString(), 0);
    EXPECT_EQ(queue.cell(0, QueueRow::StatusText), "Queued...");
    // The second argument, 3, is the number that appears in the status mark.
    queue.selectionLock(0, 3);
    EXPECT_EQ(queue.cell(0, QueueRow::StatusText), "[3] Activated");
    // An error finishes the row: the status shows the code, and the lock mark becomes the
    // catalogue's word for done, which lockState() reads back below.
    queue.fileDownloadError(0, 404, QStringLiteral("Not Found"), 4, {});
    EXPECT_EQ(queue.cell(0, QueueRow::StatusText), "[Error 404]");
    EXPECT_EQ(queue.cell(0, QueueRow::LockMark), Multilingua::kDone());
    // The state is recognised from the text in the cell, so the words written and the words
    // compared must come from the same catalogue.
    queue.setCell(1, QueueRow::LockMark, Multilingua::kCancelled());
    EXPECT_EQ(queue.lockState(0), QueueRow::Lock::Done);
    EXPECT_EQ(queue.lockState(1), QueueRow::Lock::Cancelled);
    EXPECT_EQ(queue.headerData(4, Qt::Horizontal).toString(), "Results");
}

TEST(CrawlCatalogue, TheCompletionTextComesFromTheCatalogue)
{
    // The message equals the completion text, which is what lets the count be filled in.
    EXPECT_EQ(finishMessage(kErrors::kStatus_DownloadComplete(), kErrors::kStatus_DownloadComplete(), 1234),
              "Web site process complete. 1,234 file(s) processed!");
    EXPECT_TRUE(isUntitledTitle(QStringLiteral("untitled 2"), GenericStrings::kUntitled()));
}
