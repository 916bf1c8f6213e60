// Replies: the client's whole replies and reply text fed in pieces, the full-reply parser, the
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
using ferrovane::text::equalsIgnoringCase;
namespace Col = ferrovane::QueueColumn;

namespace {

// The header block for the debug trace, whose copy goes to the system log: cookie values left out.
QString withoutCookieValues(const QString& block)
{
    // Each Set-Cookie line is replaced whole, so the cookie's name and attributes go as well as
    // its value. Splitting first means only a header name at the start of a line matches.
    QStringList lines = block.split(QStringLiteral("\r\n"));
    for (QString& line : lines)
        if (line.startsWith(u"Set-Cookie:", Qt::CaseInsensitive))
            line = QStringLiteral("Set-Cookie: ...");
    return lines.join(QStringLiteral("\r\n"));
}

// Gives 0 to 15, or -1 for any other character, which the chunk decoder takes as the end of the
// size.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    // Setting this bit turns A to F into a to f, so one range test serves both: 'B' becomes 'b'
    // and gives 11.
    c = char(c | 0x20);
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

} // namespace

void HTTP_Socket::Event_ContentReceived(const QString&, qint64 httpStatus, const QByteArray& content)
{
    // Nothing may unwind into Qt's event dispatch: what the engine does not catch ends here.
    try {
        // Status, headers and body are gathered into one value here, so the reply can be handled
        // now or kept for later without asking the client again.
        ferrovane::engine::Reply reply;
        reply.status = httpStatus;
        reply.reason = ReasonPhrase();
        reply.headers = ResponseHeaders();
        // The body is taken from the client, so that it is held once while the page is read.
        reply.body = TakeContent();
        // Only a null body falls back to the signal's content; an empty one that is not null
        // stands as it is.
        if (reply.body.isNull())
            reply.body = content;
        // While an earlier page is still being analysed, the reply waits and Page_Apply runs it
        // after that page. The lambda holds its own copy because the local reply ends with this
        // event; the body's bytes are shared, not duplicated.
        if (Page_KeepForLater([this, reply] { HTTP_TakeReply(reply); }))
            return;
        HTTP_TakeReply(reply);
    } catch (const std::exception& e) {
        try {
            ferrovane::logHost().Event_UnhandledException(e);
        } catch (const ferrovane::Failure&) {
        }
    }
}

// The steps common to both ways a reply arrives. The callables supply what differs: take stores
// the new bytes, logged yields the text for the contents log, and one of the two readers parses.
// logged is a callable so that the text of a whole reply is built only when contents are logged.
template <class Take, class Logged, class ReadHead, class ReadFull>
void HTTP_Socket::HTTP_Intake(qint64 bytes, const Take& take, const Logged& logged, const ReadHead& readHead,
                              const ReadFull& readFull)
{
    guarded(QStringLiteral("[HTTP_Socket] DataAvailable (event)"), [&] {
        Trace("DataAvailable", QStringLiteral("IN"));
        if (HTTPTimeOut)
            HTTPTimeOut->Reset();
        // Storing comes first: the readers of the text path work on HTTP_Buffer, and BufferedBytes
        // must count the new bytes.
        take();
        notNil(InterfaceHandler)->Send_UpdateTotalDownloaded(bytes);
        if (Prefs_LogAllContents == 1)
            HTTP_LogFullContents(logged());
        UpdateProgressData();
        // Set before the readers run, since the header searches and the page job use this member.
        LineBreak = crlf;
        if (CurrentCommand == u"HEAD")
            readHead();
        else
            readFull();
        Trace("DataAvailable", QStringLiteral("OUT"));
        // The reader may have moved on to another row by now, so HTTP_Close releases the row
        // QueueIndex names at this point.
        if (UserCancelRequested())
            HTTP_Close();
    });
}

// A whole reply never enters HTTP_Buffer. Its text length is kept in m_replyInHand instead, so
// BufferedBytes still counts it until the reply is finished.
void HTTP_Socket::HTTP_TakeReply(const ferrovane::engine::Reply& reply)
{
    const qint64 bytes = ferrovane::engine::replyTextSize(reply);
    HTTP_Intake(
        bytes, [&] { m_replyInHand = bytes; }, [&] { return ferrovane::engine::replyText(reply); },
        [&] { HTTP_ReadHead(reply, bytes); }, [&] { HTTP_ReadReply(reply, bytes); });
}

