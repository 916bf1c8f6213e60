// The connection's side of the work queue: claiming the next row, going idle when none is
// free, closing, and reporting a fetched row.
#include "engine/HTTP_Socket.h"

#include "base/Failure.h"
#include "base/TextUtils.h"
#include "engine/QueueColumns.h"
#include "text/Catalogue.h"

using ferrovane::guarded;
using ferrovane::notNil;
namespace Col = ferrovane::QueueColumn;
using Phase = ferrovane::engine::ConnectionState::Phase;

// The session's queue chooses the row and marks it in one call, so no two connections ever hold
// the same row. Rows held by others, finished rows and cancelled rows are never taken; a
// connection that finds no free row goes idle and the crawl session decides what follows.
void HTTP_Socket::GotoNextURLinList()
{
    guarded(QStringLiteral("[HTTP_Socket] GotoNextURLinList (method)"), [&] {
        Trace("GotoNextURLinList", QStringLiteral("IN"));
        if (UserCancelRequested()) {
            HTTP_Close();
            Trace("GotoNextURLinList", QStringLiteral("OUT"));
            return;
        }
        auto& h = *notNil(InterfaceHandler);
        const qint64 chosen = h.Send_ClaimNext(id);
        if (chosen < 0) {
            GoIdle();
            Trace("GotoNextURLinList", QStringLiteral("OUT"));
            return;
        }

        m_state.moveTo(Phase::Working);
        TakeRow(chosen);
        if (LastErrorCode == 0) {
            HTTP_Retrieve();
        } else {
            LastErrorCode = 0;
            Connect();
        }
        Trace("GotoNextURLinList", QStringLiteral("OUT"));
    });
}

void HTTP_Socket::TakeRow(qint64 row)
{
    auto& h = *notNil(InterfaceHandler);
    QueueIndex = row;
    CurrentReferer = h.Send_GetListData(QueueIndex, Col::Referer);
    Link_Resolve(h.Send_GetListData(QueueIndex, Col::URL));
    // Link_Resolve has just made the page's address: the rows found on the page share that
    // text as their referer.
    LinkReferer = Session_URL;
    CurrentCommand = Prefs_HeadBeforeGet == 1 ? QStringLiteral("HEAD") : QStringLiteral("GET");
    CurrentDepthLevel = ferrovane::text::leadingInteger(h.Send_GetListData(QueueIndex, Col::Depth));
    HTTP_SetSecurity();
}

void HTTP_Socket::GoIdle()
{
    HTTP_Buffer.clear();
    m_retryPause.stop();
    if (HTTPTimeOut)
        HTTPTimeOut->stop();
    Disconnect();
    m_state.moveTo(Phase::Idle);
    notNil(InterfaceHandler)
        ->Send_Finish(kErrors::kStatus_DownloadComplete(), ferrovane::pictures::IconNote());
}

void HTTP_Socket::HTTP_Close()
{
    guarded(QStringLiteral("[HTTP_Socket] HTTP_Close (method)"), [&] {
        Trace("HTTP_Close", QStringLiteral("IN"));
        HTTP_Buffer.clear();
        m_retryPause.stop();
        m_afterPage = nullptr;
        auto& h = *notNil(InterfaceHandler);
        h.Send_SelectionRelease(id, QueueIndex);
        if (HTTPTimeOut)
            HTTPTimeOut->stop();
        Disconnect();
        m_state.moveTo(Phase::Closed);
        h.Send_Finish(kErrors::kStatus_DownloadComplete(), ferrovane::pictures::IconNote());
        Trace("HTTP_Close", QStringLiteral("OUT"));
    });
}

void HTTP_Socket::AddResultToQueue(qint64 bytes)
{
    notNil(InterfaceHandler)->Send_FileDownloadDone(QueueIndex, CurrentContentHeader, CurrentPath, bytes);
}

void HTTP_Socket::Start()
{
    if (!m_state.moveTo(Phase::Started))
        return;
    Connect();
}

void HTTP_Socket::Cancel()
{
    m_state.requestCancel();
}

void HTTP_Socket::Wake()
{
    if (!m_state.is(Phase::Idle) || !m_state.moveTo(Phase::Started))
        return;
    if (HTTPTimeOut)
        HTTPTimeOut->Reset();
    HTTP_Buffer.clear();
    GotoNextURLinList();
}

void HTTP_Socket::KeepForPageOnly()
{
    if (m_state.is(Phase::Ahead)) {
        // Only the page is kept: the request ahead is dropped, and its row is freed with the
        // other unfinished ones.
        m_afterPage = nullptr;
        if (HTTPTimeOut)
            HTTPTimeOut->hold();
        Disconnect();
        Request_Swap(m_pageRequest);
        m_pageRequest = {};
    }
    m_state.moveTo(Phase::KeptForPage);
}

void HTTP_Socket::ResumeWithPage()
{
    m_state.moveTo(Phase::Analysing);
}

void HTTP_Socket::Abandon()
{
    m_state.requestCancel();
    if (HTTPTimeOut)
        HTTPTimeOut->stop();
    m_afterPage = nullptr;
    HTTP_Buffer.clear();
    Disconnect();
    m_state.moveTo(Phase::Closed);
}
