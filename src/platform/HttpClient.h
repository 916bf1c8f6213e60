// The asynchronous HTTP client the program fetches with: one request at a time, events for the
// reply, the sending progress, a server's request for credentials and transport errors, and,
// when asked for, the body of a successful reply piece by piece as it arrives.
//
// Callers see what went over the wire: redirects are not followed, no cookie is stored or sent,
// the body is handed over whole and decoded (gzip, deflate, br and zstd are offered), 4xx and
// 5xx replies are replies, an interim 1xx reply is never the reply, a body over the limit ends
// the request as a failure, a proxy's refusal is a failure, and a request that is replaced or
// disconnected raises no further event.
//
// The network work runs on one of the program's network threads (HttpNetwork), over libcurl; the
// events run on the thread the client lives on, the request's end in one call and progress a
// few milliseconds late, or with the end when that comes first.
#pragma once

#include <memory>
#include <utility>

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QString>
#include <QUrl>

#include "platform/HttpHandOver.h"

class QThread;

namespace ferrovane::platform {

class HttpLink;
class HttpTransfer;

class HttpClient : public QObject {
    Q_OBJECT
public:
    explicit HttpClient(QObject* parent = nullptr);
    ~HttpClient() override;

    // Starts a request and returns at once. A request still in flight is dropped first and
    // raises no further event.
    void Send(const QString& method, const QString& url, qint64 timeoutSeconds);
    // The body and its content type for the next request; used once.
    void SetRequestContent(const QByteArray& content, const QString& contentType);
    // Ends the request in flight, if any; it raises no further event.
    void Disconnect();
    bool isBusy() const { return m_current != 0; }
    // The URL of the request in flight (empty when none).
    QUrl RequestURL() const;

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

    // Our error number for a libcurl result (CURLcode), with the system's error number libcurl
    // saw on the connection (errno; 0 for none); 0 for no failure.
    static qint64 errorNumberFor(int curlCode, int osError = 0);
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
    // The next piece of a streamed body, what arrived since the last one: bytesReceived counts
    // the body so far, chunk included; bytesTotal is the length the reply announced, -1 when it
    // announced none.
    virtual void Event_ReceivingProgressed(qint64 bytesReceived, qint64 bytesTotal, const QByteArray& chunk);
    // Raised when bytes of a reply have arrived, its headers included, for every reply, streamed
    // or not, at most once per turn of the event loop: bytesReceived counts the body so far,
    // bytesTotal as above.
    virtual void Event_DataArrived(qint64 bytesReceived, qint64 bytesTotal);
    // Asked at most once per request, when the server answers 401 with a Basic or Digest
    // challenge. Return true with user name and password filled to send the request once more
    // with them (to the same URL, so to the same origin only); false sends nothing and the 401
    // reply is the request's end.
    virtual bool Event_AuthenticationRequested(const QString& realm, QString& userName, QString& password);

    // The body of the reply being handed over, taken out of the client so that a large body is
    // held once: valid inside Event_ContentReceived, whose content is empty afterwards.
    QByteArray TakeContent() { return std::exchange(m_delivered, {}); }

    // Something that keeps the object alive while one of its events runs: an event may drop
    // the last owner of the object. Null when nothing owns it that way.
    virtual std::shared_ptr<void> keepAlive() { return {}; }

private:
    friend class HttpLink;
    friend struct HttpClientProbe; // tests

    void dropRequest();
    // The hand-overs from the network, on this client's thread.
    void takeHandOver();
    void takeProgress(const HttpProgress& progress);
    void takeOutcome(HttpOutcome outcome);
    void takeQuestion(const HttpQuestion& question);

    std::shared_ptr<HttpLink> m_link;
    std::shared_ptr<HttpTransfer> m_transfer;
    // The thread whose inbox the link uses.
    QThread* m_inboxThread = nullptr;
    // The number of the request in flight; 0 when none. Events of any other are dropped.
    quint64 m_current = 0;
    quint64 m_lastId = 0;
    QString m_urlText;
    QList<HttpHeader> m_headers;
    QByteArray m_reason;
    bool m_lengthKnown = false;
    QByteArray m_extraCaPem;
    QList<HttpHeader> m_requestHeaders;
    HttpProxySetting m_proxy;
    bool m_streamsBody = false;
    QByteArray m_content;
    QByteArray m_contentType;
    bool m_hasContent = false;
    qint64 m_bodyLimit = kBodyLimit;
    QByteArray m_delivered;
};

} // namespace ferrovane::platform