// Each piece is appended and the buffer parsed again from its start, so the readers must cope with
// seeing the same headers several times before the reply is complete.
void HTTP_Socket::HTTP_ProcessData(const QByteArray& data)
{
    HTTP_Intake(
        data.size(), [&] { HTTP_Buffer += data; }, [&] { return data; }, [&] { HTTP_ReadParseHeader(); },
        [&] { HTTP_ReadParseFull(); });
}

void HTTP_Socket::UpdateProgressData()
{
    // Built in one piece: a page reports its progress several times.
    const QString status = kErrors::kStatus_ReceivingData();
    QString line;
    // An estimate that spares regrowing: the 24 leaves room for the brackets, the id, the
    // separators and the port. A longer line still grows as needed.
    line.reserve(24 + status.size() + CurrentHost.size() + CurrentURL.size() + CurrentPath.size());
    line.append(u'[').append(IdText()).append(QLatin1StringView("] ")).append(status);
    line.append(QLatin1StringView(": ")).append(CurrentHost);
    // Port 0 means that none is shown; with 8080 the host reads "example.org:8080".
    if (CurrentPort != 0)
        line.append(u':').append(QString::number(CurrentPort));
    line.append(CurrentURL).append(CurrentPath);
    notNil(InterfaceHandler)->Send_UpdateProgress(line);
}

qint64 HTTP_Socket::BufferedBytes() const
{
    // The reply in hand counts only while a row is held, so a figure left over after going idle or
    // closing adds nothing.
    return HTTP_Buffer.size() + (m_state.holdsRow() ? m_replyInHand : 0);
}

void HTTP_Socket::HTTP_ReadReply(const ferrovane::engine::Reply& reply, qint64 bytes)
{
    guarded(QStringLiteral("[HTTP_Socket] HTTP_ReadParseFull (method)"), [&] {
        namespace engine = ferrovane::engine;
        // Tested here so that the header block is not rebuilt and converted for every reply when
        // tracing is off.
        if (Tracing())
            Trace("HTTP_ReadParseFull",
                  QStringLiteral("IN (Code# ")
                      + withoutCookieValues(QString::fromUtf8(engine::headerBlockOf(reply))) + u')');
        // False means the status handling has already settled the row, as moved or failed, so the
        // body is ignored and the next row claimed.
        if (!HTTP_HandleStatus(reply.status, engine::locationOf(reply.headers), bytes)) {
            GotoNextURLinList();
            Trace("HTTP_ReadParseFull", QStringLiteral("OUT"));
            return;
        }
        const engine::ReplyHeaders headers = engine::readReplyHeaders(reply.headers);
        HTTP_ReadHeaders(headers, bytes);
        // The false tells HTTP_FinishReply that the body did not come from HTTP_Buffer, so nothing
        // is cut from it.
        HTTP_ReadBody(headers, reply.body, bytes, false);
        Trace("HTTP_ReadParseFull", QStringLiteral("OUT"));
    });
}

