#include "platform/HttpTransfer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <ctime>
#include <string_view>

#include <QByteArrayList>
#include <QUrl>

#include "platform/HttpClient.h"

namespace ferrovane::platform {

namespace {

// The number the text is, read as QByteArrayView::toLongLong reads it; plain digits, what
// status codes and lengths are, are read here without Qt's general conversion.
qint64 numberIn(QByteArrayView text, bool* ok = nullptr)
{
    if (!text.isEmpty() && text.size() <= 18) {
        qint64 number = 0;
        bool digits = true;
        for (const char c : text) {
            if (c < '0' || c > '9') {
                digits = false;
                break;
            }
            number = number * 10 + (c - '0');
        }
        if (digits) {
            if (ok)
                *ok = true;
            return number;
        }
    }
    return text.toLongLong(ok);
}

// The blanks QByteArrayView::trimmed() takes off.
bool isBlank(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

QByteArrayView trimmed(const char* from, const char* to)
{
    while (from != to && isBlank(*from))
        ++from;
    while (to != from && isBlank(to[-1]))
        --to;
    return QByteArrayView(from, to - from);
}

// The Accept-Encoding line libcurl writes when told to offer every coding it can undo, in its
// order. Sent as a request header of ours, it is written once, not formatted again by libcurl
// for every request; libcurl still decodes what comes.
const QByteArray& acceptEncodingLine()
{
    static const QByteArray line = [] {
        const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
        QByteArrayList codings;
        if ((info->features & CURL_VERSION_LIBZ) != 0)
            codings << "deflate" << "gzip";
        if ((info->features & CURL_VERSION_BROTLI) != 0)
            codings << "br";
        if ((info->features & CURL_VERSION_ZSTD) != 0)
            codings << "zstd";
        return "Accept-Encoding: " + (codings.isEmpty() ? QByteArray("identity") : codings.join(", "));
    }();
    return line;
}

// A body decoded from its content coding no longer has that coding, nor its coded length.
void markDecoded(QList<HttpHeader>& headers, qsizetype length)
{
    for (qsizetype i = headers.size() - 1; i >= 0; --i) {
        if (headers[i].isNamed("Content-Encoding"))
            headers.removeAt(i);
        else if (headers[i].isNamed("Content-Length"))
            headers[i].value = QByteArray::number(length);
    }
}

// The realm of the challenge that starts at from: the quoted (or bare) value of its realm.
// lowered is value in lower case, where the parameter's name is looked for.
QString realmAfter(const QByteArray& value, const QByteArray& lowered, qsizetype from)
{
    const qsizetype at = lowered.indexOf("realm=", from);
    if (at < 0)
        return {};
    qsizetype i = at + 6;
    QByteArray realm;
    if (i < value.size() && value[i] == '"') {
        for (++i; i < value.size() && value[i] != '"'; ++i) {
            if (value[i] == '\\' && i + 1 < value.size())
                ++i;
            realm += value[i];
        }
    } else {
        while (i < value.size() && value[i] != ',' && value[i] != ' ')
            realm += value[i++];
    }
    return QString::fromUtf8(realm);
}

// Where a challenge of that scheme starts in a WWW-Authenticate value; -1 when it has none.
qsizetype challengeAt(const QByteArray& lowered, QByteArrayView scheme)
{
    for (qsizetype at = lowered.indexOf(scheme); at >= 0; at = lowered.indexOf(scheme, at + 1)) {
        const bool starts = at == 0 || lowered[at - 1] == ' ' || lowered[at - 1] == ',';
        const qsizetype end = at + scheme.size();
        if (starts && (end == lowered.size() || lowered[end] == ' '))
            return at;
    }
    return -1;
}

} // namespace

qint64 HttpTransfer::nowMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

HttpTransfer::~HttpTransfer()
{
    releaseHandle();
}

CURL* HttpTransfer::handle()
{
    if (!m_connections) {
        m_connections = curl_share_init();
        if (m_connections
            && curl_share_setopt(m_connections, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT) != CURLSHE_OK)
            curl_share_cleanup(std::exchange(m_connections, nullptr));
        if (!m_connections)
            return nullptr;
    }
    if (!m_handle)
        m_handle = curl_easy_init();
    return m_handle;
}

// The connections close with the cache, which the handle has to have left first.
void HttpTransfer::releaseHandle()
{
    if (m_handle)
        curl_easy_cleanup(std::exchange(m_handle, nullptr));
    if (m_connections)
        curl_share_cleanup(std::exchange(m_connections, nullptr));
    curl_slist_free_all(std::exchange(m_requestHeaders, nullptr));
    m_settled = false;
}

bool HttpTransfer::begin(HttpRequestOrder order, qint64 nowMs)
{
    clear();
    m_order = std::move(order);
    m_progress.id = m_order.id;
    m_timeoutMs = std::clamp<qint64>(m_order.timeoutSeconds, 1, 24 * 3600) * 1000;
    m_lastActivityMs = nowMs;
    m_url = encodedUrl(m_order.url);
    const bool settled = std::exchange(m_settled, false);
    if (!handle())
        return false;
    if (settled && isPlain(m_order))
        setRequestParts(false);
    else
        setUp();
    return true;
}

// Encoded as it always was on its way out: what is percent-encoded stays so, blanks and other
// characters a URL cannot hold are encoded. The scheme and authority are the same for most
// requests, so their encoding is kept; the rest is copied as it stands when it holds only
// characters that encoding leaves alone.
QByteArray HttpTransfer::encodedUrl(const QString& url)
{
    const qsizetype from = url.indexOf(u"://");
    qsizetype end = from < 0 ? -1 : from + 3;
    while (end > 0 && end < url.size() && url[end] != u'/' && url[end] != u'?' && url[end] != u'#')
        ++end;
    if (from <= 0 || end == from + 3)
        return QUrl(url, QUrl::TolerantMode).toEncoded();
    const QStringView origin = QStringView(url).first(end);
    if (origin != m_origin) {
        m_origin = origin.toString();
        m_encodedOrigin = QUrl(m_origin, QUrl::TolerantMode).toEncoded();
    }
    if (m_encodedOrigin.isEmpty())
        return QUrl(url, QUrl::TolerantMode).toEncoded();
    QByteArray encoded(m_encodedOrigin.size() + url.size() - end, Qt::Uninitialized);
    char* out = std::copy(m_encodedOrigin.cbegin(), m_encodedOrigin.cend(), encoded.data());
    if (!copiedAsItStands(QStringView(url).sliced(end), out))
        return QUrl(url, QUrl::TolerantMode).toEncoded();
    return encoded;
}

// Copies path, query and fragment to out while they hold only characters the encoding keeps;
// false at the first it does not (a second '#' included).
bool HttpTransfer::copiedAsItStands(QStringView rest, char* out)
{
    static constexpr auto kept = [] {
        std::array<bool, 128> table{};
        for (char c = 'a'; c <= 'z'; ++c)
            table[std::size_t(c)] = true;
        for (char c = 'A'; c <= 'Z'; ++c)
            table[std::size_t(c)] = true;
        for (char c = '0'; c <= '9'; ++c)
            table[std::size_t(c)] = true;
        for (const char c : std::string_view("-._~!$&'()*+,;=:@/?"))
            table[std::size_t(c)] = true;
        return table;
    }();
    bool fragment = false;
    for (const QChar c : rest) {
        const char16_t u = c.unicode();
        if (u >= 0x80 || !kept[u]) {
            if (u != u'#' || fragment)
                return false;
            fragment = true;
        }
        *out++ = char(u);
    }
    return true;
}

// A GET without a body, a proxy or extra authorities: what most requests are.
bool HttpTransfer::isPlain(const HttpRequestOrder& order)
{
    return !order.hasContent && order.proxy.host.isEmpty() && order.extraCaPem.isEmpty()
           && order.method.compare(u"GET", Qt::CaseInsensitive) == 0;
}

// What changes from request to request: the address, the time-out and the header lines. After
// a reset all are set; on a handle that still holds a plain request's options, and that request
// left nothing else behind (no credentials, no retry counted, no challenge seen), only what
// differs.
void HttpTransfer::setRequestParts(bool afterReset)
{
    CURL* h = m_handle;
    curl_easy_setopt(h, CURLOPT_URL, m_url.constData());
    if (afterReset || m_timeoutMs != m_setUpTimeoutMs) {
        m_setUpTimeoutMs = m_timeoutMs;
        curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, long(m_timeoutMs));
    }
    if (afterReset || m_order.headers != m_setUpHeaders)
        setHeaders();
}

void HttpTransfer::setUp()
{
    CURL* h = m_handle;
    // Nothing of an earlier request is kept but the connections: no credentials, no options.
    curl_easy_reset(h);
    curl_easy_setopt(h, CURLOPT_SHARE, m_connections);
    curl_easy_setopt(h, CURLOPT_PRIVATE, this);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    // A request dropped while its host name is looked up does not wait for the look-up.
    curl_easy_setopt(h, CURLOPT_QUICK_EXIT, 1L);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, m_errorText);
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
    // Every coding libcurl can undo is offered; the body comes decoded.
    curl_easy_setopt(h, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &HttpTransfer::onHeader);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &HttpTransfer::onBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(h, CURLOPT_PREREQFUNCTION, &HttpTransfer::onSending);
    curl_easy_setopt(h, CURLOPT_PREREQDATA, this);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!m_order.extraCaPem.isEmpty()) {
        // The system's authorities still come from libcurl's default certificate folder.
        curl_blob authorities{m_order.extraCaPem.data(), size_t(m_order.extraCaPem.size()), CURL_BLOB_COPY};
        curl_easy_setopt(h, CURLOPT_CAINFO_BLOB, &authorities);
    }

    // The proxy is the request's own: an empty one switches the environment's proxies off, and
    // an empty exception list spares reading the environment's.
    const HttpProxySetting& proxy = m_order.proxy;
    if (proxy.host.isEmpty()) {
        curl_easy_setopt(h, CURLOPT_PROXY, "");
        curl_easy_setopt(h, CURLOPT_NOPROXY, "");
    } else {
        const QString host = proxy.host.contains(u':') ? u'[' + proxy.host + u']' : proxy.host;
        const QByteArray address = "http://" + host.toUtf8() + ':' + QByteArray::number(proxy.port);
        curl_easy_setopt(h, CURLOPT_PROXY, address.constData());
        curl_easy_setopt(h, CURLOPT_NOPROXY, "");
        curl_easy_setopt(h, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
        if (!proxy.user.isEmpty()) {
            curl_easy_setopt(h, CURLOPT_PROXYUSERNAME, proxy.user.toUtf8().constData());
            curl_easy_setopt(h, CURLOPT_PROXYPASSWORD, proxy.password.toUtf8().constData());
            const bool proven = m_proxyAuth != 0 && m_provenProxy == proxy;
            curl_easy_setopt(h, CURLOPT_PROXYAUTH, proven ? m_proxyAuth : CURLAUTH_BASIC | CURLAUTH_DIGEST);
        }
    }

    const QByteArray verb = m_order.method.toLatin1().toUpper();
    if (verb == "HEAD") {
        curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
    } else if (m_order.hasContent || verb == "POST") {
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(m_order.content.size()));
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, m_order.content.constData());
        if (verb != "POST")
            curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, verb.constData());
        // A body going out is a sign of life too.
        curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &HttpTransfer::onUpload);
        curl_easy_setopt(h, CURLOPT_XFERINFODATA, this);
        curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    } else if (verb != "GET") {
        curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, verb.constData());
    }

    setRequestParts(true);
}

