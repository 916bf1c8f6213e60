// The network side of one HTTP client: its libcurl easy handle and the client's own cache of
// open connections, both kept from request to request so that its connections stay open for the
// next, and the intake of the reply in flight (status
// lines, headers, body, limit, progress). Everything but construction runs on the network
// thread (HttpNetwork) that drives the handle.
#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <QByteArray>
#include <QList>

#include <curl/curl.h>

#include "platform/HttpHandOver.h"

namespace ferrovane::platform {

class HttpLink;

class HttpTransfer {
public:
    explicit HttpTransfer(std::shared_ptr<HttpLink> link)
        : m_link(std::move(link))
        , m_serial(s_made.fetch_add(1, std::memory_order_relaxed))
    {
    }
    HttpTransfer(const HttpTransfer&) = delete;
    HttpTransfer& operator=(const HttpTransfer&) = delete;
    ~HttpTransfer();

    // The clock of every deadline of the network thread, in milliseconds.
    static qint64 nowMs();
    // The network thread's clock as of the start of its current turn: what the callbacks of the
    // turn stamp their activity with, a read of the clock less per header line and piece.
    static void startTurn(qint64 nowMs) { s_turnMs = nowMs; }

    const std::shared_ptr<HttpLink>& link() const { return m_link; }
    // The transfer's number in the order transfers were made: the network threads take them in turn.
    unsigned serial() const { return m_serial; }
    quint64 requestId() const { return m_order.id; }
    // The easy handle, made on first use; null when libcurl could not make one.
    CURL* handle();
    void releaseHandle();

    // Sets the handle up for a new request. False when it cannot be sent: failure() is then set.
    bool begin(HttpRequestOrder order, qint64 nowMs);
    // The request's end as libcurl reports it. The answer is the outcome to hand over, or none
    // when the server asked for credentials: question() then holds the question.
    std::optional<HttpOutcome> finish(CURLcode code);
    const std::optional<HttpQuestion>& question() const { return m_question; }
    // The client's answer to question(): true when the request is to be sent again with the
    // credentials; otherwise the held reply is the outcome.
    bool answer(const HttpCredentials& credentials, std::optional<HttpOutcome>& outcome);
    // The request ends now with this failure.
    HttpOutcome failure(qint64 errorNumber) const;
    // Drops the request; its reply, if any came, is forgotten.
    void clear();

    // The inactivity limit: the request has had no sign of life for its time-out.
    bool isOverdue(qint64 nowMs) const
    {
        return m_order.id != 0 && !m_question && nowMs - m_lastActivityMs > m_timeoutMs;
    }
    qint64 overdueAt() const { return m_lastActivityMs + m_timeoutMs + 1; }
    // Progress not handed over yet: since when it waits, -1 when none does.
    qint64 progressDueSince() const { return m_progressDueSince; }
    HttpProgress takeProgress();

private:
    static size_t onHeader(char* data, size_t size, size_t count, void* self);
    static size_t onBody(char* data, size_t size, size_t count, void* self);
    static int onSending(void* self, char*, char*, int, int);
    static int onUpload(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t uploaded);
    bool takeHeaderLine(QByteArrayView line);
    void addHeader(QByteArrayView name, QByteArrayView value);
    QByteArrayView valueAt(qsizetype at) const { return at < 0 ? QByteArrayView() : m_headers[at].value; }
    bool takeBody(QByteArrayView piece);
    static bool isPlain(const HttpRequestOrder& order);
    QByteArray encodedUrl(const QString& url);
    static bool copiedAsItStands(QStringView rest, char* out);
    void setUp();
    void setRequestParts(bool afterReset);
    void setHeaders();
    void resetReply();
    void touch();
    void progressDue();
    HttpOutcome reply();
    qint64 errorNumberOf(CURLcode code);

    static inline thread_local qint64 s_turnMs = 0;
    static inline std::atomic<unsigned> s_made{0};

    std::shared_ptr<HttpLink> m_link;
    unsigned m_serial = 0;
    CURL* m_handle = nullptr;
    // The client's connections, kept apart from the other clients': in one cache for all, libcurl
    // hands every request the first idle connection, so one connection carries most of a crawl
    // until the server's limit of requests per connection closes it and another is opened.
    CURLSH* m_connections = nullptr;
    curl_slist* m_requestHeaders = nullptr;
    // What the handle was set up with, and whether the next plain request may keep it.
    QList<HttpHeader> m_setUpHeaders;
    qint64 m_setUpTimeoutMs = 0;
    bool m_settled = false;
    HttpRequestOrder m_order;
    QByteArray m_url;
    // The scheme and authority of the last request, as written and encoded.
    QString m_origin;
    QByteArray m_encodedOrigin;
    qint64 m_timeoutMs = 0;
    qint64 m_lastActivityMs = 0;
    char m_errorText[CURL_ERROR_SIZE] = {};
    // The proxy, and the way it asked for its credentials the first time (a libcurl auth bit;
    // 0 until known), so that later requests answer at once.
    HttpProxySetting m_provenProxy;
    unsigned long m_proxyAuth = 0;

    // The reply in flight; a status line starts it over (interim replies, authentication).
    qint64 m_status = 0;
    QByteArray m_reason;
    QList<HttpHeader> m_headers;
    // Where the first Content-Length, Content-Encoding and Transfer-Encoding are; -1 for none.
    qsizetype m_lengthAt = -1;
    qsizetype m_codingAt = -1;
    qsizetype m_framingAt = -1;
    bool m_headersDone = false;
    qint64 m_announced = -1;
    bool m_streaming = false;
    QByteArray m_body;
    qint64 m_bodyBytes = 0;
    // Our own failure that ended the transfer from a callback (over the limit); 0 when none.
    qint64 m_failure = 0;
    bool m_asked = false;
    std::optional<HttpQuestion> m_question;
    unsigned long m_challenge = 0;
    // The request has gone with the client's credentials once; libcurl's own try with them again
    // (after a refused Digest answer) is stopped.
    bool m_answered = false;
    bool m_answerSent = false;
    bool m_answerRefused = false;
    // Times the request went out (libcurl sends it again on a kept-alive connection found dead).
    int m_sendings = 0;

    // The last reply's headers and reason, whose copies the next reply shares where they match.
    // The list itself is shared with the client, which only reads it.
    QList<HttpHeader> m_lastHeaders;
    QByteArray m_lastReason;

    HttpProgress m_progress;
    qint64 m_progressDueSince = -1;
    curl_off_t m_uploaded = 0;
};

} // namespace ferrovane::platform
