#include "platform/HttpClient.h"

#include <utility>

#include "platform/ContentCoding.h"

#include <QAuthenticator>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QTimer>

namespace ferrovane::platform {

namespace {

// Stores nothing and offers nothing: the program never sends a cookie.
class RefusingCookieJar : public QNetworkCookieJar {
public:
    using QNetworkCookieJar::QNetworkCookieJar;
    QList<QNetworkCookie> cookiesForUrl(const QUrl&) const override { return {}; }
    bool setCookiesFromUrl(const QList<QNetworkCookie>&, const QUrl&) override { return false; }
};

// Qt reports an HTTP error status (4xx, 5xx) as a reply error of 100 and above together with the
// status; errors below 100 are failures of the transport, also when headers had arrived (a
// body cut off), and never count as a reply.
bool isReply(const QNetworkReply& reply)
{
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    return status.isValid() && (reply.error() == QNetworkReply::NoError || reply.error() >= 100);
}

// Qt joins repeated Set-Cookie headers with a line feed; one entry per cookie instead. The body
// comes whole and already de-chunked, so its Transfer-Encoding no longer applies.
QList<HttpHeader> headersOf(const QNetworkReply& reply)
{
    QList<HttpHeader> headers;
    for (const auto& [name, value] : reply.rawHeaderPairs()) {
        if (name.compare("Transfer-Encoding", Qt::CaseInsensitive) == 0)
            continue;
        if (name.compare("Set-Cookie", Qt::CaseInsensitive) == 0) {
            for (const QByteArray& cookie : value.split('\n'))
                headers.append({name, cookie});
            continue;
        }
        headers.append({name, value});
    }
    return headers;
}

bool isSuccess(const QNetworkReply& reply)
{
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    return status.isValid() && status.toInt() >= 200 && status.toInt() <= 299;
}

qint64 announcedLength(const QNetworkReply& reply)
{
    const QVariant length = reply.header(QNetworkRequest::ContentLengthHeader);
    return length.isValid() ? length.toLongLong() : -1;
}

bool mayAskAgain(const QString& method)
{
    return method.compare(u"GET", Qt::CaseInsensitive) == 0 || method.compare(u"HEAD", Qt::CaseInsensitive) == 0;
}

// A body decoded from its content coding no longer has that coding, nor its coded length.
void markDecoded(QList<HttpHeader>& headers, qsizetype length)
{
    for (qsizetype i = headers.size() - 1; i >= 0; --i) {
        if (headers[i].name.compare("Content-Encoding", Qt::CaseInsensitive) == 0)
            headers.removeAt(i);
        else if (headers[i].name.compare("Content-Length", Qt::CaseInsensitive) == 0)
            headers[i].value = QByteArray::number(length);
    }
}

// So many interim replies in a row end the request.
constexpr int kInterimLimit = 5;

} // namespace

HttpClient::HttpClient(QObject* parent) : QObject(parent), m_manager(std::make_unique<QNetworkAccessManager>())
{
    m_manager->setProxy(QNetworkProxy::NoProxy);
    m_manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    m_manager->setCookieJar(new RefusingCookieJar(m_manager.get()));
    m_manager->setStrictTransportSecurityEnabled(false);
    connect(m_manager.get(), &QNetworkAccessManager::authenticationRequired, this,
            &HttpClient::onAuthenticationRequired);
}

HttpClient::~HttpClient()
{
    detachReply();
}

qint64 HttpClient::errorNumberFor(int qtError)
{
    switch (qtError) {
    case QNetworkReply::NoError: return 0;
    // Our own aborts never reach the table, so a cancelled request is one that timed out.
    case QNetworkReply::OperationCanceledError:
    case QNetworkReply::TimeoutError: return HttpErrorNumber::TimedOut;
    case QNetworkReply::RemoteHostClosedError: return HttpErrorNumber::RemoteClosed;
    case QNetworkReply::TemporaryNetworkFailureError: return HttpErrorNumber::TemporaryFailure;
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::BackgroundRequestNotAllowedError:
    case QNetworkReply::UnknownNetworkError: return HttpErrorNumber::SessionBase + qtError;
    default: break;
    }
    // Qt's own numbers for proxies (101-199) are the retry classes' numbers; keep them apart.
    if (qtError > 100 && qtError < 200)
        return HttpErrorNumber::ProxyFailure;
    return qtError;
}

QString HttpClient::errorWords(qint64 errorNumber)
{
    switch (errorNumber) {
    case HttpErrorNumber::ConnectionRefused: return QStringLiteral("connection refused");
    case HttpErrorNumber::HostNotFound: return QStringLiteral("host not found");
    case HttpErrorNumber::TlsHandshakeFailed: return QStringLiteral("certificate not trusted");
    case HttpErrorNumber::TimedOut: return QStringLiteral("timed out");
    case HttpErrorNumber::RemoteClosed: return QStringLiteral("connection closed by the server");
    case HttpErrorNumber::TemporaryFailure: return QStringLiteral("network failure");
    case HttpErrorNumber::ProxyFailure: return QStringLiteral("proxy failure");
    case HttpErrorNumber::BodyTooLarge: return QStringLiteral("page over 64 MiB");
    case HttpErrorNumber::UndecodableContent: return QStringLiteral("content could not be decoded");
    case HttpErrorNumber::InterimRepliesOnly: return QStringLiteral("no final reply");
    case QNetworkReply::TooManyRedirectsError: return QStringLiteral("too many redirects");
    case QNetworkReply::InsecureRedirectError: return QStringLiteral("insecure redirect");
    case QNetworkReply::ProtocolUnknownError: return QStringLiteral("unsupported scheme");
    case QNetworkReply::ProtocolInvalidOperationError:
    case QNetworkReply::ProtocolFailure: return QStringLiteral("protocol error");
    default: break;
    }
    if (errorNumber > HttpErrorNumber::SessionBase && errorNumber < HttpErrorNumber::SessionBase + 100)
        return QStringLiteral("network session failed");
    return {};
}

QNetworkReply* HttpClient::startRequest(const QString& method, const QString& url, qint64 timeoutSeconds)
{
    detachReply();
    m_method = method;
    m_urlText = url;
    m_timeoutSeconds = timeoutSeconds;
    m_interimReplies = 0;
    m_url = QUrl(url, QUrl::TolerantMode);
    m_askedForCredentials = false;
    m_streaming = m_streamsBody;
    m_bytesReceived = 0;
    m_body.clear();

    QNetworkRequest request(m_url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // Qt decompresses silently when it asks for compression itself; ask for the body as it is.
    request.setRawHeader("Accept-Encoding", "identity");
    for (const HttpHeader& h : std::as_const(m_requestHeaders))
        request.setRawHeader(h.name, h.value);
    request.setTransferTimeout(int(qBound<qint64>(1, timeoutSeconds, qint64(24 * 3600)) * 1000));
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (!m_extraCa.isEmpty())
        tls.addCaCertificates(m_extraCa);
    request.setSslConfiguration(tls);

    const QByteArray verb = method.toLatin1().toUpper();
    QNetworkReply* reply = nullptr;
    if (m_hasContent) {
        request.setRawHeader("Content-Type", m_contentType);
        const QByteArray content = std::exchange(m_content, {});
        m_hasContent = false;
        reply = verb == "POST" ? m_manager->post(request, content)
                : verb == "PUT" ? m_manager->put(request, content)
                                : m_manager->sendCustomRequest(request, verb, content);
    } else {
        reply = verb == "GET"    ? m_manager->get(request)
                : verb == "HEAD" ? m_manager->head(request)
                                 : m_manager->sendCustomRequest(request, verb);
    }
    m_reply = reply;
    return reply;
}

void HttpClient::Send(const QString& method, const QString& url, qint64 timeoutSeconds)
{
    QNetworkReply* reply = startRequest(method, url, timeoutSeconds);
    connect(reply, &QNetworkReply::finished, this, [this, reply] { onFinished(reply); });
    connect(reply, &QNetworkReply::requestSent, this, [this, reply] { onRequestSent(reply); });
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply] { onMetaDataChanged(reply); });
    connect(reply, &QIODevice::readyRead, this, [this, reply] { onReadyRead(reply); });
}

