/*
 * Measures how long a connection goes without progress and decides what becomes of its queue row
 * when the time is up. Reset moves the due time, often without touching the running timer, so a
 * firing may come early; onTimeout then waits out the rest. Only a firing that is neither held nor
 * early reaches Event_Action. That reads the row's marks and retry count through the target's
 * InterfaceHandler, and either connects again or moves on to the next URL.
 */
#include "engine/HTTP_TimeOut.h"

#include "base/Failure.h"
#include "base/TextUtils.h"
#include "engine/HTTP_Socket.h"
#include "engine/QueueColumns.h"
#include "engine/ReplyText.h"
#include "text/Catalogue.h"

namespace Col = ferrovane::QueueColumn;

HTTP_TimeOut::HTTP_TimeOut(HTTP_Socket* target)
    : Target(target)
{
    setSingleShot(true);
    connect(this, &QTimer::timeout, this, &HTTP_TimeOut::onTimeout);
}

void HTTP_TimeOut::Reset()
{
    // A time-out below one second counts as one second.
    const qint64 seconds = Target ? std::max<qint64>(Target->Prefs_TimeOut, 1) : 1;
    // The setting is held between one second and one day, so a setting of 0 gives 1000 ms and one
    // of 100000 gives 86400000 ms. The override skips both limits.
    const qint64 ms = periodOverrideMs > 0 ? periodOverrideMs : std::min<qint64>(seconds, 24 * 3600) * 1000;
    m_held = false;
    m_due = clockMs() + ms;
    // With a 60 s period started at 0 and a Reset at 10 s, the due time is 70 s and the timer
    // still ends at 60 s, so it is left running. A countdown that would end after the new due
    // time, as when the period was shortened, has to be started again.
    if (isActive() && m_armedUntil <= m_due)
        return;
    m_armedUntil = m_due;
    start(std::chrono::milliseconds(ms));
}

void HTTP_TimeOut::stop()
{
    m_held = false;
    QTimer::stop();
}

void HTTP_TimeOut::onTimeout()
{
    // The single-shot timer is inactive after this firing, so the next Reset starts a new
    // countdown instead of relying on this one.
    if (m_held)
        return;
    const qint64 left = m_due - clockMs();
    // The due time was moved while the timer ran: in the 60 s example, 10 s are left here.
    if (left > 0) {
        m_armedUntil = m_due;
        start(std::chrono::milliseconds(left));
        return;
    }
    Event_Action();
}

// A row is retried three times; the fourth time-out gives it up. A finished row is never freed
// or marked again: its first outcome stands, and the connection just moves on.
void HTTP_TimeOut::Event_Action()
{
    // The callback runs the whole action from its start, so the target and the row's marks are
    // read afresh then.
    if (!Target || Target->Page_KeepForLater([this] { Event_Action(); }))
        return;
    const auto alive = Target->keepAlive();
    HTTP_Socket& target = *Target;
    ferrovane::guarded(QStringLiteral("[HTTP_Timeout] Action (event)"), [&] {
        if (target.Prefs_LogTransactions == 1)
            target.HTTP_Log(QStringLiteral("+++ Socket #") + QString::number(target.id)
                            + QStringLiteral(" has timed out."));
        auto& h = *ferrovane::notNil(target.InterfaceHandler);
        const qint64 row = target.QueueIndex;
        const QString done = Multilingua::kDone();
        auto isDone = [&] {
            return h.Send_GetListData(row, Col::LockMark).compare(done, Qt::CaseInsensitive) == 0;
        };
        if (isDone()) {
            target.HTTP_Buffer.clear();
            target.GotoNextURLinList();
            return;
        }
        // The count is kept in the row itself: a stored 2 becomes 3 and connects again, a stored 3
        // becomes 4 and gives up.
        const qint64 count = ferrovane::text::leadingInteger(h.Send_GetListData(row, Col::RetryCount));
        h.Send_SetListRowPicture(row, ferrovane::pictures::IconAlert());
        const qint64 n = count + 1;
        h.Send_UpdateListRow(row, Col::RetryCount, QString::number(n));
        // Read once, before the texts below are written, so that a row already marked as an error
        // keeps its type text and, when given up, its status.
        const bool errorMark = h.Send_GetListData(row, Col::ErrorMark)
                                   .compare(GenericStrings::kError(), Qt::CaseInsensitive)
                               == 0;
        if (!errorMark) {
            h.Send_UpdateListRow(row, Col::TypeText, QStringLiteral("Timeout"));
            h.Send_UpdateListRow(row, Col::StatusText, QStringLiteral("[Timeout]"));
        }
        if (n <= 3) {
            target.HTTP_Buffer.clear();
            h.Send_UpdateListRow(row, Col::StatusText, QStringLiteral("Retry #") + QString::number(n));
            h.Send_UpdateListRow(row, Col::LockMark, QString());
            target.Connect();
        } else {
            h.Send_UpdateProgress(QStringLiteral("Timeout"));
            h.Send_IncrementErrorCount();
            // With this mark set, a later time-out on the same row takes the early way out above
            // and does not count the error twice.
            h.Send_UpdateListRow(row, Col::LockMark, done);
            // Given up, the row is a failed row: said in words and counted among the finished.
            if (!errorMark)
                h.Send_UpdateListRow(
                    row, Col::StatusText,
                    ferrovane::engine::failedStatusText(ferrovane::platform::HttpErrorNumber::TimedOut));
            h.Send_RowFailed(row);
            target.HTTP_Buffer.clear();
            target.GotoNextURLinList();
        }
    });
}
