/*
 * Accepts connections, cuts the incoming bytes into whole HTTP requests, records them and answers
 * each through a handler chosen by path. onNewConnection applies the connection fault or hooks up
 * the socket, onReadyRead gathers bytes until requestLength finds a whole request, and dispatch
 * tries the exact routes, then the folders, then the fallback. The reply functions build bytes,
 * the route functions wrap them in handlers, and a Responder writes them at once or from a timer.
 * No thread is started here, so the event loop has to run, for instance in waitUntil or spinFor,
 * before an answer goes out. The TLS server differs only in the QTcpServer it hands to the base
 * constructor and in its scheme.
 */
#include "TestHttpServer.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTcpSocket>
#include <QTimer>

#include <sys/socket.h>
#include <zlib.h>

namespace ferrovane::testing {

namespace {

// Codes without a case, such as the 407 that proxyAuth sends, get the word "Status"; HTTP clients
// go by the number, not the phrase.
const char* reasonOf(int code)
{
    switch (code) {
    case 200:
        return "OK";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 303:
        return "See Other";
    case 307:
        return "Temporary Redirect";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

QByteArray contentTypeFor(const QString& file)
{
    const QString suffix = QFileInfo(file).suffix().toLower();
    if (suffix == u"html" || suffix == u"htm")
        return "text/html";
    if (suffix == u"css")
        return "text/css";
    if (suffix == u"txt")
        return "text/plain";
    if (suffix == u"png")
        return "image/png";
    if (suffix == u"jpg" || suffix == u"jpeg")
        return "image/jpeg";
    if (suffix == u"gif")
        return "image/gif";
    return "application/octet-stream";
}

// The macro is joined to "/" as adjacent string literals, so the build must define it with its
// quotes.
QString tlsFile(const char* name)
{
    return QStringLiteral(FERROVANE_TEST_TLS_DIR "/") + QLatin1String(name);
}

// A name that matches no readable PEM file gives an empty list, not an error.
QList<QSslCertificate> loadCertificates(const char* name)
{
    return QSslCertificate::fromPath(tlsFile(name), QSsl::Pem);
}

// The bytes of one whole request at the start of buffer, or none yet.
qsizetype requestLength(const QByteArray& buffer)
{
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0)
        return -1;
    // The 4 is the blank line's "\r\n\r\n": for "GET / HTTP/1.1\r\n\r\n" end is 14 and the request
    // is 18 bytes long.
    qsizetype length = end + 4;
    const QByteArray head = buffer.left(end).toLower();
    // Searching the lower-cased head finds the header in any case. The leading "\r\n" ties the
    // match to the start of a line, so "X-Content-Length:" is passed over.
    const qsizetype at = head.indexOf("\r\ncontent-length:");
    if (at >= 0) {
        // The search starts after the "\r\n" that opens the match. The last header has no line end
        // of its own, because head stops before the blank line; its value then runs to the end of
        // head.
        const qsizetype lineEnd = head.indexOf("\r\n", at + 2);
        // 17 is the length of "\r\ncontent-length:". A value that is not a number converts to 0,
        // so the request counts as having no body.
        length += head.mid(at + 17, (lineEnd < 0 ? head.size() : lineEnd) - at - 17).trimmed().toLongLong();
    }
    // A head announcing 5 body bytes with only 3 received gives -1, and onReadyRead keeps the
    // bytes until more arrive.
    return buffer.size() >= length ? length : -1;
}

// Expects a whole request as measured by requestLength. Lines are split at '\n' and trimmed, which
// takes off the '\r'; value() instead of an index leaves method or target empty when the request
// line lacks them.
RecordedRequest parseRequest(const QByteArray& raw, quint16 port)
{
    RecordedRequest r;
    r.raw = raw;
    r.localPort = port;
    const QList<QByteArray> lines = raw.left(raw.indexOf("\r\n\r\n")).split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    r.method = first.value(0);
    r.target = first.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        // Only the first colon divides name from value, so the port in "Host: localhost:80" stays
        // in the value. A line with no colon, or with nothing before it, is dropped.
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            r.headers.append({line.left(colon), line.mid(colon + 1).trimmed()});
    }
    return r;
}

} // namespace

QByteArray RecordedRequest::header(const QByteArray& name) const
{
    for (const auto& [n, v] : headers)
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return v;
    return {};
}

// Tells a header sent with an empty value from one not sent at all; header() returns empty bytes
// for both.
bool RecordedRequest::hasHeader(const QByteArray& name) const
{
    for (const auto& [n, v] : headers)
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// m_socket turns null when the socket is deleted, so an answer that comes too late does nothing.
void Responder::write(const QByteArray& bytes)
{
    if (m_socket)
        m_socket->write(bytes);
}

void Responder::send(const QByteArray& bytes)
{
    if (!m_socket)
        return;
    m_socket->write(bytes);
    // disconnectFromHost() waits for the queued bytes to go out; abort() here would throw them
    // away.
    m_socket->disconnectFromHost();
}

void Responder::sendLater(int delayMs, const QByteArray& bytes)
{
    // The timer gets its own QPointer and not this, because dispatch keeps the Responder on its
    // stack and it is gone when the timer fires. The socket is also the timer's context, so
    // deleting the socket cancels the call.
    QPointer<QTcpSocket> socket = m_socket;
    QTimer::singleShot(delayMs, socket, [socket, bytes] {
        if (!socket)
            return;
        socket->write(bytes);
        socket->disconnectFromHost();
    });
}

void Responder::writeLater(int delayMs, const QByteArray& bytes)
{
    QPointer<QTcpSocket> socket = m_socket;
    QTimer::singleShot(delayMs, socket, [socket, bytes] {
        if (socket)
            socket->write(bytes);
    });
}

void Responder::streamFiller(const QByteArray& head, qint64 bodyLength)
{
    QPointer<QTcpSocket> socket = m_socket;
    if (!socket)
        return;
    socket->write(head);
    // The count is shared because connect() stores a copy of topUp, while the call at the end runs
    // the original; both must count down the same number.
    auto left = std::make_shared<qint64>(bodyLength);
    const QByteArray piece(1 << 20, 'x');
    auto topUp = [socket, left, piece] {
        // A piece of 1 MiB is added only while less than that is waiting, so the queue stays below
        // 2 MiB however long the body is. Each bytesWritten signal runs this again.
        while (socket && *left > 0 && socket->bytesToWrite() < piece.size()) {
            const qint64 n = std::min<qint64>(*left, piece.size());
            socket->write(piece.constData(), n);
            *left -= n;
        }
        // Closes only when the queue is empty too. With a bodyLength of 0 the first call still
        // finds the head waiting, and a later bytesWritten does the closing.
        if (socket && *left == 0 && socket->bytesToWrite() == 0)
            socket->disconnectFromHost();
    };
    QObject::connect(socket, &QTcpSocket::bytesWritten, socket, topUp);
    topUp();
}

void Responder::close()
{
    if (m_socket)
        m_socket->abort();
}

void Responder::reset()
{
    if (!m_socket)
        return;
    // Lingering for no time makes the close a reset.
    const linger hard{1, 0};
    ::setsockopt(int(m_socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
    // Must come after setsockopt, since abort() closes the descriptor the option is set on.
    m_socket->abort();
}

// The flag is a property of the socket because dispatch makes a new Responder for each request; a
// member would be lost before the next request on the same connection.
void Responder::setAnswering(bool on)
{
    if (m_socket)
        m_socket->setProperty("answering", on);
}

bool Responder::isAnswering() const
{
    return m_socket && m_socket->property("answering").toBool();
}

// False already after send(), while the last bytes are still going out, because the socket has
// then left ConnectedState.
bool Responder::isOpen() const
{
    return m_socket && m_socket->state() == QAbstractSocket::ConnectedState;
}

namespace reply {

// Pass withLength as false when the headers already hold a Content-Length or when the body is
// chunked. Otherwise the length is stated even for an empty body, as 0.
QByteArray raw(int status, const QList<std::pair<QByteArray, QByteArray>>& headers, const QByteArray& body,
               bool withLength)
{
    QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonOf(status) + "\r\n";
    for (const auto& [name, value] : headers)
        out += name + ": " + value + "\r\n";
    if (withLength)
        out += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    out += "Connection: close\r\n\r\n";
    return out + body;
}

QByteArray page(const QByteArray& body, const QByteArray& contentType)
{
    return raw(200, {{"Content-Type", contentType}}, body);
}

QByteArray status(int code, const QByteArray& body, const QByteArray& contentType)
{
    return raw(code, {{"Content-Type", contentType}}, body);
}

QByteArray redirect(int code, const QByteArray& location)
{
    return raw(code, {{"Location", location}, {"Content-Type", "text/html"}}, "<html>moved</html>");
}

QByteArray chunked(const QList<QByteArray>& chunks, const QByteArray& contentType)
{
    QByteArray body;
    // Each chunk is its size in hexadecimal, a line end, its bytes and a line end: 26 bytes start
    // with "1a\r\n". An empty element writes "0\r\n\r\n", which ends the body for the client at
    // that point.
    for (const QByteArray& c : chunks)
        body += QByteArray::number(c.size(), 16) + "\r\n" + c + "\r\n";
    body += "0\r\n\r\n";
    // No Content-Length here, as HTTP does not allow it beside Transfer-Encoding.
    return raw(200, {{"Content-Type", contentType}, {"Transfer-Encoding", "chunked"}}, body, false);
}

QByteArray compressed(const QByteArray& body, const QByteArray& coding)
{
    // zlib picks the wrapper from this number: 15 gives the zlib format, 16 more gives gzip, and a
    // negative value gives bare deflate data. A coding other than the two names tested gets the
    // zlib format.
    const int windowBits = coding == "gzip" ? 15 + 16 : coding == "raw-deflate" ? -15 : 15;
    z_stream zs{};
    deflateInit2(&zs, Z_BEST_SPEED, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    // deflateBound() needs the initialised stream and gives the largest size the output can have,
    // so the single deflate() call with Z_FINISH has room to complete. The resize afterwards cuts
    // off what was not used.
    QByteArray out(qsizetype(deflateBound(&zs, uLong(body.size()))), '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.constData()));
    zs.avail_in = uInt(body.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = uInt(out.size());
    deflate(&zs, Z_FINISH);
    out.resize(qsizetype(zs.total_out));
    deflateEnd(&zs);
    return out;
}

QByteArray encodedPage(const QByteArray& body, const QByteArray& coding, const QByteArray& contentType)
{
    // "raw-deflate" is a name for these helpers only. On the wire both deflate forms are called
    // "deflate", so a client has to tell them apart from the data.
    const QByteArray name = coding == "raw-deflate" ? QByteArray("deflate") : coding;
    return raw(200, {{"Content-Type", contentType}, {"Content-Encoding", name}}, compressed(body, coding));
}

} // namespace reply

namespace route {

// The reply is built once, when the route is set up, and the same bytes answer each request.
Handler fixed(const QByteArray& bytes)
{
    return [bytes](const RecordedRequest&, Responder& r) { r.send(bytes); };
}

Handler page(const QByteArray& body, const QByteArray& contentType)
{
    return fixed(reply::page(body, contentType));
}

Handler status(int code, const QByteArray& body)
{
    return fixed(reply::status(code, body));
}

Handler redirect(int code, const QByteArray& location)
{
    return fixed(reply::redirect(code, location));
}

Handler chunked(const QList<QByteArray>& chunks, const QByteArray& contentType)
{
    return fixed(reply::chunked(chunks, contentType));
}

Handler withCookies(const QList<QByteArray>& setCookies, const QByteArray& body)
{
    QList<std::pair<QByteArray, QByteArray>> headers{{"Content-Type", "text/html"}};
    // Each cookie gets its own header line, since Set-Cookie values cannot be joined with commas
    // as other headers can.
    for (const QByteArray& c : setCookies)
        headers.append({"Set-Cookie", c});
    return fixed(reply::raw(200, headers, body));
}

Handler slow(int delayMs, const QByteArray& bytes)
{
    return [delayMs, bytes](const RecordedRequest&, Responder& r) { r.sendLater(delayMs, bytes); };
}

// Sending nothing is enough: the socket stays open, and onReadyRead has already recorded the
// request.
Handler silent()
{
    return [](const RecordedRequest&, Responder&) {};
}

// The head is written by hand because reply::raw would state the body's true length. With a
// declaredLength of 100 and 10 bytes of partialBody, the connection closes 90 bytes short.
Handler cutOff(const QByteArray& contentType, int declaredLength, const QByteArray& partialBody)
{
    const QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: " + contentType
                            + "\r\nContent-Length: " + QByteArray::number(declaredLength) + "\r\n\r\n";
    return [head, partialBody](const RecordedRequest&, Responder& r) { r.send(head + partialBody); };
}

Handler streamed(const QList<QByteArray>& pieces, int gapMs, bool withLength, int status,
                 const QByteArray& contentType)
{
    QList<std::pair<QByteArray, QByteArray>> headers{{"Content-Type", contentType}};
    if (withLength) {
        qsizetype length = 0;
        for (const QByteArray& p : pieces)
            length += p.size();
        headers.append({"Content-Length", QByteArray::number(length)});
    }
    // withLength is false in both cases: the length is either in headers already or left out on
    // purpose, and raw would state 0 for the empty body it gets here.
    const QByteArray head = reply::raw(status, headers, {}, false);
    return [head, pieces, gapMs](const RecordedRequest&, Responder& r) {
        r.write(head);
        // The timers all start now, each with its own delay: three pieces with a gapMs of 50 go
        // out after 50, 100 and 150 ms. Only the last uses sendLater, so the connection stays open
        // until then.
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            if (i + 1 < pieces.size())
                r.writeLater(int(i + 1) * gapMs, pieces[i]);
            else
                r.sendLater(int(i + 1) * gapMs, pieces[i]);
        }
        // With no pieces the loop sets no timer, so the connection has to be closed here.
        if (pieces.isEmpty())
            r.sendLater(gapMs, {});
    };
}

Handler interim(const QList<QByteArray>& interimHeads, const QByteArray& finalReply, int gapMs)
{
    return [=](const RecordedRequest&, Responder& r) {
        // The final reply closes the connection: a request sent behind this one gets no reply.
        if (r.isAnswering())
            return;
        // Never cleared, because the sendLater below ends the connection.
        r.setAnswering(true);
        for (const QByteArray& head : interimHeads)
            r.write(head + "\r\n\r\n");
        r.sendLater(gapMs, finalReply);
    };
}

Handler huge(qint64 bodyLength, const QByteArray& contentType)
{
    // The head is built with an empty body, so the real length is given as a header and raw's own
    // is turned off.
    return [=](const RecordedRequest&, Responder& r) {
        r.streamFiller(
            reply::raw(200,
                       {{"Content-Type", contentType}, {"Content-Length", QByteArray::number(bodyLength)}},
                       {}, false),
            bodyLength);
    };
}

Handler proxyAuth(const QByteArray& user, const QByteArray& password, Handler answer)
{
    // For user "user" and password "pass" this is "Basic dXNlcjpwYXNz". The header's value must
    // match it exactly, while its name may be in any case.
    const QByteArray expected = "Basic " + (user + ':' + password).toBase64();
    return [=](const RecordedRequest& request, Responder& r) {
        if (request.header("Proxy-Authorization") == expected)
            answer(request, r);
        else
            r.send(reply::raw(407, {{"Proxy-Authenticate", "Basic realm=\"proxy\""}}, {}));
    };
}

// Works as proxyAuth does, but with the origin server's header and status. The 401 also closes the
// connection, so the client's second try comes on a new one.
Handler basicAuth(const QByteArray& realm, const QByteArray& user, const QByteArray& password,
                  const QByteArray& body)
{
    const QByteArray expected = "Basic " + (user + ':' + password).toBase64();
    return [=](const RecordedRequest& request, Responder& r) {
        if (request.header("Authorization") == expected)
            r.send(reply::page(body));
        else
            r.send(reply::raw(
                401, {{"WWW-Authenticate", "Basic realm=\"" + realm + '"'}, {"Content-Type", "text/html"}},
                "<html>denied</html>"));
    };
}

namespace {

QByteArray md5Hex(const QByteArray& text)
{
    return QCryptographicHash::hash(text, QCryptographicHash::Md5).toHex();
}

// The parameters of an Authorization value after its scheme: name=value or name="value".
QMap<QByteArray, QByteArray> authParameters(const QByteArray& text)
{
    QMap<QByteArray, QByteArray> parameters;
    qsizetype i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == ','))
            ++i;
        // The name runs up to the next '='. When none is left the loop ends, and trailing text
        // without one is ignored.
        const qsizetype equals = text.indexOf('=', i);
        if (equals < 0)
            break;
        const QByteArray name = text.mid(i, equals - i).trimmed().toLower();
        i = equals + 1;
        QByteArray value;
        // A quoted value runs to its closing quote, so commas and '=' inside it are kept:
        // uri="/a?x=1,2" gives /a?x=1,2. Without a closing quote it takes the rest of the text.
        if (i < text.size() && text[i] == '"') {
            const qsizetype close = text.indexOf('"', i + 1);
            value = text.mid(i + 1, (close < 0 ? text.size() : close) - i - 1);
            i = close < 0 ? text.size() : close + 1;
        } else {
            const qsizetype comma = text.indexOf(',', i);
            value = text.mid(i, (comma < 0 ? text.size() : comma) - i).trimmed();
            i = comma < 0 ? text.size() : comma;
        }
        parameters[name] = value;
    }
    return parameters;
}

} // namespace

Handler digestAuth(const QByteArray& realm, const QByteArray& user, const QByteArray& password,
                   const QByteArray& body)
{
    // The nonce is the same for each challenge, so an answer worked out on one connection also
    // fits the next.
    const QByteArray nonce = "4f1d6c0a9b3e";
    return [=](const RecordedRequest& request, Responder& r) {
        const QByteArray answer = request.header("Authorization");
        if (answer.startsWith("Digest ")) {
            const QMap<QByteArray, QByteArray> p = authParameters(answer.mid(7));
            // Repeats the client's sum: user, realm, password and nonce come from the server's
            // side, while uri, nc, cnonce and qop are taken from the answer because the client
            // chose them.
            const QByteArray ha1 = md5Hex(user + ':' + realm + ':' + password);
            const QByteArray ha2 = md5Hex(request.method + ':' + p.value("uri"));
            const QByteArray expected = md5Hex(ha1 + ':' + nonce + ':' + p.value("nc") + ':'
                                               + p.value("cnonce") + ':' + p.value("qop") + ':' + ha2);
            // The hash covers the uri the client named, so that uri is also compared with the
            // request's own target; otherwise an answer made for another path would match. The
            // response must be in lower-case hex, as toHex() writes it.
            if (p.value("username") == user && p.value("nonce") == nonce && p.value("qop") == "auth"
                && p.value("uri") == request.target && p.value("response") == expected) {
                r.send(reply::page(body));
                return;
            }
        }
        r.send(reply::raw(401,
                          {{"WWW-Authenticate", "Digest realm=\"" + realm + "\", qop=\"auth\", nonce=\""
                                                    + nonce + "\", algorithm=MD5"},
                           {"Content-Type", "text/html"}},
                          "<html>denied</html>"));
    };
}

// Uses write and leaves out "Connection: close". The client can find the end of the body only by
// Content-Length, so it must be exact for the next reply to be read correctly.
Handler keptOpen(const QByteArray& body, const QByteArray& contentType)
{
    const QByteArray bytes = "HTTP/1.1 200 OK\r\nContent-Type: " + contentType
                             + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
    return [bytes](const RecordedRequest&, Responder& r) { r.write(bytes); };
}

} // namespace route

TestHttpServer::TestHttpServer()
    : TestHttpServer(std::make_unique<QTcpServer>())
{
}

TestHttpServer::TestHttpServer(std::unique_ptr<QTcpServer> server)
    : m_server(std::move(server))
{
    m_clock.start();
    m_fallback = route::status(404, "<html>Not Found</html>");
    // This signal comes once a connection is in the pending queue, which for QSslServer is after
    // the TLS handshake; nextPendingConnection() then has a socket to give.
    connect(m_server.get(), &QTcpServer::pendingConnectionAvailable, this, &TestHttpServer::onNewConnection);
    // Port 0 lets the system choose a free port, so port() and url() are of use only from here on.
    m_server->listen(QHostAddress::LocalHost, 0);
}

TestHttpServer::~TestHttpServer() = default;

quint16 TestHttpServer::port() const
{
    return m_server->serverPort();
}

QString TestHttpServer::url(const QString& path) const
{
    return scheme() + QStringLiteral("://127.0.0.1:") + QString::number(port()) + path;
}

// A second handler for the same path replaces the first. dispatch compares the path as the client
// sent it, with percent escapes not decoded.
void TestHttpServer::route(const QByteArray& path, Handler handler)
{
    m_routes[path] = std::move(handler);
}

void TestHttpServer::serveFolder(const QByteArray& prefix, const QString& folder)
{
    m_folders[prefix] = folder;
}

void TestHttpServer::setFallback(Handler handler)
{
    m_fallback = std::move(handler);
}

// Returns copies, so the list stays valid after clearRequests() or when further requests arrive.
QList<RecordedRequest> TestHttpServer::requestsFor(const QByteArray& path) const
{
    QList<RecordedRequest> found;
    for (const RecordedRequest& r : m_requests)
        if (r.path() == path)
            found.append(r);
    return found;
}

void TestHttpServer::onNewConnection()
{
    // One signal may stand for several waiting connections, so the queue is emptied. Connections
    // are counted before the fault is applied, and dropped ones therefore show in
    // connectionCount() too.
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        ++m_connections;
        m_connectionTimes.append(m_clock.elapsed());
        if (m_fault == ConnectionFault::CloseAtOnce) {
            socket->disconnectFromHost();
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            continue;
        }
        if (m_fault == ConnectionFault::ResetAtOnce) {
            Responder(socket).reset();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // Bytes may have arrived before readyRead was connected, and no signal would come again
        // for them alone.
        if (socket->bytesAvailable() > 0)
            onReadyRead(socket);
    }
}

void TestHttpServer::onReadyRead(QTcpSocket* socket)
{
    QByteArray buffer = socket->property("requestBuffer").toByteArray() + socket->readAll();
    // One read may hold several requests, or one and a half. Each whole one is handled in order
    // and the rest is kept for the next read.
    for (qsizetype length = requestLength(buffer); length > 0; length = requestLength(buffer)) {
        RecordedRequest request = parseRequest(buffer.left(length), socket->localPort());
        request.peerPort = socket->peerPort();
        buffer.remove(0, length);
        // Recorded before the handler runs, so a handler that looks at requests() finds its own
        // request, and unanswered ones are recorded too.
        m_requests.append(request);
        dispatch(request, socket);
    }
    // The socket still exists even if a handler dropped the connection, because deleteLater waits
    // for the event loop.
    socket->setProperty("requestBuffer", buffer);
}

void TestHttpServer::dispatch(const RecordedRequest& request, QTcpSocket* socket)
{
    Responder responder(socket);
    const QByteArray path = request.path();
    if (const auto it = m_routes.find(path); it != m_routes.end()) {
        it->second(request, responder);
        return;
    }
    // The first folder whose prefix matches decides: if its file cannot be opened, the request
    // goes to the fallback and no further folder is tried.
    for (const auto& [prefix, folder] : m_folders) {
        if (!path.startsWith(prefix))
            continue;
        // With the prefix "/files/", the path "/files/a%20b.html" becomes "a b.html".
        QString relative = QString::fromUtf8(QByteArray::fromPercentEncoding(path.mid(prefix.size())));
        if (relative.isEmpty() || relative.endsWith(u'/'))
            relative += QStringLiteral("index.html");
        // Checked after decoding, so "%2e%2e" counts as ".." as well. Only a whole segment counts:
        // "a..b.html" is still served.
        if (relative.split(u'/').contains(QStringLiteral("..")))
            break;
        QFile file(QDir(folder).filePath(relative));
        if (!file.open(QIODevice::ReadOnly))
            break;
        responder.send(reply::page(file.readAll(), contentTypeFor(file.fileName())));
        return;
    }
    m_fallback(request, responder);
}

QList<QSslCertificate> TestCertificates::authority()
{
    return loadCertificates("test-ca.pem");
}

QList<QSslCertificate> TestCertificates::untrustedAuthority()
{
    return loadCertificates("other-ca.pem");
}

namespace {
std::unique_ptr<QTcpServer> makeSslServer(TestHttpsServer::Certificate certificate)
{
    // The name picks a matching pair, such as "self-server.pem" and "self-server.key"; certificate
    // and key must belong together for the handshake to work.
    const char* name = certificate == TestHttpsServer::Certificate::OtherAuthority ? "other"
                       : certificate == TestHttpsServer::Certificate::SelfSigned   ? "self"
                                                                                   : "test";
    auto server = std::make_unique<QSslServer>();
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(loadCertificates((QByteArray(name) + "-server.pem").constData()).value(0));
    QFile keyFile(tlsFile((QByteArray(name) + "-server.key").constData()));
    keyFile.open(QIODevice::ReadOnly);
    tls.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Rsa));
    // The server asks the client for no certificate; how the client checks the server's is not
    // affected.
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    // Set before the base constructor calls listen(), so the first connection already finds the
    // certificate.
    server->setSslConfiguration(tls);
    return server;
}
} // namespace

TestHttpsServer::TestHttpsServer(bool untrusted)
    : TestHttpsServer(untrusted ? Certificate::OtherAuthority : Certificate::Trusted)
{
}

TestHttpsServer::TestHttpsServer(Certificate certificate)
    : TestHttpServer(makeSslServer(certificate))
{
}

bool waitUntil(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    // done() is tested before the clock, so a condition that already holds succeeds even with a
    // timeout of 0, and one met during the last run of the loop still counts. It is called about
    // every 2 ms and should be cheap.
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QEventLoop loop;
        QTimer::singleShot(2, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

// Unlike a sleep, this lets sockets and timers on the thread go on working, including the test
// server's own.
void spinFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void flushDeferredDeletes()
{
    // Events of this type are held back by an ordinary processEvents() call, so they are sent by
    // name; nullptr means for all receivers. Sockets the server has let go of are destroyed here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace ferrovane::testing