// Qt 6.4 takes a 102 or 103 for the final reply and leaves the final one on the connection,
// where the next request would read it as its own. The same request is sent once more: Qt reuses
// the idle connection and reads the final reply that is due there.
void HttpClient::sendAgain()
{
    QNetworkReply* old = m_reply;
    const int interim = m_interimReplies + 1;
    if (interim > kInterimLimit || !mayAskAgain(m_method)) {
        fail(old, HttpErrorNumber::InterimRepliesOnly);
        return;
    }
    // Dropped without an abort, which could close the connection the final reply is due on.
    m_reply = nullptr;
    old->disconnect(this);
    old->deleteLater();
    // Asked on the next turn of the event loop, when Qt has put the connection back for reuse.
    const QString method = m_method;
    const QString url = m_urlText;
    const qint64 timeout = m_timeoutSeconds;
    m_pendingAgain = std::make_shared<bool>(true);
    QTimer::singleShot(0, this, [this, method, url, timeout, interim, pending = m_pendingAgain] {
        if (!*pending)
            return;
        Send(method, url, timeout);
        m_interimReplies = interim;
    });
}

void HttpClient::SetHttpProxy(const QString& host, quint16 port, const QString& user, const QString& password)
{
    const QNetworkProxy proxy(QNetworkProxy::HttpProxy, host, port, user, password);
    if (m_manager->proxy() != proxy || m_manager->proxy().password() != password)
        m_manager->setProxy(proxy);
}

