// One connection of a crawl session's pool: it claims rows of the session's work queue, fetches
// them, takes the replies apart, hands pages to page analysis and reports everything back
// through the session's event interface. It never touches a window control.
//
// The members are defined by topic: the connection's frame, start and transport events in
// engine/HTTP_Socket.cpp, the request in HTTP_Socket_Request.cpp, the replies in
// HTTP_Socket_Reply.cpp, the header pre-check in HTTP_Socket_HeaderCheck.cpp, row claiming in
// HTTP_Socket_Queue.cpp, the crawl logs in HTTP_Socket_Logs.cpp; the page steps (links, URLs,
// e-mail addresses, saving and re-linking) in HTTP_Socket_Links, _Url, _Mail and _Save.cpp,
// each over the functions of analysis/.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QByteArray>
#include <QDateTime>
#include <QSet>
#include <QString>
#include <QTimer>

#include "base/Table2D.h"
#include "engine/ConnectionState.h"
#include "engine/CrawlSettings.h"
#include "engine/HTTP_InterfaceHandler.h"
#include "engine/HTTP_TimeOut.h"
#include "engine/HTTP_Vrq_HTTPSocket.h"
#include "engine/cHTTPSocket.h"

class cURLExtractor;
namespace ferrovane::analysis {
struct PageJob;
} // namespace ferrovane::analysis
namespace ferrovane::engine {
struct HeadFacts;
class PageAnalyser;
struct Reply;
struct ReplyHeaders;
} // namespace ferrovane::engine