void HttpTransfer::setHeaders()
{
    m_setUpHeaders = m_order.headers;
    curl_slist_free_all(std::exchange(m_requestHeaders, nullptr));
    auto add = [this](const QByteArray& line) {
        m_requestHeaders = curl_slist_append(m_requestHeaders, line.constData());
    };
    // In libcurl's place, which is before the other headers; a caller's own comes instead.
    if (std::none_of(m_order.headers.cbegin(), m_order.headers.cend(),
                     [](const HttpHeader& h) { return h.isNamed("Accept-Encoding"); }))
        add(acceptEncodingLine());
    for (const HttpHeader& header : std::as_const(m_order.headers))
        add(header.value.isEmpty() ? header.name + ';' : header.name + ": " + header.value);
    if (m_order.hasContent) {
        add(m_order.contentType.isEmpty() ? QByteArray("Content-Type:")
                                          : "Content-Type: " + m_order.contentType);
        // The body goes at once, without waiting for the server's go-ahead.
        add("Expect:");
    }
    curl_easy_setopt(m_handle, CURLOPT_HTTPHEADER, m_requestHeaders);
}

void HttpTransfer::clear()
{
    m_order = HttpRequestOrder{};
    m_question.reset();
    m_asked = false;
    m_challenge = 0;
    m_answered = false;
    m_answerSent = false;
    m_answerRefused = false;
    m_sendings = 0;
    m_progress = HttpProgress{};
    m_progressDueSince = -1;
    m_uploaded = 0;
    resetReply();
}

