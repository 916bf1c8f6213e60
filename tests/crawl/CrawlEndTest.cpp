/*
 * Checks three decisions taken when a crawl finishes or fails. decideFinish() says from the
 * crawl's state and the queue whether it is over, finishMessage() puts the row count into the
 * completion text, and crawlFailureOf() tells why a crawl failed. The results depend on the
 * arguments alone, so each test is a table of inputs and answers.
 */
#include "crawl/CrawlEnd.h"

#include <gtest/gtest.h>

using namespace ferrovane;

TEST(CrawlEnd, DecidesWhetherAFinishEndsTheCrawl)
{
    struct Case {
        CrawlState state;
        bool rowFree;
        bool rowHeld;
        bool idleConnection;
        FinishDecision decision;
    };
    // The first field of the decision says that the crawl is over. The last is true only for a
    // running crawl with both a free row and an idle connection, whether or not other rows are
    // held. With a free row but no idle connection the crawl simply goes on.
    const Case cases[] = {
        // Running: over only when nothing is free and nobody works on a claimed row.
        {CrawlState::Running, false, false, true, {true, EndMarks::None, false}},
        {CrawlState::Running, false, false, false, {true, EndMarks::None, false}}, // an empty queue ends too
        {CrawlState::Running, false, true, true, {false, EndMarks::None, false}},  // others still fetch
        {CrawlState::Running, true, true, true, {false, EndMarks::None, true}},
        {CrawlState::Running, true, false, true, {false, EndMarks::None, true}}, // never stalls on free rows
        {CrawlState::Running, true, true, false, {false, EndMarks::None, false}},
        // Paused, cancelling and idle windows are over whatever the queue holds.
        {CrawlState::Paused, true, true, true, {true, EndMarks::Pause, false}},
        {CrawlState::Paused, false, false, false, {true, EndMarks::Pause, false}},
        {CrawlState::Cancelling, true, true, true, {true, EndMarks::Cancel, false}},
        {CrawlState::Cancelling, false, false, false, {true, EndMarks::Cancel, false}},
        {CrawlState::Idle, true, false, true, {true, EndMarks::None, false}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(decideFinish(c.state, c.rowFree, c.rowHeld, c.idleConnection), c.decision)
            << int(c.state) << c.rowFree << c.rowHeld << c.idleConnection;
}

TEST(CrawlEnd, FillsTheRowCountIntoTheCompletionMessageOnly)
{
    const QString complete = QStringLiteral("Web site process complete. % file(s) processed!");
    struct Case {
        const char* message;
        qint64 rows;
        const char* shown;
    };
    // The count is filled in only when the message equals the completion text, which is why "Done
    // at 100%" comes back unchanged. Counts are grouped: 1234 is shown as 1,234.
    const Case cases[] = {
        {"Web site process complete. % file(s) processed!", 1234,
         "Web site process complete. 1,234 file(s) processed!"},
        {"Web site process complete. % file(s) processed!", 7,
         "Web site process complete. 7 file(s) processed!"},
        {"Process paused!", 7, "Process paused!"},
        {"Done at 100%", 7, "Done at 100%"}, // another message keeps its "%"
    };
    for (const Case& c : cases)
        EXPECT_EQ(finishMessage(QString::fromUtf8(c.message), complete, c.rows), QString::fromUtf8(c.shown));

    // Another language: only the first "%" of that language's text is replaced.
    const QString other = QStringLiteral("Fertig: % Dateien (%)");
    EXPECT_EQ(finishMessage(other, other, 3), "Fertig: 3 Dateien (%)");
}

TEST(CrawlEnd, AFailedCrawlRefusedWith401AsksForTheUserNameAndPassword)
{
    struct Case {
        qint64 refused;
        bool authenticated;
        CrawlFailure why;
    };
    // Without a refusal the site counts as unreachable, even if a password was given. With at
    // least one, the flag decides whether a password is still to be asked for or the one given was
    // refused.
    const Case cases[] = {
        {0, false, CrawlFailure::Unreachable},
        {0, true, CrawlFailure::Unreachable},
        {1, false, CrawlFailure::AsksForPassword},
        {3, true, CrawlFailure::RefusedPassword},
    };
    for (const Case& c : cases)
        EXPECT_EQ(crawlFailureOf(c.refused, c.authenticated), c.why) << c.refused << c.authenticated;
}
