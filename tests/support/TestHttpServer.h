// A small HTTP server on 127.0.0.1 (ephemeral port) for network tests: routes by path, a folder
// of files, fault knobs (slow, silent, cut off), and a record of every request's bytes.
// TestHttpsServer serves the same routes over TLS with a certificate from the test authority,
// which only the tests trust.
#pragma once

#include <functional>
#include <map>
#include <memory>

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSslCertificate>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>

namespace ferrovane::testing {

struct RecordedRequest {
    QByteArray raw; // the request's bytes as received (head and body)
    QByteArray method;
    QByteArray target; // path with its query, as on the request line
    QList<std::pair<QByteArray, QByteArray>> headers;
    quint16 localPort = 0;
    quint16 peerPort = 0; // the client's end: one TCP connection each

    // The bytes after the head.
    QByteArray body() const { return raw.mid(raw.indexOf("\r\n\r\n") + 4); }
    QByteArray path() const
    {
        return target.left(target.indexOf('?') < 0 ? target.size() : target.indexOf('?'));
    }
    // The first header of that name (case ignored); empty when none.
    QByteArray header(const QByteArray& name) const;
    bool hasHeader(const QByteArray& name) const;
};

// One request's way back to the client; a handler may answer now, later or never.
class Responder {
public:
    explicit Responder(QTcpSocket* socket)
        : m_socket(socket)
    {
    }
    // Writes bytes as they are.
    void write(const QByteArray& bytes);
    // Writes bytes and closes the connection once they are out.
    void send(const QByteArray& bytes);
    // Writes bytes after delayMs, then closes.
    void sendLater(int delayMs, const QByteArray& bytes);
    // Writes bytes after delayMs and keeps the connection open.
    void writeLater(int delayMs, const QByteArray& bytes);
    // Writes head, then bodyLength bytes of filler as the connection takes them, then closes.
    void streamFiller(const QByteArray& head, qint64 bodyLength);
    // Drops the connection at once.
    void close();
    // Drops the connection with a reset, as a failing server does.
    void reset();
    // A reply under way on this connection: a request that follows it is answered only after it,
    // as HTTP wants; a handler that closes after its reply may ignore such a request.
    void setAnswering(bool on);
    bool isAnswering() const;
    bool isOpen() const;

private:
    QPointer<QTcpSocket> m_socket;
};

using Handler = std::function<void(const RecordedRequest&, Responder&)>;

// Building replies. Each has a status line, the given headers, Content-Length when there is a
// body length to state, and "Connection: close".
namespace reply {
QByteArray raw(int status, const QList<std::pair<QByteArray, QByteArray>>& headers, const QByteArray& body,
               bool withLength = true);
QByteArray page(const QByteArray& body, const QByteArray& contentType = "text/html");
QByteArray status(int code, const QByteArray& body = {}, const QByteArray& contentType = "text/html");
QByteArray redirect(int code, const QByteArray& location);
QByteArray chunked(const QList<QByteArray>& chunks, const QByteArray& contentType = "text/html");
// The body compressed as gzip or deflate (zlib wrapper, or bare with coding "raw-deflate").
QByteArray compressed(const QByteArray& body, const QByteArray& coding);
// A page whose body is compressed, sent with that Content-Encoding.
QByteArray encodedPage(const QByteArray& body, const QByteArray& coding,
                       const QByteArray& contentType = "text/html");
} // namespace reply

namespace route {
Handler fixed(const QByteArray& bytes);
Handler page(const QByteArray& body, const QByteArray& contentType = "text/html");
Handler status(int code, const QByteArray& body = {});
Handler redirect(int code, const QByteArray& location);
Handler chunked(const QList<QByteArray>& chunks, const QByteArray& contentType = "text/html");
Handler withCookies(const QList<QByteArray>& setCookies, const QByteArray& body);
// Answers after delayMs.
Handler slow(int delayMs, const QByteArray& bytes);
// Never answers; the connection stays open.
Handler silent();
// Sends headers promising more body than follows, then closes.
Handler cutOff(const QByteArray& contentType, int declaredLength, const QByteArray& partialBody);
// A body written in pieces, gapMs apart, announced with its whole length or (withLength false)
// ended by closing the connection.
Handler streamed(const QList<QByteArray>& pieces, int gapMs, bool withLength = true, int status = 200,
                 const QByteArray& contentType = "application/octet-stream");
// Interim replies (each a status line and its headers, e.g. "HTTP/1.1 102 Processing") at once,
// then the final reply gapMs later.
Handler interim(const QList<QByteArray>& interimHeads, const QByteArray& finalReply, int gapMs);
// A body of bodyLength bytes of filler, written as the connection takes it (never held whole).
Handler huge(qint64 bodyLength, const QByteArray& contentType = "text/html");
// An HTTP proxy's answer: 407 until the request carries the proxy's Basic credentials, then the
// handler's (a proxy's request target is the whole URL).
Handler proxyAuth(const QByteArray& user, const QByteArray& password, Handler answer);
// Basic authentication: 401 with the realm until the right credentials come, then the page.
Handler basicAuth(const QByteArray& realm, const QByteArray& user, const QByteArray& password,
                  const QByteArray& body);
// Digest authentication (MD5, qop "auth"): 401 with a challenge until a request carries the right
// answer to it, then the page.
Handler digestAuth(const QByteArray& realm, const QByteArray& user, const QByteArray& password,
                   const QByteArray& body);
// The page with its length, the connection kept open for the next request.
Handler keptOpen(const QByteArray& body, const QByteArray& contentType = "text/html");
} // namespace route

class TestHttpServer : public QObject {
    Q_OBJECT
public:
    TestHttpServer();
    ~TestHttpServer() override;