void HttpTransfer::resetReply()
{
    m_status = 0;
    m_reason.clear();
    m_headers.clear();
    m_lengthAt = m_codingAt = m_framingAt = -1;
    m_headersDone = false;
    m_announced = -1;
    m_streaming = false;
    m_body.clear();
    m_bodyBytes = 0;
    m_failure = 0;
    m_errorText[0] = '\0';
}

void HttpTransfer::touch()
{
    m_lastActivityMs = s_turnMs;
}

// Called right after touch(), whose time it takes.
void HttpTransfer::progressDue()
{
    if (m_progressDueSince < 0)
        m_progressDueSince = m_lastActivityMs;
}

HttpProgress HttpTransfer::takeProgress()
{
    m_progressDueSince = -1;
    return m_progress.take();
}

size_t HttpTransfer::onHeader(char* data, size_t size, size_t count, void* self)
{
    const size_t length = size * count;
    return static_cast<HttpTransfer*>(self)->takeHeaderLine(QByteArrayView(data, qsizetype(length))) ? length
                                                                                                     : 0;
}

size_t HttpTransfer::onBody(char* data, size_t size, size_t count, void* self)
{
    const size_t length = size * count;
    return static_cast<HttpTransfer*>(self)->takeBody(QByteArrayView(data, qsizetype(length)))
               ? length
               : CURL_WRITEFUNC_ERROR;
}