// The settings (Prefs_*) are the crawl's, handed over whole by the crawl session at a start or
// resume; the members keep the names the rest of the engine reads them by.
class HTTP_Socket : public cHTTPSocket,
                    public ferrovane::CrawlSettings,
                    public std::enable_shared_from_this<HTTP_Socket> {
    Q_OBJECT
public:
    // The pool's way to make a connection: shared ownership, released with deleteLater, so that a
    // connection dropped while one of its own methods runs lives until that method has returned.
    static std::shared_ptr<HTTP_Socket> create(const QString& startURL, qint64 connectionId,
                                               std::shared_ptr<HTTP_InterfaceHandler> handler);

    HTTP_Socket(const QString& startURL, qint64 connectionId, std::shared_ptr<HTTP_InterfaceHandler> handler);
    ~HTTP_Socket() override;

    void Init();
    void HTTP_SetSecurity();
    void GotoNextURLinList();
    void HTTP_Close();
    void HTTP_Log(const QString& message);
    void HTTP_ProcessData(const QByteArray& data);

    // The crawl's settings, as one value.
    ferrovane::CrawlSettings& settings() { return *this; }
    const ferrovane::CrawlSettings& settings() const { return *this; }

    // The user-cancel query polled after each piece of reply and after each link: the
    // connection's own cancel request, which the session's cancel makes.
    bool UserCancelRequested() const { return m_state.cancelRequested(); }

    // Where the connection is in the crawl. It changes only through the connection's own steps
    // and the few calls below, which are the pool's.
    const ferrovane::engine::ConnectionState& State() const { return m_state; }
    // The row of the page at the pool; with a request ahead, QueueIndex is already the next row.
    qint64 PageIndex() const
    {
        return m_state.is(ferrovane::engine::ConnectionState::Phase::Ahead) ? m_pageRequest.queueIndex : QueueIndex;
    }
    // The pool starts the connection: it claims its first row (connection 0 the row it holds).
    void Start();
    // The user's cancel: the connection closes at its next step.
    void Cancel();
    // An idle connection claims again.
    void Wake();
    // Through a pause, a connection whose page is analysed is kept only to apply that page; a
    // resume takes it back into the pool as it was.
    void KeepForPageOnly();
    void ResumeWithPage();
    // Leaves the crawl at once, without a word to the session: the session is closing.
    void Abandon();

    // The reply bytes the connection holds: text fed in pieces, or the client's reply until its
    // row is done.
    qint64 BufferedBytes() const;

    // Identity and links.
    qint64 id = 0;
    std::shared_ptr<HTTP_InterfaceHandler> InterfaceHandler;
    QString StartingHost;

    // Current request.
    qint64 QueueIndex = 0;
    QByteArray HTTP_Buffer;
    QString CurrentReferer;
    QString CurrentHost;
    QString CurrentURL;
    QString CurrentPath;

    // The pause before a row's transport retry: this many milliseconds, doubled with each retry
    // of the row, at most the limit.
    qint64 RetryPauseMs = 250;
    qint64 RetryPauseLimitMs = 5000;
    // Redirects followed from one queued URL; the row reached after them fails on another.
    static constexpr qint64 kRedirectLimit = 20;

    // Companions.
    std::unique_ptr<HTTP_TimeOut> HTTPTimeOut;
    std::unique_ptr<HTTP_Vrq_HTTPSocket> HTTPVrqHTTPSocket;

    // Link-discovery templates (the link is the second group).
    QString Regex_CSS1;
    QString Regex_CSS2;

    // The three templates as the constructor sets them.
    static const QString kRegexHTML;
    static const QString kRegexCSS1;
    static const QString kRegexCSS2;

protected:
    // Client events.
    void Event_Error(const ferrovane::platform::HttpError& error) override;
    void Event_Connected() override;
    void Event_ContentReceived(const QString& url, qint64 httpStatus, const QByteArray& content) override;
    void Event_SendingProgressed(qint64 bytesSent, qint64 bytesLeft) override;
    void Event_DataArrived(qint64 bytesReceived, qint64 bytesTotal) override;
    bool Event_AuthenticationRequested(const QString& realm, QString& userName, QString& password) override;
    std::shared_ptr<void> keepAlive() override;

    // Cookies received with replies: host, a TAB and the cookie text each; one empty entry at
    // creation.
    ferrovane::StringArray Cookies{0};

private:
    friend class HTTP_TimeOut;
    friend class HTTP_Vrq_HTTPSocket;
    friend struct HTTP_SocketProbe; // tests

    // Request.
    void HTTP_Retrieve();
    void HTTP_Get(const QString& method);

    // Replies.
    void HTTP_ReadParseFull();
    void HTTP_ReadParseHeader();
    bool HTTP_HandleHTTPStatusCode(const QString& header);
    QByteArray HTTP_CleanChunkedData(const QByteArray& text);
    QString HTTP_ShowStatus(qint64 code);
    void UpdateProgressData();
    // The row is done; bytes: its reply's length as text.
    void AddResultToQueue(qint64 bytes);

    // Logs.
    void HTTP_LogFullContents(const QByteArray& text);
    void HTTP_LogLinks(const QString& url);
    void HTTP_LogCookies(const QString& line);

    // The page steps, over page analysis.
    void Link_Parse(const QString& html);
    void Link_Resolve(const QString& url);
    void Mail_Extract(const QString& html);
    void Link_SeekLinks(const QString& html, const QString& tag, const QString& attribute,
                        const QString& templ);
    void Link_SeekData(const QString& html, const QString& tag, const QString& attribute,
                       const QString& templ);
    bool Link_isDuplicate(const QString& url);
    bool Link_isKeyKnown(const QString& key);
    void Link_Save(const QString& url, const QByteArray& content, const QString& mimeType,
                   const QString& lastModified, bool write);
    QString Link_Relink(const QString& currentURL, const QString& html);
    QString Link_RemoveStartingChars(const QString& text, const QString& prefix);
    QString Link_Relinker(const QString& url, const QString& html, const QString& attribute,
                          const QString& quote);
    QString Link_Encode(const QString& text);
    QString Link_Wash(const QString& text);
    QString HTTP_CleanHTML(const QString& html);
    bool Mail_ValidLine(const QString& line);
    // An address the extraction found: judged, then filed.
    void Mail_File(const QString& address);

    // The reply in its parts: the client's whole reply, its headers on the row, its body; the
    // pre-check's HEAD reply and its verdict (none when the reply's status refused the file).
    void HTTP_TakeReply(const ferrovane::engine::Reply& reply);
    // What every reply goes through, in pieces or whole: the watchdog, the counts, the contents
    // log and the progress around take (the bytes kept), then readHead or readFull.
    template <class Take, class Logged, class ReadHead, class ReadFull>
    void HTTP_Intake(qint64 bytes, const Take& take, const Logged& logged, const ReadHead& readHead,
                     const ReadFull& readFull);
    void HTTP_ReadHead(const ferrovane::engine::Reply& reply, qint64 bytes);
    void HTTP_JudgeHead(const std::optional<ferrovane::engine::HeadFacts>& facts);
    void HTTP_ReadReply(const ferrovane::engine::Reply& reply, qint64 bytes);
    void HTTP_ReadHeaders(const ferrovane::engine::ReplyHeaders& headers, qint64 bytes);
    void HTTP_ReadBody(const ferrovane::engine::ReplyHeaders& headers, QByteArray body, qint64 bytes,
                       bool fromBuffer);
    bool HTTP_HandleStatus(qint64 code, const std::optional<QString>& location, qint64 bytes);
    // The end of a reply whose page is done: its row's result, the buffer (when the reply was
    // read from it), the next row.
    void HTTP_FinishReply(qint64 bytes, bool fromBuffer);
    // A page's one road: analysed on the pool, whatever the settings, its findings applied here.
    void Page_Analyse(const ferrovane::engine::ReplyHeaders& headers, QByteArray body, qint64 bytes,
                      bool fromBuffer);
    void Page_Apply(const ferrovane::engine::PageAnalyser& page);
    // When a row is free already, the next request goes out while the page is analysed.
    void Page_RequestAhead(bool fromBuffer);
    // The page before the request ahead is applied: the connection goes on with that request.
    void Page_EndAhead();
    // A client or watchdog event of the request ahead waits until the page before it is
    // applied; false when no request is ahead.
    bool Page_KeepForLater(std::function<void()> event);
    // The claimed row as the current request: its URL parts, referer, command and depth.
    void TakeRow(qint64 row);
    // What a page is applied with while the next request is out: the request it came from.
    struct RequestState {
        qint64 queueIndex = 0;
        QString referer;
        QString host;
        QString url;
        QString path;
        QString command;
        QString protocol;
        qint64 port = 0;
        QString sessionUrl;
        qint64 statusCode = 0;
        QString contentHeader;
        qint64 depthLevel = 0;
        QString linkReferer;
        QString lineBreak;
    };
    RequestState Request_Now() const;
    void Request_Swap(RequestState& other);
    // Each part of self's current request with its place in kept, in one list for both of the above.
    template <class Self, class Each>
    static void Request_Parts(Self& self, RequestState& kept, const Each& each);
    RequestState m_pageRequest;
    std::function<void()> m_afterPage;
    // What a page's analysis needs of this connection, without the page.
    ferrovane::analysis::PageJob Page_NewJob();
    // A table as the page jobs share it: copied again only when it has changed.
    static const std::shared_ptr<const ferrovane::StringTable>& Page_SharedTable(
        std::shared_ptr<const ferrovane::StringTable>& shared, const ferrovane::StringTable& current);
    std::shared_ptr<const ferrovane::StringTable> m_sharedFileTypes;
    std::shared_ptr<const ferrovane::StringTable> m_sharedSkipRules;
    // The page's site and the start URL's site, as the page jobs' gate compares them: made again
    // only when the scheme, host or port, or the start URL, has changed.
    QString Page_Site();
    QString Page_StartSite();
    struct SiteOfPage {
        QString protocol;
        QString host;
        qint64 port = 0;
        QString site;
    } m_pageSite;
    struct SiteOfStart {
        QString url;
        QString site;
    } m_startSite;

    // Our own helpers.
    // Debug trace with this connection's number and the place "HTTP_Socket." + method.
    void Trace(const char* method, const QString& text) const;
    bool Tracing() const;
    // Starts the fetch of row QueueIndex on connection 0, holding the row's lock; claims the next
    // row instead when another connection holds it or it is done.
    void FetchOwnRow();
    // A claim that found no free row: stop, drop the request and tell the session.
    void GoIdle();
    // Gives the row up after too many retries: a failed row, and the connection moves on.
    void GiveUpRow(qint64 errorNumber);
    // Marks the row failed by a transport error and tells the session.
    void MarkRowFailed(qint64 errorNumber);
    // The same with the row's status text given.
    void MarkRowFailed(const QString& statusText);
    // Restarts after the pause due before the row's retry-th retry; the row stays held.
    void RestartAfterPause(qint64 retry);
    void RetryPauseEnded();
    // The client's settings from the crawl's: the user agent and the proxy.
    void ApplyClientSettings();
    // Whether credentials may be answered to the request in flight: only to the start URL's
    // scheme, host and port.
    bool MayAnswerCredentials() const;
    // The URL of the current parts, whole: scheme, host, port when written, directory and file.
    QString PageURL() const;
    // Asked several times for each page: made again only when a part has changed.
    mutable struct PageAddress {
        QString protocol;
        QString host;
        qint64 port = 0;
        QString directory;
        QString file;
        QString url;
    } m_pageAddress;
    // The connection's number as progress lines and logs show it, made again when it changes.
    const QString& IdText() const;
    mutable qint64 m_idTextOf = -1;
    mutable QString m_idText;
    // A status text of every request, "[number] " and a catalogue text, made again only when the
    // number or the text changes.
    struct NumberedText {
        qint64 of = -1;
        QString part;
        QString text;
    };
    const QString& Numbered(NumberedText& cache, bool padded, const QString& part) const;
    NumberedText m_waitingForReply;
    NumberedText m_waitingRow;
    // The host and port part of a connection log line, made again when the host or port changes.
    struct LogPlace {
        QString host;
        qint64 port = 0;
        QString text;
    };
    const QString& HTTP_LogPlace();
    LogPlace m_logPlace;

    // Current request.
    QString CurrentCommand;
    QString CurrentProtocol;
    qint64 CurrentPort = 0;
    QString Session_URL;
    qint64 HTTP_Status_Code = 0;
    QString CurrentContentHeader;
    qint64 CurrentError = 0;
    qint64 CurrentDepthLevel = 0;
    QString LinkReferer;
    QString CurrentPageTitle;
    qint64 ImgStartChrono = 0;
    bool File_Exists = false;
    QDateTime File_ModificationDate;
    QString LineBreak;
    QString crlf;
    QString StartingURL;
    // The start URL's scheme and port, for the credentials rule.
    QString StartingProtocol;
    qint64 StartingPort = 0;

    // Page analysis.
    std::shared_ptr<cURLExtractor> URLExtractor;
    QString Regex_HTML;
    // Page analysis may keep its own per-connection state here (compiled patterns and the like).
    struct AnalysisState;
    std::shared_ptr<AnalysisState> Analysis;

    // Case-folded cookie texts already in Cookies, so a repeat is found without a scan; the
    // initial empty entry is among them.
    QSet<QString> m_cookieTexts{QString()};
    // The length as text of the client's reply being read, until its row is done.
    qint64 m_replyInHand = 0;
    QTimer m_retryPause;
    ferrovane::engine::ConnectionState m_state;
};
