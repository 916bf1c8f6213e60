/*
 * Runs one HTTP request at a time for its owner and turns what the network hands back into events.
 * Send numbers each request, copies the settings into an order and passes it to HttpNetwork with
 * the shared transfer; results come back through the link to takeHandOver, which raises the
 * events. The request number in m_current ties it together: anything bearing another number is
 * dropped, so replacing or ending a request needs no wait for the network. Handlers may call back
 * into the client or delete it, hence the repeated checks after events.
 */
#include "platform/HttpClient.h"

#include <cerrno>
#include <utility>

#include <QPointer>
#include <QThread>

#include <curl/curl.h>

#include "platform/HttpInbox.h"
#include "platform/HttpLink.h"
#include "platform/HttpNetwork.h"
#include "platform/HttpTransfer.h"

namespace ferrovane::platform {

// The transfer is built from the link, so m_link must stay declared before m_transfer.
HttpClient::HttpClient(QObject* parent)
    : QObject(parent)
    , m_link(std::make_shared<HttpLink>(this))
    , m_transfer(std::make_shared<HttpTransfer>(m_link))
{
}

// The request in flight ends on the network thread; nothing of it reaches this client any more.
HttpClient::~HttpClient()
{
    // The link is cut before the transfer is given up, as both are shared and may outlive this
    // object.
    m_link->cut();
    HttpNetwork::drop(std::move(m_transfer));
}

qint64 HttpClient::errorNumberFor(int curlCode, int osError)
{
    namespace N = HttpErrorNumber;
    // Only a failed connect looks at osError; a value not listed here, such as ECONNREFUSED, goes
    // on to the switch and becomes ConnectionRefused.
    if (curlCode == CURLE_COULDNT_CONNECT) {
        // A server that accepts the connection and resets it at once is not a refusal.
        if (osError == ECONNRESET || osError == EPIPE)
            return N::RemoteClosed;
        // This machine's network is down or has no way out: worth asking again later.
        if (osError == ENETDOWN || osError == ENETUNREACH)
            return N::TemporaryFailure;
    }
    switch (curlCode) {
    case CURLE_OK:
        return 0;
    case CURLE_COULDNT_CONNECT:
        return N::ConnectionRefused;
    case CURLE_COULDNT_RESOLVE_HOST:
        return N::HostNotFound;
    case CURLE_OPERATION_TIMEDOUT:
        return N::TimedOut;
    // The server closed or reset the connection before the reply was whole.
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
        return N::RemoteClosed;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_USE_SSL_FAILED:
        return N::TlsHandshakeFailed;
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_PROXY:
        return N::ProxyFailure;
    case CURLE_TOO_MANY_REDIRECTS:
        return N::TooManyRedirects;
    case CURLE_UNSUPPORTED_PROTOCOL:
        return N::UnsupportedScheme;
    case CURLE_URL_MALFORMAT:
        return N::InvalidAddress;
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
    case CURLE_HTTP3:
    case CURLE_RANGE_ERROR:
        return N::ProtocolFailure;
    case CURLE_BAD_CONTENT_ENCODING:
        return N::UndecodableContent;
    case CURLE_FILESIZE_EXCEEDED:
        return N::BodyTooLarge;
    // Failures of the network layer itself, not of the site.
    case CURLE_FAILED_INIT:
    case CURLE_NOT_BUILT_IN:
    case CURLE_OUT_OF_MEMORY:
    case CURLE_INTERFACE_FAILED:
    case CURLE_BAD_FUNCTION_ARGUMENT:
    case CURLE_UNKNOWN_OPTION:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_NO_CONNECTION_AVAILABLE:
    case CURLE_RECURSIVE_API_CALL:
        return N::SessionBase + curlCode;
    default:
        break;
    }
    // Adding the code to a base keeps it recoverable: CURLE_WRITE_ERROR (23) becomes TransferBase
    // + 23, and errorWords subtracts the base to ask libcurl for its text.
    return N::TransferBase + curlCode;
}

QString HttpClient::errorWords(qint64 errorNumber)
{
    namespace N = HttpErrorNumber;
    switch (errorNumber) {
    case N::ConnectionRefused:
        return QStringLiteral("connection refused");
    case N::HostNotFound:
        return QStringLiteral("host not found");
    case N::TlsHandshakeFailed:
        return QStringLiteral("certificate not trusted");
    case N::TimedOut:
        return QStringLiteral("timed out");
    case N::RemoteClosed:
        return QStringLiteral("connection closed by the server");
    case N::TemporaryFailure:
        return QStringLiteral("network failure");
    case N::ProxyFailure:
        return QStringLiteral("proxy failure");
    case N::BodyTooLarge:
        return QStringLiteral("page over 64 MiB");
    case N::UndecodableContent:
        return QStringLiteral("content could not be decoded");
    case N::TooManyRedirects:
        return QStringLiteral("too many redirects");
    case N::UnsupportedScheme:
        return QStringLiteral("unsupported scheme");
    case N::InvalidAddress:
        return QStringLiteral("invalid address");
    case N::ProtocolFailure:
        return QStringLiteral("protocol error");
    default:
        break;
    }
    // Both bounds are exclusive, so a bare base number, which stands for no failure code, has no
    // words.
    if (errorNumber > N::SessionBase && errorNumber < N::SessionBase + 100)
        return QStringLiteral("network session failed");
    if (errorNumber > N::TransferBase && errorNumber < N::TransferBase + 100)
        return QString::fromUtf8(curl_easy_strerror(CURLcode(errorNumber - N::TransferBase))).toLower();
    return {};
}

void HttpClient::Send(const QString& method, const QString& url, qint64 timeoutSeconds)
{
    // From here on the old request's number no longer matches, so its late events are ignored.
    dropRequest();
    // The client may have been moved to another thread since the last request; its events must run
    // where it lives now, so the inbox is chosen again.
    if (m_inboxThread != thread()) {
        m_inboxThread = thread();
        m_link->setInbox(HttpInbox::forThread(m_inboxThread));
    }
    HttpRequestOrder order;
    // Numbers start at 1 and are not reused by this client, which leaves 0 free to mean that no
    // request is in flight.
    order.id = ++m_lastId;
    order.method = method;
    order.url = url;
    order.timeoutSeconds = timeoutSeconds;
    // The order takes its own values, so later changes to headers, proxy, certificates or limits
    // affect only the next request.
    order.headers = m_requestHeaders;
    order.extraCaPem = m_extraCaPem;
    order.proxy = m_proxy;
    order.bodyLimit = m_bodyLimit;
    order.streamsBody = m_streamsBody;
    if (m_hasContent) {
        order.hasContent = true;
        // The body is moved out and the flag reset, so a following Send without new content
        // carries none.
        order.content = std::exchange(m_content, {});
        order.contentType = m_contentType;
        m_hasContent = false;
    }
    m_current = order.id;
    m_urlText = url;
    // The link learns the new number before the network can start working under it.
    m_link->expect(m_current);
    HttpNetwork::start(m_transfer, std::move(order));
}

// Forgets the request in flight here; the network drops it when told to stop or to start
// another.
void HttpClient::dropRequest()
{
    m_current = 0;
    m_urlText.clear();
}

void HttpClient::Disconnect()
{
    // When idle there is nothing to stop, and the network is not bothered.
    if (m_current == 0)
        return;
    dropRequest();
    m_link->expect(0);
    HttpNetwork::stop(m_transfer);
}

QUrl HttpClient::RequestURL() const
{
    return m_urlText.isEmpty() ? QUrl() : QUrl(m_urlText, QUrl::TolerantMode);
}

void HttpClient::SetHttpProxy(const QString& host, quint16 port, const QString& user, const QString& password)
{
    m_proxy = {host, port, user, password};
}

void HttpClient::ClearProxy()
{
    m_proxy = {};
}

void HttpClient::SetRequestHeader(const QByteArray& name, const QByteArray& value)
{
    // Read without writing: the list is shared with the request in flight, and a connection sets
    // the same header again before every request.
    for (qsizetype i = 0; i < m_requestHeaders.size(); ++i)
        if (m_requestHeaders.at(i).isNamed(name)) {
            // Writing through the non-const operator[] detaches the shared list, a copy that an
            // unchanged value does not need.
            if (m_requestHeaders.at(i).value != value)
                m_requestHeaders[i].value = value;
            return;
        }
    m_requestHeaders.append({name, value});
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
    // The new list replaces the old one, so an empty list takes all extra authorities away; PEM
    // blocks can simply be joined end to end.
    m_extraCaPem.clear();
    for (const QSslCertificate& certificate : certificates)
        m_extraCaPem += certificate.toPem();
}

// Each event may end the request or start another, or delete the client: what is left is then
// dropped.
void HttpClient::takeHandOver()
{
    // Taken even when no request is in flight; leftovers of a finished or dropped request are then
    // discarded.
    HttpLink::Taken taken = m_link->take();
    const quint64 id = m_current;
    if (id == 0)
        return;
    // Held until this method returns, so an owner dropped inside a handler does not destroy the
    // client midway. When keepAlive() gives null, the QPointer shows whether the client was
    // deleted.
    const auto alive = keepAlive();
    const QPointer<HttpClient> self(this);
    // Progress goes first so that the last pieces of a streamed body reach the handler before the
    // end of the request does.
    if (taken.progress.id == id && taken.progress.any()) {
        takeProgress(taken.progress);
        if (!self || m_current != id)
            return;
    }
    // An outcome ends the request, so a question taken along with it is no longer asked.
    if (taken.outcome && taken.outcome->id == id)
        takeOutcome(std::move(*taken.outcome));
    else if (taken.question && taken.question->id == id)
        takeQuestion(*taken.question);
}

void HttpClient::takeProgress(const HttpProgress& progress)
{
    const QPointer<HttpClient> self(this);
    // The pointer is tested first, because m_current may not be read once the client is gone. The
    // number test also catches a handler that called Disconnect or Send.
    auto goesOn = [&] { return self && m_current == progress.id; };
    if (progress.sent) {
        // The event tells only that sending has progressed; no byte counts are given, so both are
        // zero.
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
    const QPointer<HttpClient> self(this);
    // Cleared before any event, so a handler finds the client idle and may call Send at once.
    // Nothing after the event touches these two fields, so the new request's number and URL
    // survive.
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
    // The content argument refers to m_delivered itself, which is why TakeContent empties it for
    // the handler as well.
    Event_ContentReceived(outcome.url, outcome.status, m_delivered);
    if (!self)
        return; // a user without keepAlive() deleted the client in its handler
    // The reply's data is released once the handler returns; the response getters then give empty
    // values until the next reply.
    m_delivered.clear();
    m_headers.clear();
    m_reason.clear();
    m_lengthKnown = false;
}

void HttpClient::takeQuestion(const HttpQuestion& question)
{
    const QPointer<HttpClient> self(this);
    HttpCredentials credentials;
    // The handler fills user and password in place. A refusal is passed on too, since the network
    // needs an answer either way to finish the request.
    credentials.answered = Event_AuthenticationRequested(question.realm, credentials.user,
                                                         credentials.password);
    // A handler that ended the request, or started another, has answered nothing.
    if (!self || m_current != question.id)
        return;
    HttpNetwork::answer(m_transfer, question.id, std::move(credentials));
}

// The signals are emitted only by these default handlers, so an override that does not call the
// base silences the matching signal.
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
    // Without an override no credentials are offered, and the 401 reply ends the request.
    return false;
}

} // namespace ferrovane::platform