int HttpTransfer::onSending(void* self, char*, char*, int, int)
{
    auto* t = static_cast<HttpTransfer*>(self);
    ++t->m_sendings;
    if (t->m_answered) {
        if (t->m_answerSent) {
            t->m_answerRefused = true;
            return CURL_PREREQFUNC_ABORT;
        }
        t->m_answerSent = true;
    }
    t->touch();
    t->m_progress.sent = true;
    t->progressDue();
    return CURL_PREREQFUNC_OK;
}

int HttpTransfer::onUpload(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t uploaded)
{
    auto* t = static_cast<HttpTransfer*>(self);
    if (uploaded != t->m_uploaded) {
        t->m_uploaded = uploaded;
        t->touch();
    }
    return 0;
}

// libcurl hands every header line over, those of interim (1xx) replies and of a reply it answers
// itself (a proxy's challenge) included: each status line starts the reply over.
bool HttpTransfer::takeHeaderLine(QByteArrayView line)
{
    touch();
    const char* from = line.data();
    const char* to = from + line.size();
    while (to != from && (to[-1] == '\n' || to[-1] == '\r'))
        --to;
    line = QByteArrayView(from, to - from);
    if (line.size() >= 5 && std::memcmp(from, "HTTP/", 5) == 0) {
        resetReply();
        const qsizetype space = line.indexOf(' ');
        if (space > 0) {
            const QByteArrayView rest = line.sliced(space + 1);
            const qsizetype end = rest.indexOf(' ');
            m_status = numberIn(end < 0 ? rest : rest.first(end));
            if (end >= 0) {
                const QByteArrayView reason = rest.sliced(end + 1).trimmed();
                m_reason = QByteArrayView(m_lastReason) == reason ? m_lastReason : reason.toByteArray();
            }
        }
        return true;
    }
    if (m_headersDone || m_status == 0)
        return true; // trailers after a chunked body, or nothing to belong to
    if (from != to) {
        if ((*from == ' ' || *from == '\t') && !m_headers.isEmpty()) {
            m_headers.last().value += ' ' + line.trimmed().toByteArray();
            return true;
        }
        const auto* colon = static_cast<const char*>(std::memchr(from, ':', size_t(to - from)));
        if (colon && colon != from)
            addHeader(trimmed(from, colon), trimmed(colon + 1, to));
        return true;
    }
    // The end of a header block.
    if (m_status >= 100 && m_status <= 199) {
        m_progress.arrived = true;
        m_progress.received = 0;
        m_progress.total = -1;
        progressDue();
        return true;
    }
    m_headersDone = true;
    const QByteArrayView length = valueAt(m_lengthAt);
    bool numeric = false;
    m_announced = numberIn(length, &numeric);
    if (!numeric)
        m_announced = -1;
    m_streaming = m_order.streamsBody && m_status >= 200 && m_status <= 299;
    const bool head = m_order.method.compare(u"HEAD", Qt::CaseInsensitive) == 0;
    if (!m_streaming && !head) {
        // A body announced longer than the limit is not waited for.
        if (m_announced > m_order.bodyLimit) {
            m_failure = HttpErrorNumber::BodyTooLarge;
            return false;
        }
        if (m_announced > 0 && valueAt(m_codingAt).isEmpty())
            m_body.reserve(qsizetype(m_announced));
    }
    m_progress.arrived = true;
    m_progress.received = 0;
    m_progress.total = m_announced;
    progressDue();
    return true;
}

