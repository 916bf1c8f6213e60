// The asynchronous HTTP client the program fetches with: one request at a time, events for the
// reply, the sending progress, a server's request for credentials and transport errors, and,
// when asked for, the body of a successful reply piece by piece as it arrives.
//
// It smooths over Qt's defaults so that callers see what went over the wire: redirects are not
// followed, no cookie is stored or sent, the body is asked for unencoded and handed over whole
// and decoded (gzip or deflate sent anyway), 4xx and 5xx replies are replies, an interim 1xx
// reply is never the reply, a body over the limit ends the request as a failure, and a request
// that is replaced or disconnected raises no further event.
#pragma once

#include <memory>
#include <utility>

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSslCertificate>
#include <QString>
#include <QUrl>

class QAuthenticator;
class QNetworkAccessManager;
class QNetworkReply;

namespace ferrovane::platform {

struct HttpHeader {
    QByteArray name;
    QByteArray value;
    bool operator==(const HttpHeader&) const = default;
};

// What the error event carries: our own error number (see the table in HttpClient.cpp) and
// Qt's description of the failure.
struct HttpError {
    qint64 ErrorNumber = 0;
    QString Message;
};

// What a synchronous request ends with: the reply (any status) or the failure.
struct HttpSyncReply {
    bool received = false;
    qint64 status = 0;
    QByteArray content;
    HttpError error;
};

// The numbers the error event uses. Callers classify failures by these alone.
namespace HttpErrorNumber {
constexpr qint64 TimedOut = 22;
constexpr qint64 RemoteClosed = 103;
constexpr qint64 TemporaryFailure = 104;
constexpr qint64 ConnectionRefused = 1;
constexpr qint64 HostNotFound = 3;
constexpr qint64 TlsHandshakeFailed = 6;
constexpr qint64 ProxyFailure = 199;
// Failures of the reply itself, found by the client.
constexpr qint64 BodyTooLarge = 901;
constexpr qint64 UndecodableContent = 902;
constexpr qint64 InterimRepliesOnly = 903;
// Failures of the network session itself: 1000 + Qt's code.
constexpr qint64 SessionBase = 1000;
} // namespace HttpErrorNumber

// The largest body a reply may have; a longer one ends the request (not for streamed bodies).
constexpr qint64 kBodyLimit = qint64(64) * 1024 * 1024;

class HttpClient : public QObject {
    Q_OBJECT
public:
    explicit HttpClient(QObject* parent = nullptr);
    ~HttpClient() override;

    // Starts a request and returns at once. A request still in flight is dropped first and
    // raises no further event.
    void Send(const QString& method, const QString& url, qint64 timeoutSeconds);
    // Sends the request and waits for its whole reply, at most timeoutSeconds, in a local event
    // loop that handles no user input; raises no event. A request in flight is dropped first.
    HttpSyncReply SendSync(const QString& method, const QString& url, qint64 timeoutSeconds);
    // The body and its content type for the next request, Send or SendSync; used once.
    void SetRequestContent(const QByteArray& content, const QString& contentType);
    // Ends the request in flight, if any; it raises no further event.
    void Disconnect();
    bool isBusy() const { return !m_reply.isNull() || m_pendingAgain; }
    // The URL of the request in flight (empty when none).
    QUrl RequestURL() const { return m_url; }

    // A header sent with every later request, replacing an earlier one of that name.
    void SetRequestHeader(const QByteArray& name, const QByteArray& value);

    // Later requests go through this HTTP proxy (user and password when the proxy asks for
    // them), or straight to the server again after ClearProxy.
    void SetHttpProxy(const QString& host, quint16 port, const QString& user, const QString& password);
    void ClearProxy();

    // The longest body a reply may have before the request fails (kBodyLimit by default).
    void setBodyLimit(qint64 bytes) { m_bodyLimit = bytes; }

    // With streaming on, the body of a 2xx reply is handed over as it arrives through
    // Event_ReceivingProgressed and not kept: Event_ContentReceived then carries an empty body.
    // Other replies still come whole. Applies from the next request on.
    void setStreamsBody(bool on) { m_streamsBody = on; }

    // The response headers of the reply being handed over, in the server's order, one entry per
    // Set-Cookie line and without Transfer-Encoding (the body is already decoded). Valid inside
    // Event_ContentReceived.
    const QList<HttpHeader>& ResponseHeaders() const { return m_headers; }
    // The reason phrase of that reply's status line.
    const QByteArray& ReasonPhrase() const { return m_reason; }
    // The first response header of that name (case ignored); empty when none.
    QByteArray ResponseHeader(const QByteArray& name) const;
    // That reply said where its body ends, by a Content-Length or by chunked framing, so a body
    // cut short shows as a failure; a body ended only by the connection's close could be cut
    // short unnoticed.
    bool ResponseLengthKnown() const { return m_lengthKnown; }

