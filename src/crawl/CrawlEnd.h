// The decisions at the end of a crawl: whether a finish ends the crawl and which marks the queue
// then gets, and the completion message with its row count.
#pragma once

#include <QString>

namespace ferrovane {

enum class CrawlState { Idle, Running, Paused, Cancelling };

// Fresh look-ups of the captions the crawl state is held in.
struct CrawlCaptions {
    QString start;      // kStandardButtons.kStartBtn
    QString cancel;     // kStandardButtons.kCancelBtn
    QString resume;     // kStandardButtons.kResumeBtn
    QString cancelling; // Multilingua.kCancelling
};

enum class EndMarks { None, Pause, Cancel };

struct FinishDecision {
    bool over = false; // the crawl ends: drop the pool, stop the timers, reset or pause the window
    EndMarks marks = EndMarks::None;
    bool wakeIdle = false; // not over, and idle connections should claim the free rows
    bool operator==(const FinishDecision&) const = default;
};

// A paused, cancelling or idle window is over at once. A running crawl is over only when no
// queue row is free and no connection works on a claimed row; while rows are free and some
// connection is idle, the idle ones are woken instead.
FinishDecision decideFinish(CrawlState state, bool anyRowFree, bool anyConnectionHoldsRow,
                            bool anyConnectionIdle);

// The Finish event's message: the completion text (compared without regard to case) with its
// first "%" replaced by the queue's row count formatted "###,###,###"; any other message as is.
QString finishMessage(const QString& message, const QString& completionText, qint64 rowCount);

// Why a crawl in which every row failed got nothing: a site that refused rows with 401 asks for a
// user name and password (or did not take the ones the crawl sent); otherwise the address or the
// connection failed.
enum class CrawlFailure { Unreachable, AsksForPassword, RefusedPassword };
CrawlFailure crawlFailureOf(qint64 authRefusedRows, bool authenticated);

} // namespace ferrovane