// Most servers send their headers in the same order, and many with the same values as in their
// last reply: the last reply's copy at that place (or the one before, past a dropped
// Transfer-Encoding) is shared instead of allocating another.
void HttpTransfer::addHeader(QByteArrayView name, QByteArrayView value)
{
    const qsizetype at = m_headers.size();
    if (at == 0 && m_headers.capacity() == 0)
        m_headers.reserve(std::max<qsizetype>(16, m_lastHeaders.size() + 2));
    const HttpHeader* last = nullptr;
    for (const qsizetype i : {at, at - 1}) {
        if (i >= 0 && i < m_lastHeaders.size() && QByteArrayView(m_lastHeaders.at(i).name) == name) {
            last = &m_lastHeaders.at(i);
            break;
        }
    }
    if (last)
        m_headers.append(HttpHeader{last->name, QByteArrayView(last->value) == value ? last->value : value.toByteArray()});
    else
        m_headers.append(HttpHeader{name.toByteArray(), value.toByteArray()});
    // The first of each header the reply's framing depends on.
    auto note = [&](qsizetype& first, QByteArrayView wanted) {
        if (first < 0 && sameHeaderName(name, wanted))
            first = at;
    };
    note(m_lengthAt, "Content-Length");
    note(m_codingAt, "Content-Encoding");
    note(m_framingAt, "Transfer-Encoding");
}

// The body as it comes, decoded; the limit counts decoded bytes, whatever the reply announced.
bool HttpTransfer::takeBody(QByteArrayView piece)
{
    touch();
    if (piece.isEmpty())
        return true;
    m_bodyBytes += piece.size();
    if (m_streaming) {
        m_progress.hasPieces = true;
        m_progress.pieces += piece;
        m_progress.piecesReceived = m_bodyBytes;
        m_progress.piecesTotal = m_announced;
    } else {
        if (m_bodyBytes > m_order.bodyLimit) {
            m_failure = HttpErrorNumber::BodyTooLarge;
            return false;
        }
        m_body += piece;
    }
    m_progress.arrived = true;
    m_progress.received = m_bodyBytes;
    m_progress.total = m_announced;
    progressDue();
    return true;
}

HttpOutcome HttpTransfer::failure(qint64 errorNumber) const
{
    HttpOutcome outcome;
    outcome.id = m_order.id;
    QString message = HttpClient::errorWords(errorNumber);
    if (message.isEmpty())
        message = QString::fromUtf8(m_errorText);
    outcome.error = {errorNumber, message};
    return outcome;
}

qint64 HttpTransfer::errorNumberOf(CURLcode code)
{
    if (!m_order.proxy.host.isEmpty()) {
        long tunnel = 0;
        curl_easy_getinfo(m_handle, CURLINFO_HTTP_CONNECTCODE, &tunnel);
        if (tunnel >= 300 || code == CURLE_COULDNT_CONNECT || code == CURLE_COULDNT_RESOLVE_PROXY)
            return HttpErrorNumber::ProxyFailure;
    }
    long osError = 0;
    if (curl_easy_getinfo(m_handle, CURLINFO_OS_ERRNO, &osError) != CURLE_OK)
        osError = 0;
    return HttpClient::errorNumberFor(int(code), int(osError));
}

