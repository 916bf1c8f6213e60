/*
 * Turns what the caller has found out about queue and pool into a verdict or a text, keeping no
 * state and changing nothing itself.
 */
#include "crawl/CrawlEnd.h"

#include "base/NumberFormat.h"
#include "base/TextUtils.h"

namespace ferrovane {

FinishDecision decideFinish(CrawlState state, bool anyRowFree, bool anyConnectionHoldsRow,
                            bool anyConnectionIdle)
{
    switch (state) {
    case CrawlState::Paused:
        return {true, EndMarks::Pause, false};
    case CrawlState::Cancelling:
        return {true, EndMarks::Cancel, false};
    case CrawlState::Idle:
        return {true, EndMarks::None, false};
    case CrawlState::Running:
        break;
    }
    // A connection still holding a row may yet find new links, so a queue without free rows does
    // not end the crawl by itself.
    if (!anyRowFree && !anyConnectionHoldsRow)
        return {true, EndMarks::None, false};
    return {false, EndMarks::None, anyRowFree && anyConnectionIdle};
}

QString finishMessage(const QString& message, const QString& completionText, qint64 rowCount)
{
    if (message.compare(completionText, Qt::CaseInsensitive) != 0)
        return message;
    return text::replaceFirst(message, u"%", formatNumber(double(rowCount), QStringLiteral("###,###,###")));
}

CrawlFailure crawlFailureOf(qint64 authRefusedRows, bool authenticated)
{
    // One refused row is enough to blame the password, even when other rows failed for different
    // reasons.
    if (authRefusedRows <= 0)
        return CrawlFailure::Unreachable;
    return authenticated ? CrawlFailure::RefusedPassword : CrawlFailure::AsksForPassword;
}

} // namespace ferrovane
