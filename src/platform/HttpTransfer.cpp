#include "platform/HttpTransfer.h"

#include <utility>

#include <QAuthenticator>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QTimer>

#include "platform/ContentCoding.h"
#include "platform/HttpClient.h"
#include "platform/HttpLink.h"
#include "platform/NetworkThreads.h"

namespace ferrovane::platform {

namespace {

// Stores nothing and offers nothing: the program never sends a cookie.
class RefusingCookieJar : public QNetworkCookieJar {
public:
    using QNetworkCookieJar::QNetworkCookieJar;
    QList<QNetworkCookie> cookiesForUrl(const QUrl&) const override { return {}; }
    bool setCookiesFromUrl(const QList<QNetworkCookie>&, const QUrl&) override { return false; }
};

// Qt reads a reply's status line and headers a byte at a time, and it opens a direct plain-http
// connection unbuffered: one system call per byte, hundreds per reply. A connection through the
// default proxy is opened buffered, and the default proxy is no proxy while the system's proxy
// configuration is off (every request of the program names its proxy itself): the same direct
// connection, read from a buffer.
class DirectConnections : public QNetworkProxyFactory {
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery&) override
    {
        // Should anything set a proxy for the whole program, the default proxy would be that one.
        const QNetworkProxy::ProxyType application = QNetworkProxy::applicationProxy().type();
        if (QNetworkProxyFactory::usesSystemConfiguration()
            || (application != QNetworkProxy::DefaultProxy && application != QNetworkProxy::NoProxy))
            return {QNetworkProxy(QNetworkProxy::NoProxy)};
        QNetworkProxy direct(QNetworkProxy::DefaultProxy);
        direct.setCapabilities(QNetworkProxy::TunnelingCapability);
        return {direct};
    }
};

// The manager's way to the servers for a request: the request's proxy, or none.
void useProxy(QNetworkAccessManager& nam, const QNetworkProxy& proxy)
{
    const bool direct = dynamic_cast<DirectConnections*>(nam.proxyFactory()) != nullptr;
    if (proxy.type() == QNetworkProxy::NoProxy) {
        if (!direct)
            nam.setProxyFactory(new DirectConnections);
    } else if (direct || nam.proxy() != proxy || nam.proxy().password() != proxy.password()) {
        nam.setProxy(proxy);
    }
}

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

// An interim reply that Qt took for the final one: the final one is still to be read.
bool isInterim(const QNetworkReply& reply)
{
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    return status.isValid() && status.toInt() >= 100 && status.toInt() <= 199 && status.toInt() != 101;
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

HttpOutcome failure(quint64 id, qint64 errorNumber, const QString& message)
{
    HttpOutcome outcome;
    outcome.id = id;
    outcome.error = {errorNumber, message};
    return outcome;
}

// So many interim replies in a row end the request.
constexpr int kInterimLimit = 5;

} // namespace

HttpTransfer::HttpTransfer(std::shared_ptr<HttpLink> link) : m_link(std::move(link)), m_noticeTimer(new QTimer(this))
{
    m_noticeTimer->setSingleShot(true);
    m_noticeTimer->setInterval(HttpLink::kProgressDelayMs);
    connect(m_noticeTimer, &QTimer::timeout, this, [this] { m_link->announceProgress(); });
}

// The end carries the progress still due, so no notice is to follow it.
void HttpTransfer::deliver(HttpOutcome outcome)
{
    m_noticeTimer->stop();
    m_link->deliver(std::move(outcome));
}

void HttpTransfer::noticeLater(bool due)
{
    if (due && !m_noticeTimer->isActive())
        m_noticeTimer->start();
}

HttpTransfer::~HttpTransfer()
{
    detachReply();
}

// The thread's manager, made on its first use there; a later client of the thread starts
// without the connections and credentials an earlier one left in it.
QNetworkAccessManager& HttpTransfer::manager()
{
    if (!m_manager) {
        QNetworkAccessManager*& shared = NetworkThreads::threadManager();
        if (!shared) {
            QNetworkProxyFactory::setUseSystemConfiguration(false);
            shared = new QNetworkAccessManager;
            shared->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
            shared->setCookieJar(new RefusingCookieJar(shared));
            shared->setStrictTransportSecurityEnabled(false);
        } else {
            shared->clearAccessCache();
        }
        m_manager = shared;
        connect(m_manager, &QNetworkAccessManager::authenticationRequired, this,
                &HttpTransfer::onAuthenticationRequired);
    }
    return *m_manager;
}

void HttpTransfer::start(HttpRequestOrder order)
{
    detachReply();
    m_order = std::move(order);
    m_interimReplies = 0;
    m_link->beginRequest(m_order.id);
    useProxy(manager(), m_order.proxy);
    send();
}

void HttpTransfer::stop()
{
    detachReply();
}

void HttpTransfer::send()
{
    m_askedForCredentials = false;
    m_streaming = m_order.streamsBody;
    m_bytesReceived = 0;
    m_body.clear();

    QNetworkRequest request(QUrl(m_order.url, QUrl::TolerantMode));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // Qt decompresses silently when it asks for compression itself; ask for the body as it is.
    request.setRawHeader("Accept-Encoding", "identity");
    for (const HttpHeader& h : std::as_const(m_order.headers))
        request.setRawHeader(h.name, h.value);
    request.setTransferTimeout(int(qBound<qint64>(1, m_order.timeoutSeconds, qint64(24 * 3600)) * 1000));
    // Only https needs it: the default configuration loads the TLS libraries and the system's
    // certificates, megabytes that a crawl of plain http never uses.
    if (request.url().scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
        if (!m_order.extraCa.isEmpty())
            tls.addCaCertificates(m_order.extraCa);
        request.setSslConfiguration(tls);
    }

    QNetworkAccessManager& nam = manager();
    const QByteArray verb = m_order.method.toLatin1().toUpper();
    QNetworkReply* reply = nullptr;
    if (m_order.hasContent) {
        request.setRawHeader("Content-Type", m_order.contentType);
        const QByteArray content = std::exchange(m_order.content, {});
        m_order.hasContent = false;
        reply = verb == "POST" ? nam.post(request, content)
                : verb == "PUT" ? nam.put(request, content)
                                : nam.sendCustomRequest(request, verb, content);
    } else {
        reply = verb == "GET"    ? nam.get(request)
                : verb == "HEAD" ? nam.head(request)
                                 : nam.sendCustomRequest(request, verb);
    }
    m_reply = reply;
    if (m_order.sync) {
        connect(reply, &QNetworkReply::finished, this, [this, reply] { finishSync(reply); });
        return;
    }
    connect(reply, &QNetworkReply::finished, this, [this, reply] { onFinished(reply); });
    connect(reply, &QNetworkReply::requestSent, this, [this, reply] {
        if (reply == m_reply)
            noticeLater(m_link->reportSent(m_order.id));
    });
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply] { onMetaDataChanged(reply); });
    connect(reply, &QIODevice::readyRead, this, [this, reply] { onReadyRead(reply); });
}