void HTTP_Socket::HTTP_ReadParseFull()
{
    guarded(QStringLiteral("[HTTP_Socket] HTTP_ReadParseFull (method)"), [&] {
        namespace engine = ferrovane::engine;
        // The copy shares the buffer's bytes until one of them changes. Its size fixes how much
        // text this pass covers, and later removals go by it.
        const QByteArray reply = HTTP_Buffer;
        const QString headerBlock = QString::fromUtf8(engine::headerBlockOf(reply));
        if (Tracing())
            Trace("HTTP_ReadParseFull",
                  QStringLiteral("IN (Code# ") + withoutCookieValues(headerBlock) + u')');

        if (!HTTP_HandleHTTPStatusCode(headerBlock)) {
            // The redirect limit may have cleared the buffer already, hence the smaller of the two
            // sizes.
            HTTP_Buffer.remove(0, std::min(reply.size(), HTTP_Buffer.size()));
            GotoNextURLinList();
            Trace("HTTP_ReadParseFull", QStringLiteral("OUT"));
            return;
        }

        const engine::ReplyHeaders headers = engine::readReplyHeaders(headerBlock);
        HTTP_ReadHeaders(headers, reply.size());
        // Nothing is removed from an incomplete reply: the next piece extends the buffer and the
        // whole of it is parsed anew, headers included.
        if (!engine::replyIsComplete(reply, headers.declaredLength, headers.contentType,
                                     headers.transferCoding)) {
            Trace("HTTP_ReadParseFull", QStringLiteral("OUT"));
            return;
        }
        QByteArray body = engine::bodyOf(reply);
        // Decoded only once the reply is complete, so that size lines never reach the page
        // analysis or the saved file.
        if (equalsIgnoringCase(headers.transferCoding, QStringLiteral("chunked")))
            body = HTTP_CleanChunkedData(body);
        // The size passed on is that of the raw reply, not of the decoded body, because
        // HTTP_FinishReply removes that many bytes from the buffer.
        HTTP_ReadBody(headers, std::move(body), reply.size(), true);
        Trace("HTTP_ReadParseFull", QStringLiteral("OUT"));
    });
}

// What the headers say, on the row and in the cookie log; bytes: the reply's length as text.
void HTTP_Socket::HTTP_ReadHeaders(const ferrovane::engine::ReplyHeaders& headers, qint64 bytes)
{
    auto& h = *notNil(InterfaceHandler);
    // Kept on the connection because AddResultToQueue reports it when the row is finished.
    CurrentContentHeader = headers.contentType;
    if (Prefs_LogCookies == 1) {
        for (const QString& cookie : headers.cookies) {
            // The key ignores case and leaves out the host. It also keeps a cookie from being
            // logged again each time a growing reply has its headers parsed anew.
            const QString key = cookie.toCaseFolded();
            if (m_cookieTexts.contains(key))
                continue;
            const QString line = CurrentHost + u'\t' + cookie;
            HTTP_LogCookies(line);
            Cookies.append(line);
            m_cookieTexts.insert(key);
        }
    }

    // A row already marked done keeps its status text; only its type is written again below.
    if (!equalsIgnoringCase(h.Send_GetListData(QueueIndex, Col::LockMark), Multilingua::kDone())) {
        // A length below 1 gives no percentage and must not reach the division.
        if (headers.declaredLength < 1) {
            h.Send_UpdateListRow(QueueIndex, Col::StatusText, Multilingua::kProcessing());
        } else {
            // Rounded down: 1500 bytes of a declared 4000 are 37.5 and show as "37 %".
            const double percent = std::floor(double(bytes) / double(headers.declaredLength) * 100.0);
            h.Send_UpdateListRow(QueueIndex, Col::StatusText,
                                 QString::number(qint64(percent)) + QStringLiteral(" %"));
        }
    }
    h.Send_UpdateListRow(QueueIndex, Col::TypeText, CurrentContentHeader);
}

// A whole body: a page takes its road through analysis; any other file is saved, if saving is
// on, and its row is done.
void HTTP_Socket::HTTP_ReadBody(const ferrovane::engine::ReplyHeaders& headers, QByteArray body, qint64 bytes,
                                bool fromBuffer)
{
    if (Prefs_LogTransactions == 1)
        HTTP_Log(HTTP_ShowStatus(HTTP_Status_Code));
    if (Tracing())
        Trace("HTTP_ReadParseFull", QStringLiteral("ContentHeader=") + headers.contentType);
    if (equalsIgnoringCase(headers.contentType, QStringLiteral("text/html"))) {
        // The analysis finishes later, and Page_Apply then calls HTTP_FinishReply. Finishing here
        // as well would give the row up before its links are queued.
        Page_Analyse(headers, std::move(body), bytes, fromBuffer);
        return;
    }
    if (Prefs_SaveFile)
        Link_Save(CurrentHost + CurrentURL + CurrentPath, body, headers.contentType, headers.lastModified,
                  true);
    HTTP_FinishReply(bytes, fromBuffer);
}

