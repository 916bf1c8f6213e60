#include "platform/HttpClient.h"

#include <optional>
#include <utility>

#include <QEventLoop>
#include <QMetaObject>
#include <QNetworkReply>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include "platform/HttpLink.h"
#include "platform/HttpTransfer.h"
#include "platform/NetworkThreads.h"

namespace ferrovane::platform {

// A SendSync waiting for its request's end.
struct HttpClient::SyncWait {
    quint64 id = 0;
    QEventLoop loop;
    std::optional<HttpOutcome> outcome;
};

HttpClient::HttpClient(QObject* parent)
    : QObject(parent), m_link(std::make_shared<HttpLink>(this)), m_thread(NetworkThreads::acquire())
{
    m_transfer = new HttpTransfer(m_link);
    m_transfer->moveToThread(m_thread.get());
}

// The transfer goes on its own thread, its request dropped there; nothing of it reaches this
// client any more.
HttpClient::~HttpClient()
{
    m_link->cut();
    m_transfer->deleteLater();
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

quint64 HttpClient::startRequest(const QString& method, const QString& url, qint64 timeoutSeconds, bool sync)
{
    dropRequest();
    HttpRequestOrder order;
    order.id = ++m_lastId;
    order.method = method;
    order.url = url;
    order.timeoutSeconds = timeoutSeconds;
    order.headers = m_requestHeaders;
    order.extraCa = m_extraCa;
    order.proxy = m_proxy;
    order.bodyLimit = m_bodyLimit;
    order.streamsBody = m_streamsBody;
    order.sync = sync;
    if (!sync)
        order.prepare = std::move(m_preparer);
    m_preparer = nullptr;
    if (m_hasContent) {
        order.hasContent = true;
        order.content = std::exchange(m_content, {});
        order.contentType = m_contentType;
        m_hasContent = false;
    }
    m_current = order.id;
    m_urlText = url;
    QMetaObject::invokeMethod(
        m_transfer, [transfer = m_transfer, order = std::move(order)]() mutable { transfer->start(std::move(order)); },
        Qt::QueuedConnection);
    return m_current;
}

// Forgets the request in flight here; the transfer drops it when told to stop or to start
// another.
void HttpClient::dropRequest()
{
    if (m_current == 0)
        return;
    if (m_syncWait && m_syncWait->id == m_current)
        m_syncWait->loop.quit();
    m_current = 0;
    m_urlText.clear();
}

void HttpClient::Send(const QString& method, const QString& url, qint64 timeoutSeconds)
{
    startRequest(method, url, timeoutSeconds, false);
}

void HttpClient::Disconnect()
{
    if (m_current == 0)
        return;
    dropRequest();
    QMetaObject::invokeMethod(m_transfer, [transfer = m_transfer] { transfer->stop(); }, Qt::QueuedConnection);
}

QUrl HttpClient::RequestURL() const
{
    return m_urlText.isEmpty() ? QUrl() : QUrl(m_urlText, QUrl::TolerantMode);
}

void HttpClient::SetHttpProxy(const QString& host, quint16 port, const QString& user, const QString& password)
{
    m_proxy = QNetworkProxy(QNetworkProxy::HttpProxy, host, port, user, password);
}

void HttpClient::ClearProxy()
{
    m_proxy = QNetworkProxy(QNetworkProxy::NoProxy);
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
    SyncWait wait;
    SyncWait* const outer = std::exchange(m_syncWait, &wait);
    wait.id = startRequest(method, url, timeoutSeconds, true);
    QTimer timer;
    timer.setSingleShot(true);
    bool timedOut = false;
    connect(&timer, &QTimer::timeout, &wait.loop, [&] {
        timedOut = true;
        wait.loop.quit();
    });
    timer.start(int(qBound<qint64>(0, timeoutSeconds, qint64(24 * 3600)) * 1000));
    wait.loop.exec(QEventLoop::ExcludeUserInputEvents);
    m_syncWait = outer;

    HttpSyncReply result;
    if (m_current != wait.id) {
        // Dropped while waiting, by a newer request of this client.
        result.error = {HttpErrorNumber::TimedOut, QStringLiteral("Request dropped")};
        return result;
    }
    if (!wait.outcome) {
        Disconnect();
        result.error = {HttpErrorNumber::TimedOut, QStringLiteral("No reply in time")};
        return result;
    }
    m_current = 0;
    m_urlText.clear();
    HttpOutcome& outcome = *wait.outcome;
    if (!outcome.isReply) {
        result.error = std::move(outcome.error);
        return result;
    }
    result.received = true;
    result.status = outcome.status;
    result.content = std::move(outcome.content);
    return result;
}

void HttpClient::SetRequestContent(const QByteArray& content, const QString& contentType)
{
    m_content = content;
    m_contentType = contentType.toUtf8();
    m_hasContent = true;
}

QByteArray HttpClient::ResponseHeader(const QByteArray& name) const
{
    return headerValue(m_headers, name);
}

void HttpClient::setExtraCaCertificates(const QList<QSslCertificate>& certificates)
{
    m_extraCa = certificates;
}

// Each event may end the request or start another: what is left is then dropped.
void HttpClient::takeProgressNotice()
{
    const HttpProgress progress = m_link->takeProgress();
    if (progress.id == 0 || progress.id != m_current || (m_syncWait && m_syncWait->id == progress.id))
        return;
    const auto alive = keepAlive();
    const QPointer<HttpClient> self(this);
    auto goesOn = [&] { return self && m_current == progress.id; };
    if (progress.sent) {
        Event_SendingProgressed(0, 0);
        if (!goesOn())
            return;
    }
    if (progress.hasPieces) {
        Event_ReceivingProgressed(progress.piecesReceived, progress.piecesTotal, progress.pieces);
        if (!goesOn())
            return;
    }
    if (progress.arrived)
        Event_DataArrived(progress.received, progress.total);
}

void HttpClient::takeOutcome(HttpOutcome outcome)
{
    if (outcome.id != m_current)
        return;
    if (m_syncWait && m_syncWait->id == outcome.id) {
        m_syncWait->outcome = std::move(outcome);
        m_syncWait->loop.quit();
        return;
    }
    const auto alive = keepAlive();
    // The progress the transfer had not announced yet comes first; its events may end the
    // request or the client.
    const QPointer<HttpClient> self(this);
    takeProgressNotice();
    if (!self || outcome.id != m_current)
        return;
    m_current = 0;
    m_urlText.clear();
    if (!outcome.isReply) {
        Event_Error(outcome.error);
        return;
    }
    m_headers = std::move(outcome.headers);
    m_reason = std::move(outcome.reason);
    m_lengthKnown = outcome.lengthKnown;
    m_delivered = std::move(outcome.content);
    m_prepared = std::move(outcome.prepared);
    Event_ContentReceived(outcome.url, outcome.status, m_delivered);
    if (!self)
        return; // a user without keepAlive() deleted the client in its handler
    m_delivered.clear();
    m_prepared.reset();
    m_headers.clear();
    m_reason.clear();
    m_lengthKnown = false;
}

HttpCredentials HttpClient::credentialsFor(quint64 id, const QString& realm)
{
    HttpCredentials credentials;
    if (id != m_current)
        return credentials;
    const auto alive = keepAlive();
    credentials.answered = Event_AuthenticationRequested(realm, credentials.user, credentials.password);
    credentials.answered = credentials.answered && id == m_current;
    return credentials;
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
