// The connection's frame: creation, settings, the start and transport events, and the
// transport errors with their retries.
#include "engine/HTTP_Socket.h"

#include <algorithm>

#include <QDateTime>
#include <QStringBuilder>

#include "analysis/HtmlTagSearch.h"
#include "base/Failure.h"
#include "base/LogHost.h"
#include "base/TextUtils.h"
#include "engine/QueueColumns.h"
#include "engine/ReplyText.h"
#include "platform/Beep.h"
#include "platform/Clock.h"
#include "text/Catalogue.h"

using ferrovane::guarded;
using ferrovane::notNil;
using ferrovane::engine::paddedId;
using ferrovane::text::equalsIgnoringCase;
namespace Col = ferrovane::QueueColumn;
using Phase = ferrovane::engine::ConnectionState::Phase;

// The analysis's own text, defined in a header this file includes before this line, so it is
// made first.
const QString HTTP_Socket::kRegexHTML = ferrovane::analysis::kHtmlTagTemplate;
const QString HTTP_Socket::kRegexCSS1 = QStringLiteral(
    R"re(({-Tag-}\s*{-Attribute-}\s*\("*'*\s*)([^\s#"']+)(\s*"*'*\)))re");
const QString HTTP_Socket::kRegexCSS2 = QStringLiteral(
    R"re(({-Tag-}\s*{-Attribute-}\s*"*)([^\s"\(\)]+)("))re");

std::shared_ptr<HTTP_Socket> HTTP_Socket::create(const QString& startURL, qint64 connectionId,
                                                 std::shared_ptr<HTTP_InterfaceHandler> handler)
{
    return std::shared_ptr<HTTP_Socket>(new HTTP_Socket(startURL, connectionId, std::move(handler)),
                                        [](HTTP_Socket* socket) { socket->deleteLater(); });
}

HTTP_Socket::HTTP_Socket(const QString& startURL, qint64 connectionId,
                         std::shared_ptr<HTTP_InterfaceHandler> handler)
{
    guarded(QStringLiteral("[HTTP_Socket] HTTP_Socket (Method)"), [&] {
        Trace("Constructor", QStringLiteral("IN"));
        id = connectionId;
        QueueIndex = 0;
        InterfaceHandler = std::move(handler);
        StartingURL = startURL;
        Prefs_Download_Path = Multilingua::kDownloadsFolder();
        Link_Resolve(StartingURL);
        StartingHost = CurrentHost;
        StartingProtocol = CurrentProtocol;
        StartingPort = CurrentPort;
        CurrentReferer = PageURL();
        LinkReferer = CurrentReferer;
        HTTPTimeOut = std::make_unique<HTTP_TimeOut>(this);
        HTTPVrqHTTPSocket = std::make_unique<HTTP_Vrq_HTTPSocket>(this);
        m_retryPause.setSingleShot(true);
        m_retryPause.setTimerType(Qt::PreciseTimer);
        connect(&m_retryPause, &QTimer::timeout, this, &HTTP_Socket::RetryPauseEnded);
        crlf = QStringLiteral("\r\n");
        File_ModificationDate = ferrovane::platform::now();
        Regex_HTML = kRegexHTML;
        Regex_CSS1 = kRegexCSS1;
        Regex_CSS2 = kRegexCSS2;
        Init();
        Trace("Constructor", QStringLiteral("OUT"));
    });
}

HTTP_Socket::~HTTP_Socket()
{
    Trace("Destructor", QStringLiteral("IN"));
    if (HTTPTimeOut)
        HTTPTimeOut->stop();
    Trace("Destructor", QStringLiteral("OUT"));
}

std::shared_ptr<void> HTTP_Socket::keepAlive()
{
    return weak_from_this().lock();
}

bool HTTP_Socket::Tracing() const
{
    try {
        return ferrovane::logHost().Prefs_LogDebugInfo == 1;
    } catch (const ferrovane::Failure&) {
        return false;
    }
}

void HTTP_Socket::Trace(const char* method, const QString& text) const
{
    // Asked at every step of every reply: nothing is built while the trace is off.
    if (!Tracing())
        return;
    try {
        // The constructor's entry line comes before the number is set.
        const bool beforeNumber = qstrcmp(method, "Constructor") == 0 && text == u"IN";
        ferrovane::logHost().Log_DebugInfo(beforeNumber ? 0 : id,
                                           QStringLiteral("HTTP_Socket.") + QLatin1String(method), text);
    } catch (const ferrovane::Failure&) {
        // No application object (a connection outliving it): nothing to trace into.
    }
}