void HTTP_Socket::HTTP_FinishReply(qint64 bytes, bool fromBuffer)
{
    // Reported first, while QueueIndex and the current path still belong to this reply; the
    // branches below can replace them.
    AddResultToQueue(bytes);
    // The parsed text is the buffer's beginning; what came meanwhile stays.
    if (fromBuffer)
        HTTP_Buffer.remove(0, std::min<qsizetype>(bytes, HTTP_Buffer.size()));
    // Zeroed before the next row is taken, so the finished reply is not counted with the next one.
    m_replyInHand = 0;
    // A connection kept only for its page closes. One with a request ahead already holds its next
    // row, so that request's state is put back instead of claiming another. Otherwise the next row
    // is claimed.
    if (m_state.is(ferrovane::engine::ConnectionState::Phase::KeptForPage))
        HTTP_Close();
    else if (m_state.is(ferrovane::engine::ConnectionState::Phase::Ahead))
        Page_EndAhead();
    else
        GotoNextURLinList();
}

bool HTTP_Socket::HTTP_HandleHTTPStatusCode(const QString& header)
{
    // The code is the second field between spaces: "HTTP/1.1 404 Not Found" gives 404.
    const qint64 code = ferrovane::text::leadingInteger(ferrovane::text::nthField(header, u" ", 2));
    // The header's name, at the start of its line (not the end of Content-Location).
    std::optional<QString> location;
    if (const qsizetype at = header.indexOf(QStringLiteral("\r\nLocation: "), 0, Qt::CaseInsensitive);
        at >= 0) {
        // Skips the 12 characters searched for: the line break's 2 and the 10 of the name, colon
        // and space.
        const qsizetype start = at + 12;
        const qsizetype end = header.indexOf(LineBreak, start);
        // The length -1 takes the rest. This happens when Location is the last header, as
        // HTTP_ReadParseHeader cuts the block before its blank line.
        location = header.mid(start, end < 0 ? -1 : end - start);
    }
    return HTTP_HandleStatus(code, location, HTTP_Buffer.size());
}

// True lets the caller go on to the headers and body: for codes below 300 and for a 3xx reply
// without a Location. False means the row has been dealt with here; claiming the next one is left
// to the caller.
bool HTTP_Socket::HTTP_HandleStatus(qint64 code, const std::optional<QString>& location, qint64 bytes)
{
    return guarded(QStringLiteral("[HTTP_Socket] HTTP_HandleHTTPStatusCode (Method)"), [&]() -> bool {
        HTTP_Status_Code = code;
        if (Tracing())
            Trace("HTTP_HandleHTTPStatusCode", QStringLiteral("IN (Code# ") + QString::number(code) + u')');
        auto& h = *notNil(InterfaceHandler);
        if (code >= 300 && code <= 399) {
            // A chain of distinct redirects would go on for ever: the row it has reached after
            // 20 of them fails.
            const qint64 redirects = ferrovane::text::leadingInteger(
                h.Send_GetListData(QueueIndex, Col::Redirects));
            // The count travels with the rows: a row at 3 queues its target at 4, so no connection
            // needs to remember the chain.
            if (location && redirects >= kRedirectLimit) {
                HTTP_Buffer.clear();
                MarkRowFailed(
                    ferrovane::engine::failedStatusText(code, QStringLiteral("too many redirects")));
                return false;
            }
            // Comes before Link_Resolve, so the result is reported with the path that was asked
            // for and not the target's.
            AddResultToQueue(bytes);
            // With no target to follow, the reply is read like an ordinary one.
            if (!location) {
                h.Send_UpdateListRow(QueueIndex, Col::TypeText, CurrentContentHeader);
                return true;
            }
            h.Send_UpdateListRow(QueueIndex, Col::LockMark, Multilingua::kDone());
            h.Send_UpdateListRow(QueueIndex, Col::TypeText, Multilingua::kHasMoved());
            h.Send_UpdateListRow(QueueIndex, Col::StatusText, QStringLiteral("--"));
            const QString& value = *location;
            // Resolved against the URL that was asked for; a target of any other scheme than
            // http or https is not followed.
            const QString pageUrl = PageURL();
            const std::optional<QString> resolved = ferrovane::analysis::resolveLocation(value, pageUrl);
            // The row is already marked done above, so a refused target ends here with nothing
            // queued.
            if (!resolved) {
                Trace("HTTP_HandleHTTPStatusCode", QStringLiteral("Location refused"));
                return false;
            }
            const QString target = *resolved;
            const qint64 secure = target.startsWith(u"https://", Qt::CaseInsensitive) ? 1 : 0;
            // With external links off, a target on another site (host and port) is not followed.
            const bool external = ferrovane::analysis::siteOf(target) != ferrovane::analysis::siteOf(pageUrl);
            // This makes the target the connection's current address. The comparison of sites must
            // therefore come earlier and use pageUrl, the copy taken beforehand.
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
                    // The appended row is the last: with 12 rows it is row 11.
                    const qint64 row = h.Send_GetListCount() - 1;
                    // A redirect does not deepen the crawl: the target keeps the depth of the row
                    // that led to it.
                    h.Send_UpdateListRow(row, Col::Depth, QString::number(CurrentDepthLevel));
                    h.Send_UpdateListRow(row, Col::Redirects, QString::number(redirects + 1));
                    if (Prefs_LogLinks == 1)
                        HTTP_LogLinks(target);
                }
            }
            // Followed or not, the body of a redirect is never read as a page.
            return false;
        }
        if (code < 300)
            return true;
        // Only codes of 400 and above get this far; the row is reported as failed.
        if (Prefs_LogTransactions == 1)
            HTTP_Log(QString::number(code) + u' ' + HTTP_ShowStatus(code) + u' ' + PageURL());
        h.Send_FileDownloadError(QueueIndex, code, HTTP_ShowStatus(code), 4);
        return false;
    });
}