// Qt 6.4 takes a 102 or 103 for the final reply and leaves the final one on the connection,
// where the next request would read it as its own. The same request is sent once more: Qt reuses
// the idle connection and reads the final reply that is due there.
void HttpTransfer::sendAgain()
{
    QNetworkReply* old = m_reply;
    const int interim = m_interimReplies + 1;
    if (interim > kInterimLimit || !mayAskAgain(m_order.method)) {
        fail(HttpErrorNumber::InterimRepliesOnly);
        return;
    }
    // Dropped without an abort, which could close the connection the final reply is due on.
    m_reply = nullptr;
    old->disconnect(this);
    old->deleteLater();
    // Asked on the next turn of the event loop, when Qt has put the connection back for reuse.
    m_pendingAgain = std::make_shared<bool>(true);
    QTimer::singleShot(0, this, [this, interim, pending = m_pendingAgain] {
        if (!*pending)
            return;
        m_pendingAgain.reset();
        send();
        m_interimReplies = interim;
    });
}

// abort() emits the reply's signals at once; detached first, the old request raises nothing.
void HttpTransfer::detachReply()
{
    if (m_pendingAgain)
        *std::exchange(m_pendingAgain, nullptr) = false;
    QNetworkReply* reply = m_reply;
    m_reply = nullptr;
    if (!reply)
        return;
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
}

void HttpTransfer::fail(qint64 errorNumber)
{
    const quint64 id = m_order.id;
    detachReply();
    m_body.clear();
    deliver(failure(id, errorNumber, HttpClient::errorWords(errorNumber)));
}

// The headers have come: a body announced longer than the limit is not waited for.
void HttpTransfer::onMetaDataChanged(QNetworkReply* reply)
{
    if (reply != m_reply)
        return;
    const qint64 length = announcedLength(*reply);
    const bool kept = !(m_streaming && isSuccess(*reply)) && !isInterim(*reply);
    if (kept && m_order.method.compare(u"HEAD", Qt::CaseInsensitive) != 0) {
        if (length > m_order.bodyLimit) {
            fail(HttpErrorNumber::BodyTooLarge);
            return;
        }
        if (length > 0 && m_body.capacity() < length)
            m_body.reserve(qsizetype(length));
    }
    noticeLater(m_link->reportArrived(m_order.id, m_bytesReceived, isInterim(*reply) ? -1 : length));
}