    quint16 port() const;
    // "http://127.0.0.1:<port>" + path (or "https://..." for the TLS server).
    QString url(const QString& path = QStringLiteral("/")) const;
    virtual QString scheme() const { return QStringLiteral("http"); }

    // The handler for one path (the part before "?").
    void route(const QByteArray& path, Handler handler);
    // Files under folder answer the paths that begin with prefix; a path ending in "/" serves
    // index.html. Missing files are 404.
    void serveFolder(const QByteArray& prefix, const QString& folder);
    // What answers paths no route knows; 404 by default.
    void setFallback(Handler handler);

    const QList<RecordedRequest>& requests() const { return m_requests; }
    // Requests for one path, in order.
    QList<RecordedRequest> requestsFor(const QByteArray& path) const;
    void clearRequests() { m_requests.clear(); }
    // Connections accepted so far, and when (milliseconds since the server started).
    int connectionCount() const { return m_connections; }
    const QList<qint64>& connectionTimes() const { return m_connectionTimes; }

    // What happens to every connection as soon as it is accepted, before any request is read.
    enum class ConnectionFault { None, CloseAtOnce, ResetAtOnce };
    void setConnectionFault(ConnectionFault fault) { m_fault = fault; }

protected:
    explicit TestHttpServer(std::unique_ptr<QTcpServer> server);

private:
    void onNewConnection();
    void onReadyRead(QTcpSocket* socket);
    void dispatch(const RecordedRequest& request, QTcpSocket* socket);

    std::unique_ptr<QTcpServer> m_server;
    std::map<QByteArray, Handler> m_routes;
    std::map<QByteArray, QString> m_folders;
    Handler m_fallback;
    QList<RecordedRequest> m_requests;
    int m_connections = 0;
    QList<qint64> m_connectionTimes;
    ConnectionFault m_fault = ConnectionFault::None;
    QElapsedTimer m_clock;
};

// The test certificate authority and server certificate (127.0.0.1 and localhost), and a second
// authority that the tests do not trust.
struct TestCertificates {
    static QList<QSslCertificate> authority();
    static QList<QSslCertificate> untrustedAuthority();
};

class TestHttpsServer : public TestHttpServer {
    Q_OBJECT
public:
    enum class Certificate { Trusted, OtherAuthority, SelfSigned };
    // With untrusted set, the server presents a certificate of the other authority.
    explicit TestHttpsServer(bool untrusted = false);
    explicit TestHttpsServer(Certificate certificate);
    QString scheme() const override { return QStringLiteral("https"); }
};

// Runs the event loop until done() holds or timeoutMs pass; returns done().
bool waitUntil(const std::function<bool()>& done, int timeoutMs = 5000);
// Runs the event loop for ms.
void spinFor(int ms);
// Deletes the objects waiting for deleteLater.
void flushDeferredDeletes();

} // namespace ferrovane::testing