void HTTP_Socket::Init()
{
    CurrentCommand = Prefs_HeadBeforeGet == 1 ? QStringLiteral("HEAD") : QStringLiteral("GET");
}

void HTTP_Socket::HTTP_SetSecurity()
{
    // Read for its failure on a missing row only: the scheme comes from the row's own URL.
    ferrovane::text::leadingInteger(notNil(InterfaceHandler)->Send_GetListData(QueueIndex, Col::Secure));
}

void HTTP_Socket::Event_Connected()
{
    guarded(QStringLiteral("[HTTP_Socket] Connected (event)"), [&] {
        Trace("Connected", QStringLiteral("IN"));
        if (HTTPTimeOut)
            HTTPTimeOut->Reset();
        HTTP_Buffer.clear();
        LastErrorCode = 0;
        auto& h = *notNil(InterfaceHandler);
        const qint64 rows = h.Send_GetListCount();
        if (QueueIndex >= 1 && QueueIndex <= rows - 1
            && h.Send_GetListData(QueueIndex, Col::LockMark).isEmpty())
            h.Send_UpdateListRow(QueueIndex, Col::StatusText,
                                 u'[' + QString::number(id) + QStringLiteral("] ")
                                     + Multilingua::kConnected());
        if (id == 0)
            FetchOwnRow();
        else
            GotoNextURLinList();
        const QString line = u'[' + paddedId(id) + QStringLiteral("] ") + Multilingua::kConnectedToHost()
                             + QStringLiteral(" \"") + CurrentProtocol + CurrentHost + u'"';
        h.Send_UpdateProgress(line);
        Trace("Connected", QStringLiteral("OUT"));
    });
}

// Connection 0 works on the row it holds: the start row at a fresh start, or the row of a
// retry. It holds the row while it fetches it; a row that is finished (a resume) or that another
// connection has taken meanwhile is left, and the connection claims like the others.
void HTTP_Socket::FetchOwnRow()
{
    auto& h = *notNil(InterfaceHandler);
    const QString own = QString::number(id);
    const bool rowExists = QueueIndex < h.Send_GetListCount();
    const QString mark = rowExists ? h.Send_GetListData(QueueIndex, Col::LockMark) : QString();
    if (!rowExists || !(mark.isEmpty() || mark == own)) {
        GotoNextURLinList();
        return;
    }
    if (mark.isEmpty())
        h.Send_UpdateListRow(QueueIndex, Col::LockMark, own);
    m_state.moveTo(Phase::Working);
    CurrentDepthLevel = ferrovane::text::leadingInteger(h.Send_GetListData(QueueIndex, Col::Depth));
    HTTP_Retrieve();
}

const QString& HTTP_Socket::Numbered(NumberedText& cache, bool padded, const QString& part) const
{
    // The text kept holds its block, so a text at the same place is the same text.
    if (cache.of != id || cache.text.isNull() || cache.part.constData() != part.constData()
        || cache.part.size() != part.size()) {
        cache.of = id;
        cache.part = part;
        cache.text = u'[' % (padded ? IdText() : QString::number(id)) % QLatin1StringView("] ") % part;
    }
    return cache.text;
}

void HTTP_Socket::Event_SendingProgressed(qint64, qint64)
{
    guarded(QStringLiteral("[HTTP_Socket] SendComplete (event)"), [&] {
        Trace("SendComplete", QStringLiteral("IN"));
        auto& h = *notNil(InterfaceHandler);
        if (CurrentCommand == u"GET" || Prefs_HeadBeforeGet == 0)
            h.Send_UpdateProgress(Numbered(m_waitingForReply, true, Multilingua::kWaitingForReply()));
        if (!equalsIgnoringCase(h.Send_GetListData(QueueIndex, Col::LockMark), Multilingua::kDone()))
            h.Send_UpdateListRow(QueueIndex, Col::StatusText, Numbered(m_waitingRow, false, Multilingua::kWaiting()));
        ImgStartChrono = QDateTime::currentMSecsSinceEpoch();
        if (HTTPTimeOut)
            HTTPTimeOut->Reset();
        Trace("SendComplete", QStringLiteral("OUT"));
    });
}

// Bytes of the reply are arriving: the request is alive, however long the whole takes.
void HTTP_Socket::Event_DataArrived(qint64, qint64)
{
    if (HTTPTimeOut && HTTPTimeOut->running())
        HTTPTimeOut->Reset();
}