void HttpClient::ClearProxy()
{
    if (m_manager->proxy().type() != QNetworkProxy::NoProxy)
        m_manager->setProxy(QNetworkProxy::NoProxy);
}

void HttpClient::SetRequestHeader(const QByteArray& name, const QByteArray& value)
{
    for (HttpHeader& h : m_requestHeaders)
        if (h.name.compare(name, Qt::CaseInsensitive) == 0) {
            h.value = value;
            return;
        }
    m_requestHeaders.append({name, value});
}

HttpSyncReply HttpClient::SendSync(const QString& method, const QString& url, qint64 timeoutSeconds)
{
    QPointer<QNetworkReply> reply = startRequest(method, url, timeoutSeconds);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    bool timedOut = false;
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    connect(&timer, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        loop.quit();
    });
    timer.start(int(qBound<qint64>(0, timeoutSeconds, qint64(24 * 3600)) * 1000));
    if (reply && !reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);

    HttpSyncReply result;
    if (!reply || reply != m_reply) {
        // Dropped while waiting, by a newer request of this client.
        result.error = {HttpErrorNumber::TimedOut, QStringLiteral("Request dropped")};
        return result;
    }
    m_reply = nullptr;
    m_url.clear();
    reply->disconnect(&loop);
    if (timedOut) {
        reply->abort();
        reply->deleteLater();
        result.error = {HttpErrorNumber::TimedOut, QStringLiteral("No reply in time")};
        return result;
    }
    reply->deleteLater();
    if (isReply(*reply)) {
        result.received = true;
        result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toLongLong();
        result.content = reply->readAll();
        return result;
    }
    result.error = {errorNumberFor(reply->error()), reply->errorString()};
    return result;
}

void HttpClient::SetRequestContent(const QByteArray& content, const QString& contentType)
{
    m_content = content;
    m_contentType = contentType.toUtf8();
    m_hasContent = true;
}

void HttpClient::Disconnect()
{
    detachReply();
}

// abort() emits the reply's signals at once; detached first, the old request raises nothing.
void HttpClient::detachReply()
{
    if (m_pendingAgain)
        *std::exchange(m_pendingAgain, nullptr) = false;
    QNetworkReply* reply = m_reply;
    m_reply = nullptr;
    m_url.clear();
    if (!reply)
        return;
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
}

QByteArray HttpClient::ResponseHeader(const QByteArray& name) const
{
    for (const HttpHeader& h : m_headers)
        if (h.name.compare(name, Qt::CaseInsensitive) == 0)
            return h.value;
    return {};
}

void HttpClient::setExtraCaCertificates(const QList<QSslCertificate>& certificates)
{
    m_extraCa = certificates;
}

bool HttpClient::isInterim(const QNetworkReply& reply) const
{
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    return status.isValid() && status.toInt() >= 100 && status.toInt() <= 199 && status.toInt() != 101;
}

void HttpClient::fail(QNetworkReply* reply, qint64 errorNumber)
{
    if (reply != m_reply)
        return;
    detachReply();
    m_body.clear();
    Event_Error({errorNumber, errorWords(errorNumber)});
}

// The headers have come: a body announced longer than the limit is not waited for.
void HttpClient::onMetaDataChanged(QNetworkReply* reply)
{
    if (reply != m_reply)
        return;
    const auto alive = keepAlive();
    const qint64 length = announcedLength(*reply);
    const bool kept = !(m_streaming && isSuccess(*reply)) && !isInterim(*reply);
    if (kept && m_method.compare(u"HEAD", Qt::CaseInsensitive) != 0) {
        if (length > m_bodyLimit) {
            fail(reply, HttpErrorNumber::BodyTooLarge);
            return;
        }
        if (length > 0 && m_body.capacity() < length)
            m_body.reserve(qsizetype(length));
    }
    Event_DataArrived(m_bytesReceived, isInterim(*reply) ? -1 : length);
}