bool HttpTransfer::takeBody(QNetworkReply* reply)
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
        noticeLater(m_link->reportPiece(m_order.id, m_bytesReceived, total, chunk));
    } else {
        if (m_bytesReceived > m_order.bodyLimit) {
            fail(HttpErrorNumber::BodyTooLarge);
            return false;
        }
        m_body += chunk;
    }
    noticeLater(m_link->reportArrived(m_order.id, m_bytesReceived, total));
    return true;
}

void HttpTransfer::onReadyRead(QNetworkReply* reply)
{
    if (reply != m_reply)
        return;
    takeBody(reply);
}

void HttpTransfer::onFinished(QNetworkReply* reply)
{
    if (reply != m_reply)
        return;
    const bool replied = isReply(*reply);
    // What is left of the body comes before the end of the reply.
    if (replied && !takeBody(reply))
        return;
    if (replied && isInterim(*reply)) {
        sendAgain();
        return;
    }
    const bool askedAgain = m_interimReplies > 0;
    m_reply = nullptr;
    reply->disconnect(this);
    reply->deleteLater();
    if (askedAgain) {
        // The replies to the requests asked again are still due on that connection.
        manager().clearConnectionCache();
    }
    if (!replied) {
        m_body.clear();
        deliver(failure(m_order.id, HttpClient::errorNumberFor(reply->error()), reply->errorString()));
        return;
    }
    HttpOutcome outcome;
    outcome.id = m_order.id;
    outcome.isReply = true;
    outcome.headers = headersOf(*reply);
    outcome.reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray();
    outcome.lengthKnown = reply->hasRawHeader("Content-Length")
                          || reply->rawHeader("Transfer-Encoding").toLower().contains("chunked");
    QByteArray content = std::exchange(m_body, {});
    if (const QByteArray coding = headerValue(outcome.headers, "Content-Encoding"); !coding.isEmpty() && !content.isEmpty()) {
        DecodedContent decoded = decodeContent(coding, content, m_order.bodyLimit);
        if (decoded.outcome != DecodedContent::Outcome::Decoded) {
            const qint64 n = decoded.outcome == DecodedContent::Outcome::TooLarge ? HttpErrorNumber::BodyTooLarge
                                                                                  : HttpErrorNumber::UndecodableContent;
            deliver(failure(m_order.id, n, HttpClient::errorWords(n)));
            return;
        }
        content = std::move(decoded.body);
        markDecoded(outcome.headers, content.size());
    }
    outcome.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toLongLong();
    outcome.url = reply->url().toString();
    outcome.content = std::move(content);
    if (m_order.prepare) {
        // Done here, before the hand-over: the client waits for it anyway, and one hand-over
        // wakes its thread once where a worker's would wake it twice.
        try {
            outcome.prepared = std::exchange(m_order.prepare, nullptr)(outcome.status, outcome.headers, outcome.content);
        } catch (...) {
            // Prepared nothing: the client's user does the work itself.
        }
    }
    deliver(std::move(outcome));
}

void HttpTransfer::finishSync(QNetworkReply* reply)
{
    if (reply != m_reply)
        return;
    m_reply = nullptr;
    reply->disconnect(this);
    reply->deleteLater();
    if (!isReply(*reply)) {
        deliver(failure(m_order.id, HttpClient::errorNumberFor(reply->error()), reply->errorString()));
        return;
    }
    HttpOutcome outcome;
    outcome.id = m_order.id;
    outcome.isReply = true;
    outcome.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toLongLong();
    outcome.content = reply->readAll();
    deliver(std::move(outcome));
}

// Left unanswered, Qt ends the request with the server's 401 reply. A second challenge for the
// same request means the answer was refused: it is not asked again. The client's thread is
// asked and waited for; this thread does nothing else meanwhile.
void HttpTransfer::onAuthenticationRequired(QNetworkReply* reply, QAuthenticator* authenticator)
{
    if (reply != m_reply || m_askedForCredentials)
        return;
    m_askedForCredentials = true;
    const HttpCredentials answer = m_link->askCredentials(m_order.id, authenticator->realm());
    if (answer.answered && reply == m_reply) {
        authenticator->setUser(answer.user);
        authenticator->setPassword(answer.password);
    }
}

} // namespace ferrovane::platform