    // Certificate authorities trusted besides the system's, for this client only. Peer
    // verification always stays on.
    void setExtraCaCertificates(const QList<QSslCertificate>& certificates);

    // Our error number for a Qt network error; 0 for none.
    static qint64 errorNumberFor(int qtError);
    // The failure an error number stands for, in a few plain words ("connection refused");
    // empty for a number the client does not give.
    static QString errorWords(qint64 errorNumber);

signals:
    // Raised by the default handlers, for users that listen instead of overriding.
    void errorOccurred(const ferrovane::platform::HttpError& error);
    void contentReceived(const QString& url, qint64 status, const QByteArray& content);
    void sendingProgressed(qint64 bytesSent, qint64 bytesLeft);
    void receivingProgressed(qint64 bytesReceived, qint64 bytesTotal, const QByteArray& chunk);
    void dataArrived(qint64 bytesReceived, qint64 bytesTotal);

protected:
    // The events. Overriders need not call these.
    virtual void Event_Error(const HttpError& error);
    virtual void Event_ContentReceived(const QString& url, qint64 httpStatus, const QByteArray& content);
    virtual void Event_SendingProgressed(qint64 bytesSent, qint64 bytesLeft);
    // One piece of a streamed body: bytesReceived counts the body so far, chunk included;
    // bytesTotal is the length the reply announced, -1 when it announced none.
    virtual void Event_ReceivingProgressed(qint64 bytesReceived, qint64 bytesTotal, const QByteArray& chunk);
    // Raised whenever bytes of a reply arrive, its headers included, for every reply, streamed
    // or not: bytesReceived counts the body so far, bytesTotal as above.
    virtual void Event_DataArrived(qint64 bytesReceived, qint64 bytesTotal);
    // Asked at most once per request. Return true with user name and password filled to
    // answer the server; false sends nothing and the request ends as refused.
    virtual bool Event_AuthenticationRequested(const QString& realm, QString& userName, QString& password);

    // The body of the reply being handed over, taken out of the client so that a large body is
    // held once: valid inside Event_ContentReceived, whose content is empty afterwards.
    QByteArray TakeContent() { return std::exchange(m_delivered, {}); }

    // Something that keeps the object alive while one of its events runs: an event may drop
    // the last owner of the object. Null when nothing owns it that way.
    virtual std::shared_ptr<void> keepAlive() { return {}; }

private:
    QNetworkReply* startRequest(const QString& method, const QString& url, qint64 timeoutSeconds);
    void detachReply();
    void onFinished(QNetworkReply* reply);
    void onRequestSent(QNetworkReply* reply);
    void onMetaDataChanged(QNetworkReply* reply);
    void onReadyRead(QNetworkReply* reply);
    // Takes in what has arrived of the body: handed over at once when streamed, kept otherwise.
    // False when the request has ended meanwhile (a failure or an event handler's doing).
    bool takeBody(QNetworkReply* reply);
    // Ends the request in flight with a failure of ours.
    void fail(QNetworkReply* reply, qint64 errorNumber);
    // An interim reply that Qt took for the final one: the final one is still to be read.
    bool isInterim(const QNetworkReply& reply) const;
    void sendAgain();
    void onAuthenticationRequired(QNetworkReply* reply, QAuthenticator* authenticator);

    std::unique_ptr<QNetworkAccessManager> m_manager;
    QPointer<QNetworkReply> m_reply;
    QUrl m_url;
    bool m_askedForCredentials = false;
    QList<HttpHeader> m_headers;
    QByteArray m_reason;
    bool m_lengthKnown = false;
    QList<QSslCertificate> m_extraCa;
    QList<HttpHeader> m_requestHeaders;
    bool m_streamsBody = false;
    bool m_streaming = false;
    qint64 m_bytesReceived = 0;
    QByteArray m_content;
    QByteArray m_contentType;
    bool m_hasContent = false;
    qint64 m_bodyLimit = kBodyLimit;
    QByteArray m_body;
    QByteArray m_delivered;
    // The request in flight, kept to ask again after an interim reply.
    QString m_method;
    QString m_urlText;
    qint64 m_timeoutSeconds = 0;
    int m_interimReplies = 0;
    // Set while the request is to be asked again; cleared when it is dropped meanwhile.
    std::shared_ptr<bool> m_pendingAgain;
};

} // namespace ferrovane::platform