std::optional<HttpOutcome> HttpTransfer::finish(CURLcode code)
{
    if (m_failure != 0)
        return failure(m_failure);
    // The refusal of the answer is the reply; libcurl has read no body of it.
    if (m_answerRefused)
        return reply();
    if (code != CURLE_OK) {
        // Our words for the failure when it has them, else libcurl's.
        HttpOutcome outcome = failure(errorNumberOf(code));
        if (outcome.error.Message.isEmpty())
            outcome.error.Message = QString::fromUtf8(curl_easy_strerror(code));
        return outcome;
    }
    if (!m_order.proxy.host.isEmpty()) {
        // A proxy that refuses its credentials, or asks for ones it was not given, fails the request.
        if (m_status == 407)
            return failure(HttpErrorNumber::ProxyFailure);
        long offered = 0;
        if (!m_order.proxy.user.isEmpty()
            && curl_easy_getinfo(m_handle, CURLINFO_PROXYAUTH_AVAIL, &offered) == CURLE_OK
            && (offered & (CURLAUTH_BASIC | CURLAUTH_DIGEST)) != 0) {
            m_provenProxy = m_order.proxy;
            m_proxyAuth = (offered & CURLAUTH_DIGEST) != 0 ? CURLAUTH_DIGEST : CURLAUTH_BASIC;
        }
    }
    if (m_status == 401 && !m_asked) {
        // Asked once per request, and only for a challenge libcurl can answer.
        for (const HttpHeader& header : std::as_const(m_headers)) {
            if (!header.isNamed("WWW-Authenticate"))
                continue;
            const QByteArray lowered = header.value.toLower();
            if (const qsizetype at = challengeAt(lowered, "digest"); at >= 0) {
                m_challenge = CURLAUTH_DIGEST;
                m_question = HttpQuestion{m_order.id, realmAfter(header.value, lowered, at)};
                break;
            }
            if (const qsizetype at = challengeAt(lowered, "basic"); at >= 0 && m_challenge == 0) {
                m_challenge = CURLAUTH_BASIC;
                m_question = HttpQuestion{m_order.id, realmAfter(header.value, lowered, at)};
            }
        }
        if (m_question) {
            m_asked = true;
            return std::nullopt;
        }
    }
    // libcurl counts the retries of a dead kept-alive connection across requests until the
    // handle is reset; a request that went once and met no challenge leaves nothing of that.
    m_settled = m_sendings == 1 && !m_answered && m_status != 401 && m_status != 407 && isPlain(m_order);
    return reply();
}

bool HttpTransfer::answer(const HttpCredentials& credentials, std::optional<HttpOutcome>& outcome)
{
    if (!m_question)
        return false;
    m_question.reset();
    if (!credentials.answered) {
        outcome = reply();
        return false;
    }
    curl_easy_setopt(m_handle, CURLOPT_USERNAME, credentials.user.toUtf8().constData());
    curl_easy_setopt(m_handle, CURLOPT_PASSWORD, credentials.password.toUtf8().constData());
    // The scheme the server asked for, and only that, so the answer goes with the next request.
    curl_easy_setopt(m_handle, CURLOPT_HTTPAUTH, m_challenge);
    m_answered = true;
    resetReply();
    touch();
    return true;
}

HttpOutcome HttpTransfer::reply()
{
    HttpOutcome outcome;
    outcome.id = m_order.id;
    outcome.isReply = true;
    outcome.url = m_order.url;
    outcome.status = m_status;
    outcome.reason = std::move(m_reason);
    outcome.lengthKnown = !valueAt(m_lengthAt).isEmpty()
                          || valueAt(m_framingAt).toByteArray().toLower().contains("chunked");
    const bool coded = !valueAt(m_codingAt).isEmpty();
    // The body comes whole and de-chunked, so its Transfer-Encoding no longer applies.
    if (m_framingAt >= 0)
        m_headers.removeIf([](const HttpHeader& h) { return h.isNamed("Transfer-Encoding"); });
    if (!m_streaming && !m_body.isEmpty() && coded)
        markDecoded(m_headers, m_body.size());
    m_lastHeaders = m_headers;
    m_lastReason = m_reason;
    outcome.headers = std::move(m_headers);
    outcome.content = std::move(m_body);
    resetReply();
    return outcome;
}

} // namespace ferrovane::platform