bool HttpClient::takeBody(QNetworkReply* reply)
{
    if (isInterim(*reply)) {
        reply->readAll();
        return true;
    }
    const QByteArray chunk = reply->readAll();
    if (chunk.isEmpty())
        return true;
    m_bytesReceived += chunk.size();
    const qint64 total = announcedLength(*reply);
    if (m_streaming && isSuccess(*reply)) {
        Event_ReceivingProgressed(m_bytesReceived, total, chunk);
        if (reply != m_reply)
            return false;
    } else {
        if (m_bytesReceived > m_bodyLimit) {
            fail(reply, HttpErrorNumber::BodyTooLarge);
            return false;
        }
        m_body += chunk;
    }
    Event_DataArrived(m_bytesReceived, total);
    return reply == m_reply;
}

void HttpClient::onReadyRead(QNetworkReply* reply)
{
    if (reply != m_reply)
        return;
    const auto alive = keepAlive();
    takeBody(reply);
}

void HttpClient::onFinished(QNetworkReply* reply)
{
    if (reply != m_reply)
        return;
    const auto alive = keepAlive();
    // What is left of the body comes before the end of the reply; its events may end the request.
    if (isReply(*reply) && !takeBody(reply))
        return;
    if (reply != m_reply)
        return;
    if (isReply(*reply) && isInterim(*reply)) {
        sendAgain();
        return;
    }
    const bool askedAgain = m_interimReplies > 0;
    m_reply = nullptr;
    m_url.clear();
    reply->disconnect(this);
    reply->deleteLater();
    if (askedAgain) {
        // The replies to the requests asked again are still due on that connection.
        m_manager->clearConnectionCache();
    }
    if (!isReply(*reply)) {
        m_body.clear();
        Event_Error({errorNumberFor(reply->error()), reply->errorString()});
        return;
    }
    m_headers = headersOf(*reply);
    m_reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray();
    m_lengthKnown = reply->hasRawHeader("Content-Length")
                    || reply->rawHeader("Transfer-Encoding").toLower().contains("chunked");
    QByteArray content = std::exchange(m_body, {});
    if (const QByteArray coding = ResponseHeader("Content-Encoding"); !coding.isEmpty() && !content.isEmpty()) {
        DecodedContent decoded = decodeContent(coding, content, m_bodyLimit);
        if (decoded.outcome != DecodedContent::Outcome::Decoded) {
            m_headers.clear();
            m_reason.clear();
            const qint64 n = decoded.outcome == DecodedContent::Outcome::TooLarge ? HttpErrorNumber::BodyTooLarge
                                                                                  : HttpErrorNumber::UndecodableContent;
            Event_Error({n, errorWords(n)});
            return;
        }
        content = std::move(decoded.body);
        markDecoded(m_headers, content.size());
    }
    const qint64 status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toLongLong();
    const QPointer<HttpClient> self(this);
    m_delivered = std::move(content);
    Event_ContentReceived(reply->url().toString(), status, m_delivered);
    if (!self)
        return; // a user without keepAlive() deleted the client in its handler
    m_delivered.clear();
    m_headers.clear();
    m_reason.clear();
    m_lengthKnown = false;
}

void HttpClient::onRequestSent(QNetworkReply* reply)
{
    if (reply != m_reply)
        return;
    const auto alive = keepAlive();
    Event_SendingProgressed(0, 0);
}

// Left unanswered, Qt ends the request with the server's 401 reply. A second challenge for the
// same request means the answer was refused: it is not asked again.
void HttpClient::onAuthenticationRequired(QNetworkReply* reply, QAuthenticator* authenticator)
{
    if (reply != m_reply || m_askedForCredentials)
        return;
    m_askedForCredentials = true;
    const auto alive = keepAlive();
    QString user;
    QString password;
    const bool answered = Event_AuthenticationRequested(authenticator->realm(), user, password);
    if (answered && reply == m_reply) {
        authenticator->setUser(user);
        authenticator->setPassword(password);
    }
}

void HttpClient::Event_Error(const HttpError& error)
{
    emit errorOccurred(error);
}

void HttpClient::Event_ContentReceived(const QString& url, qint64 httpStatus, const QByteArray& content)
{
    emit contentReceived(url, httpStatus, content);
}

void HttpClient::Event_SendingProgressed(qint64 bytesSent, qint64 bytesLeft)
{
    emit sendingProgressed(bytesSent, bytesLeft);
}

void HttpClient::Event_ReceivingProgressed(qint64 bytesReceived, qint64 bytesTotal, const QByteArray& chunk)
{
    emit receivingProgressed(bytesReceived, bytesTotal, chunk);
}

void HttpClient::Event_DataArrived(qint64 bytesReceived, qint64 bytesTotal)
{
    emit dataArrived(bytesReceived, bytesTotal);
}

bool HttpClient::Event_AuthenticationRequested(const QString&, QString&, QString&)
{
    return false;
}

} // namespace ferrovane::platform