// Credentials go only to the start URL's origin: its scheme, host and port (the scheme's own
// port when none is written).
bool HTTP_Socket::MayAnswerCredentials() const
{
    const QUrl url = RequestURL();
    const bool startSecure = equalsIgnoringCase(StartingProtocol, QStringLiteral("https://"));
    const QString startScheme = startSecure ? QStringLiteral("https") : QStringLiteral("http");
    const int startPort = StartingPort != 0 ? int(StartingPort) : (startSecure ? 443 : 80);
    return !url.isEmpty() && equalsIgnoringCase(url.scheme(), startScheme)
           && equalsIgnoringCase(url.host(), StartingHost) && url.port(startSecure ? 443 : 80) == startPort;
}

bool HTTP_Socket::Event_AuthenticationRequested(const QString&, QString& userName, QString& password)
{
    if (!Prefs_Auth || !MayAnswerCredentials())
        return false;
    userName = Prefs_UserID;
    password = Prefs_Password;
    return true;
}

void HTTP_Socket::MarkRowFailed(qint64 errorNumber)
{
    MarkRowFailed(ferrovane::engine::failedStatusText(errorNumber));
}

void HTTP_Socket::MarkRowFailed(const QString& statusText)
{
    auto& h = *notNil(InterfaceHandler);
    h.Send_UpdateListRow(QueueIndex, Col::LockMark, Multilingua::kDone());
    h.Send_SetListRowPicture(QueueIndex, ferrovane::pictures::IconAlert());
    h.Send_UpdateListRow(QueueIndex, Col::TypeText, QStringLiteral("--"));
    h.Send_UpdateListRow(QueueIndex, Col::StatusText, statusText);
    h.Send_IncrementErrorCount();
    h.Send_RowFailed(QueueIndex);
}

void HTTP_Socket::GiveUpRow(qint64 errorNumber)
{
    HTTP_Buffer.clear();
    MarkRowFailed(errorNumber);
    GotoNextURLinList();
}

// A server that drops every connection is not asked again at once: the retries of one row wait
// a pause that doubles each time, while the row stays this connection's and the others go on.
void HTTP_Socket::RestartAfterPause(qint64 retry)
{
    if (HTTPTimeOut)
        HTTPTimeOut->stop();
    const qint64 doublings = std::clamp<qint64>(retry - 1, 0, 30);
    const qint64 pause = std::min(RetryPauseLimitMs, RetryPauseMs << doublings);
    m_retryPause.start(int(std::max<qint64>(pause, 0)));
}

void HTTP_Socket::RetryPauseEnded()
{
    const auto alive = keepAlive();
    guarded(QStringLiteral("[HTTP_Socket] Error (event)"), [&] {
        if (UserCancelRequested() || notNil(InterfaceHandler)->Send_isPaused())
            HTTP_Close();
        else
            Connect();
    });
}

void HTTP_Socket::Event_Error(const ferrovane::platform::HttpError& error)
{
    if (Page_KeepForLater([this, error] { Event_Error(error); }))
        return;
    const qint64 n = error.ErrorNumber;
    CurrentError = n;
    LastErrorCode = n;
    guarded(QStringLiteral("[HTTP_Socket] Error (event)"), [&] {
        const QString number = QStringLiteral("(Error# ") + QString::number(n) + u')';
        Trace("Error", QStringLiteral("IN ") + number);
        auto& h = *notNil(InterfaceHandler);
        // A row may be restarted this many times for transport failures before it is given up.
        constexpr qint64 kRetryBound = 30;
        if (!UserCancelRequested() && !h.Send_isPaused() && Prefs_LogTransactions == 1)
            HTTP_Log(ferrovane::engine::failedStatusText(n) + u' ' + PageURL());
        if (UserCancelRequested() || h.Send_isPaused()) {
            HTTP_Close();
        } else if (n > 1000 || n == 102 || n == 22 || n == 103 || n == 104) {
            const qint64 retry = h.Send_CountRetry(QueueIndex);
            const bool counted = n <= 1000 && n != 102;
            if (retry <= kRetryBound) {
                if (counted) {
                    h.Send_IncrementErrorCount();
                    h.Send_UpdateListRow(QueueIndex, Col::StatusText,
                                         QStringLiteral("Retry #") + QString::number(retry));
                }
                HTTP_Buffer.clear();
                Disconnect();
                RestartAfterPause(retry);
            } else if (n > 1000) {
                ferrovane::platform::beep();
                h.Send_CancelDump();
                h.Send_Finish(QStringLiteral("A fatal error ocurred. Check URL and retry."),
                              ferrovane::pictures::IconAlert());
            } else {
                GiveUpRow(n);
            }
        } else {
            MarkRowFailed(n);
            GotoNextURLinList();
        }
        Trace("Error", QStringLiteral("OUT ") + number);
    });
}
