// Replies: the reply text built from the client's event, its intake, the full-reply parser, the
// status codes, the chunk decoder and the reason texts.
#include "engine/HTTP_Socket.h"

#include <cmath>
#include <limits>

#include <optional>

#include <QStringBuilder>

#include "analysis/LinkSearch.h"
#include "analysis/UrlParsing.h"
#include "base/Failure.h"
#include "base/LogHost.h"
#include "base/TextUtils.h"
#include "engine/QueueColumns.h"
#include "analysis/PageDecoding.h"
#include "engine/ReplyText.h"
#include "text/Catalogue.h"
#include "text/moToolbox.h"

using ferrovane::guarded;
using ferrovane::notNil;
namespace Col = ferrovane::QueueColumn;

namespace {

bool sameText(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The header block for the debug trace, whose copy goes to the system log: cookie values left out.
QString withoutCookieValues(const QString& block)
{
    QStringList lines = block.split(QStringLiteral("\r\n"));
    for (QString& line : lines)
        if (line.startsWith(u"Set-Cookie:", Qt::CaseInsensitive))
            line = QStringLiteral("Set-Cookie: ...");
    return lines.join(QStringLiteral("\r\n"));
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = char(c | 0x20);
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

} // namespace

void HTTP_Socket::Event_ContentReceived(const QString&, qint64 httpStatus, const QByteArray& content)
{
    // Nothing may unwind into Qt's event dispatch: what the engine does not catch ends here.
    try {
        LineBreak = crlf;
        const QByteArray lineBreak = LineBreak.toLatin1();
        // The body is taken from the client, so that it is not held twice while the page is read.
        QByteArray body = TakeContent();
        const QByteArray& bodyText = body.isNull() ? content : body;
        qsizetype length = 40 + ReasonPhrase().size() + bodyText.size();
        for (const auto& header : ResponseHeaders())
            length += header.name.size() + header.value.size() + 4;
        QByteArray reply;
        reply.reserve(length);
        reply.append("HTTP/1.1 ")
            .append(QByteArray::number(httpStatus))
            .append(' ')
            .append(ReasonPhrase())
            .append(lineBreak);
        for (const auto& header : ResponseHeaders())
            reply.append(header.name).append(": ").append(header.value).append(lineBreak);
        reply.append(lineBreak).append(bodyText);
        body.clear();
        // The client hands replies over whole: what arrives here is the complete reply. Its page
        // was analysed as prepared only if it is all the buffer will hold.
        m_replyIsWhole = true;
        if (HTTP_Buffer.isEmpty())
            m_prepared = ReplyPrepared();
        HTTP_ProcessData(reply);
        m_replyIsWhole = false;
        m_prepared.reset();
    } catch (const std::exception& e) {
        m_replyIsWhole = false;
        m_prepared.reset();
        try {
            ferrovane::logHost().Event_UnhandledException(e);
        } catch (const ferrovane::Failure&) {
        }
    }
}

void HTTP_Socket::HTTP_ProcessData(const QByteArray& data)
{
    guarded(QStringLiteral("[HTTP_Socket] DataAvailable (event)"), [&] {
        Trace("DataAvailable", QStringLiteral("IN"));
        if (HTTPTimeOut)
            HTTPTimeOut->Reset();
        HTTP_NewData = data;
        HTTP_Buffer += HTTP_NewData;
        notNil(InterfaceHandler)->Send_UpdateTotalDownloaded(HTTP_NewData.size());
        if (Prefs_LogAllContents == 1)
            HTTP_LogFullContents(HTTP_NewData);
        UpdateProgressData();
        LineBreak = crlf;
        if (CurrentCommand == u"HEAD")
            HTTP_ReadParseHeader();
        else
            HTTP_ReadParseFull();
        Trace("DataAvailable", QStringLiteral("OUT"));
        if (UserCancelRequested())
            HTTP_Close();
    });
}

void HTTP_Socket::UpdateProgressData()
{
    const QString port = CurrentPort != 0 ? u':' + QString::number(CurrentPort) : QString();
    // Built in one piece: a page reports its progress several times.
    notNil(InterfaceHandler)
        ->Send_UpdateProgress(u'[' % ferrovane::engine::paddedId(id) % QLatin1StringView("] ")
                              % kErrors::kStatus_ReceivingData() % QLatin1StringView(": ") % CurrentHost
                              % port % CurrentURL % CurrentPath);
}

void HTTP_Socket::HTTP_ReadParseFull()
{
    guarded(QStringLiteral("[HTTP_Socket] HTTP_ReadParseFull (method)"), [&] {
        namespace engine = ferrovane::engine;
        auto& h = *notNil(InterfaceHandler);
        const QByteArray reply = HTTP_Buffer;
        const QString headerBlock = QString::fromUtf8(engine::headerBlockOf(reply));
        if (Tracing())
            Trace("HTTP_ReadParseFull",
                  QStringLiteral("IN (Code# ") + withoutCookieValues(headerBlock) + u')');

        if (!HTTP_HandleHTTPStatusCode(headerBlock)) {
            HTTP_Buffer.remove(0, std::min(reply.size(), HTTP_Buffer.size()));
            GotoNextURLinList();
            Trace("HTTP_ReadParseFull", QStringLiteral("OUT"));
            return;
        }

        const engine::ReplyHeaders headers = engine::readReplyHeaders(headerBlock);
        CurrentContentHeader = headers.contentType;
        if (Prefs_LogCookies == 1) {
            for (const QString& cookie : headers.cookies) {
                const QString key = cookie.toCaseFolded();
                if (m_cookieTexts.contains(key))
                    continue;
                const QString line = CurrentHost + u'\t' + cookie;
                HTTP_LogCookies(line);
                Cookies.append(line);
                m_cookieTexts.insert(key);
            }
        }

        if (!sameText(h.Send_GetListData(QueueIndex, Col::LockMark), Multilingua::kDone())) {
            if (headers.declaredLength < 1) {
                h.Send_UpdateListRow(QueueIndex, Col::StatusText, Multilingua::kProcessing());
            } else {
                const double percent = std::floor(double(reply.size()) / double(headers.declaredLength)
                                                  * 100.0);
                h.Send_UpdateListRow(QueueIndex, Col::StatusText,
                                     QString::number(qint64(percent)) + QStringLiteral(" %"));
            }
        }
        h.Send_UpdateListRow(QueueIndex, Col::TypeText, CurrentContentHeader);

        const bool complete = m_replyIsWhole
                              || engine::replyIsComplete(reply, headers.declaredLength, headers.contentType,
                                                         headers.transferCoding);
        if (!complete) {
            Trace("HTTP_ReadParseFull", QStringLiteral("OUT"));
            return;
        }

        if (Prefs_LogTransactions == 1)
            HTTP_Log(HTTP_ShowStatus(HTTP_Status_Code));
        if (Tracing())
            Trace("HTTP_ReadParseFull", QStringLiteral("ContentHeader=") + headers.contentType);
        // The body is read where it lies in the reply text.
        QByteArrayView body = engine::bodyViewOf(reply);
        QByteArray dechunked;
        if (sameText(headers.transferCoding, QStringLiteral("chunked"))) {
            dechunked = HTTP_CleanChunkedData(body.toByteArray());
            body = dechunked;
        }
        const QString fileURL = CurrentHost + CurrentURL + CurrentPath;
        if (!sameText(headers.contentType, QStringLiteral("text/html"))) {
            if (Prefs_SaveFile)
                Link_Save(fileURL, body.toByteArray(), headers.contentType, headers.lastModified, true);
        } else if (Page_MayAnalyseOnWorker()) {
            // The reply is finished once the page's findings are back.
            Page_AnalyseOnWorker(reply, dechunked.isNull() ? reply : dechunked, body,
                                 headers.contentTypeValue.toLatin1());
            Trace("HTTP_ReadParseFull", QStringLiteral("OUT"));
            return;
        } else {
            const QString page = HTTP_CleanHTML(
                ferrovane::analysis::decodePage(body, headers.contentTypeValue.toLatin1()));
            CurrentPageTitle = moToolbox::HTML_GetPageTitleFromCode(page);
            Link_Parse(page);
            // The re-linked page is only ever saved; with saving off it is not made.
            if (Prefs_SaveFile)
                Link_Save(fileURL, Link_Relink(CurrentURL, page).toUtf8(), headers.contentType,
                          headers.lastModified, true);
        }
        HTTP_FinishReply(reply);
        Trace("HTTP_ReadParseFull", QStringLiteral("OUT"));
    });
}

void HTTP_Socket::HTTP_FinishReply(const QByteArray& reply)
{
    AddResultToQueue();
    // The parsed text is the buffer's beginning; what came meanwhile stays.
    if (HTTP_Buffer.size() == reply.size() && HTTP_Buffer.constData() == reply.constData())
        HTTP_Buffer.clear();
    else if (HTTP_Buffer.startsWith(reply))
        HTTP_Buffer.remove(0, reply.size());
    if (m_state.is(ferrovane::engine::ConnectionState::Phase::KeptForPage))
        HTTP_Close();
    else
        GotoNextURLinList();
}

bool HTTP_Socket::HTTP_HandleHTTPStatusCode(const QString& header)
{
    return guarded(QStringLiteral("[HTTP_Socket] HTTP_HandleHTTPStatusCode (Method)"), [&]() -> bool {
        const qint64 code = ferrovane::text::leadingInteger(ferrovane::text::nthField(header, u" ", 2));
        HTTP_Status_Code = code;
        if (Tracing())
            Trace("HTTP_HandleHTTPStatusCode", QStringLiteral("IN (Code# ") + QString::number(code) + u')');
        auto& h = *notNil(InterfaceHandler);
        if (code >= 300 && code <= 399) {
            // The header's name, at the start of its line (not the end of Content-Location).
            const qsizetype at = header.indexOf(QStringLiteral("\r\nLocation: "), 0, Qt::CaseInsensitive);
            // A chain of distinct redirects would go on for ever: the row it has reached after
            // 20 of them fails.
            const qint64 redirects = ferrovane::text::leadingInteger(
                h.Send_GetListData(QueueIndex, Col::Redirects));
            if (at >= 0 && redirects >= kRedirectLimit) {
                HTTP_Buffer.clear();
                MarkRowFailed(
                    ferrovane::engine::failedStatusText(code, QStringLiteral("too many redirects")));
                return false;
            }
            AddResultToQueue();
            if (at < 0) {
                h.Send_UpdateListRow(QueueIndex, Col::TypeText, CurrentContentHeader);
                return true;
            }
            h.Send_UpdateListRow(QueueIndex, Col::LockMark, Multilingua::kDone());
            h.Send_UpdateListRow(QueueIndex, Col::TypeText, Multilingua::kHasMoved());
            h.Send_UpdateListRow(QueueIndex, Col::StatusText, QStringLiteral("--"));
            const qsizetype start = at + 12;
            const qsizetype end = header.indexOf(LineBreak, start);
            const QString value = header.mid(start, end < 0 ? -1 : end - start);
            // Resolved against the URL that was asked for; a target of any other scheme than
            // http or https is not followed.
            const QString pageUrl = PageURL();
            const std::optional<QString> resolved = ferrovane::analysis::resolveLocation(value, pageUrl);
            if (!resolved) {
                Trace("HTTP_HandleHTTPStatusCode", QStringLiteral("Location refused"));
                return false;
            }
            const QString target = *resolved;
            const qint64 secure = target.startsWith(u"https://", Qt::CaseInsensitive) ? 1 : 0;
            // With external links off, a target on another site (host and port) is not followed.
            const bool external = ferrovane::analysis::siteOf(target) != ferrovane::analysis::siteOf(pageUrl);
            Link_Resolve(target);
            // Registered like any other link, so a redirect loop ends and a linked target is
            // fetched once.
            if (!Link_isDuplicate(target)) {
                if (external && Prefs_AllowExternalURL < 1) {
                    Trace("HTTP_HandleHTTPStatusCode", QStringLiteral("Location on another site"));
                } else if (target.size() > ferrovane::analysis::kMaxQueuedUrlLength) {
                    if (Prefs_LogLinks == 1)
                        HTTP_LogLinks(ferrovane::analysis::tooLongLogLine(target));
                } else {
                    h.Send_NewURL(target, target, CurrentHost, LinkReferer, secure);
                    const qint64 row = h.Send_GetListCount() - 1;
                    h.Send_UpdateListRow(row, Col::Depth, QString::number(CurrentDepthLevel));
                    h.Send_UpdateListRow(row, Col::Redirects, QString::number(redirects + 1));
                    if (Prefs_LogLinks == 1)
                        HTTP_LogLinks(target);
                }
            }
            return false;
        }
        if (code < 300)
            return true;
        if (Prefs_LogTransactions == 1)
            HTTP_Log(QString::number(code) + u' ' + HTTP_ShowStatus(code) + u' ' + PageURL());
        h.Send_FileDownloadError(QueueIndex, code, HTTP_ShowStatus(code), 4);
        return false;
    });
}

// One pass with an index over the body.
QByteArray HTTP_Socket::HTTP_CleanChunkedData(const QByteArray& s)
{
    QByteArray lineBreak;
    if (s.contains("\r\n"))
        lineBreak = "\r\n";
    else if (s.contains('\r'))
        lineBreak = "\r";
    else if (s.contains('\n'))
        lineBreak = "\n";
    else
        return s;
    QByteArray out;
    qsizetype pos = 0;
    while (pos < s.size()) {
        const qsizetype end = s.indexOf(lineBreak, pos);
        if (end < 0) {
            out += QByteArrayView(s).sliced(pos);
            break;
        }
        QByteArray sizeLine = s.mid(pos, end - pos).trimmed();
        if (const qsizetype semicolon = sizeLine.indexOf(';'); semicolon >= 0)
            sizeLine.truncate(semicolon);
        if (sizeLine.trimmed().isEmpty()) {
            out += QByteArrayView(s).sliced(pos, end - pos);
            pos = end + lineBreak.size();
            continue;
        }
        qint64 size = 0;
        for (const char c : sizeLine) {
            const int digit = hexDigit(c);
            if (digit < 0)
                break;
            // However large, a size past the text's end takes the rest.
            size = size > (std::numeric_limits<qint64>::max() >> 4) ? std::numeric_limits<qint64>::max()
                                                                    : size * 16 + digit;
        }
        if (size == 0)
            break;
        const qsizetype dataStart = end + lineBreak.size();
        if (size >= s.size() - dataStart) {
            out += QByteArrayView(s).sliced(dataStart);
            break;
        }
        out += QByteArrayView(s).sliced(dataStart, qsizetype(size));
        pos = dataStart + qsizetype(size) + lineBreak.size();
    }
    return out;
}

QString HTTP_Socket::HTTP_ShowStatus(qint64 code)
{
    switch (code) {
    case 0:
    case 100:
    case 200:
        return QStringLiteral("Ok - Continue...");
    case 101:
        return QStringLiteral("Switching Protocols");
    case 201:
        return QStringLiteral("Created");
    case 202:
        return QStringLiteral("Accepted");
    case 203:
        return QStringLiteral("Non-Authoritative Information");
    case 204:
        return QStringLiteral("No Content");
    case 205:
        return QStringLiteral("Reset Content");
    case 206:
        return QStringLiteral("Partial Content");
    case 300:
        return QStringLiteral("Multiple Choices");
    case 301:
        return QStringLiteral("Moved Permanently");
    case 302:
        return QStringLiteral("Moved Temporarily");
    case 303:
        return QStringLiteral("See Other");
    case 304:
        return QStringLiteral("Not Modified");
    case 305:
        return QStringLiteral("Use Proxy");
    case 400:
        return QStringLiteral("Bad Request");
    case 401:
        return QStringLiteral("Unauthorized");
    case 402:
        return QStringLiteral("Payment Required");
    case 403:
        return QStringLiteral("Forbidden");
    case 404:
        return QStringLiteral("Not Found");
    case 405:
        return QStringLiteral("Method Not Allowed");
    case 406:
        return QStringLiteral("Not Acceptable");
    case 407:
        return QStringLiteral("Proxy Authentication Required");
    case 408:
        return QStringLiteral("Request Time-out");
    case 409:
        return QStringLiteral("Conflict");
    case 410:
        return QStringLiteral("Gone");
    case 411:
        return QStringLiteral("Length Required");
    case 412:
        return QStringLiteral("Precondition Failed");
    case 413:
        return QStringLiteral("Request Entity Too Large");
    case 414:
        return QStringLiteral("Request-URI Too Large");
    case 415:
        return QStringLiteral("Unsupported Media Type");
    case 500:
        return QStringLiteral("Internal Server Error");
    case 501:
        return QStringLiteral("Not Implemented");
    case 502:
        return QStringLiteral("Bad Gateway");
    case 503:
        return QStringLiteral("Service Unavailable");
    case 504:
        return QStringLiteral("Gateway Time-out");
    case 505:
        return QStringLiteral("HTTP Version not supported");
    default:
        return {};
    }
}