// One pass with an index over the body.
QByteArray HTTP_Socket::HTTP_CleanChunkedData(const QByteArray& s)
{
    // The body's own line break is looked for, CRLF first because it contains both of the others.
    // A body without any cannot hold a size line and is returned unchanged.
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
        // A last line without a break cannot be a size line, so it is taken as data.
        if (end < 0) {
            out += QByteArrayView(s).sliced(pos);
            break;
        }
        QByteArray sizeLine = s.mid(pos, end - pos).trimmed();
        // Anything after a semicolon is an extension of the chunk and not part of its size:
        // "1a;x=y" leaves "1a".
        if (const qsizetype semicolon = sizeLine.indexOf(';'); semicolon >= 0)
            sizeLine.truncate(semicolon);
        // A blank line where a size is expected is passed over, and any spaces in it are kept.
        if (sizeLine.trimmed().isEmpty()) {
            out += QByteArrayView(s).sliced(pos, end - pos);
            pos = end + lineBreak.size();
            continue;
        }
        qint64 size = 0;
        // Reads hexadecimal up to the first other character: "1a" gives 1 * 16 + 10 = 26. A line
        // that starts with another character gives 0. Up to the limit tested, size * 16 + 15 still
        // fits; above it the value stays at the maximum.
        for (const char c : sizeLine) {
            const int digit = hexDigit(c);
            if (digit < 0)
                break;
            // However large, a size past the text's end takes the rest.
            size = size > (std::numeric_limits<qint64>::max() >> 4) ? std::numeric_limits<qint64>::max()
                                                                    : size * 16 + digit;
        }
        // The zero chunk ends the body, and any trailer lines after it are left out.
        if (size == 0)
            break;
        const qsizetype dataStart = end + lineBreak.size();
        // Compared with what remains, because adding a capped size to dataStart would overflow.
        // The last chunk may also lack its closing break.
        if (size >= s.size() - dataStart) {
            out += QByteArrayView(s).sliced(dataStart);
            break;
        }
        out += QByteArrayView(s).sliced(dataStart, qsizetype(size));
        // Steps over the data and the break that closes it. In "4\r\nabcd\r\n0\r\n" the data
        // starts at 3, so the next size line is at 3 + 4 + 2 = 9, where the 0 ends the loop.
        pos = dataStart + qsizetype(size) + lineBreak.size();
    }
    return out;
}

// The fixed English texts for the transaction log and the failed row.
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
    // A code without an entry, such as 418, gives an empty text, so the log line then carries only
    // the code and the URL.
    default:
        return {};
    }
}
