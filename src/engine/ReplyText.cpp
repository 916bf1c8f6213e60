/*
 * Reads replies held either as text or as parsed headers, and writes the parsed form out as text.
 * Both readReplyHeaders overloads only collect raw values and leave the cutting to interpreted, so
 * a change there reaches both. The functions that write a Reply share appendHeaderBlock and
 * reserve their room through replyTextSize, which must stay in step with what they append.
 * replyIsComplete takes the type, coding and length from its caller, so the headers have to be
 * read before it is asked.
 */
#include "engine/ReplyText.h"

#include "base/TextUtils.h"
#include "platform/HttpClient.h"
#include "text/Catalogue.h"

namespace ferrovane::engine {

namespace {

const QString kLineBreak = QStringLiteral("\r\n");

// The text after the first occurrence of name up to the next line break; empty when name does
// not occur.
QString valueAfter(const QString& block, QLatin1StringView name)
{
    const qsizetype at = text::indexOfIgnoringCase(block, name);
    if (at < 0)
        return {};
    // The name is passed with its colon and blank, so this is where the value itself begins.
    const qsizetype start = at + name.size();
    const qsizetype end = block.indexOf(kLineBreak, start);
    return block.mid(start, end < 0 ? -1 : end - start);
}

bool present(const QString& block, QLatin1StringView name)
{
    return text::indexOfIgnoringCase(block, name) >= 0;
}

QString beforeFirst(const QString& text, QChar c)
{
    const qsizetype at = text.indexOf(c);
    return at < 0 ? text : text.left(at);
}

QString coding(const QString& value)
{
    // A leading blank makes the first field empty, and splitting at a longer run of blanks then
    // gets past it: " chunked" gives nothing here, but holds no double blank, so the next try
    // returns it whole and trims it.
    QString result = text::nthField(value, u" ", 1).trimmed();
    if (result.isEmpty())
        result = text::nthField(value, u"  ", 1).trimmed();
    if (result.isEmpty())
        result = text::nthField(value, u"   ", 1).trimmed();
    return beforeFirst(result, u';');
}

bool isLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

bool isWhite(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Rule 4: the text without its outer line breaks and then its outer white space ends in the
// closing html tag. Only the end is looked at, so no copy is trimmed.
bool endsWithClosingHtml(const QByteArray& reply)
{
    qsizetype end = reply.size();
    while (end > 0 && isLineEnd(reply[end - 1]))
        --end;
    while (end > 0 && isWhite(reply[end - 1]))
        --end;
    constexpr QByteArrayView tag("</HTML>");
    // sliced needs a range inside the text, so anything shorter than the tag has to leave first.
    if (end < tag.size())
        return false;
    return QByteArrayView(reply).sliced(end - tag.size(), tag.size()).compare(tag, Qt::CaseInsensitive) == 0;
}

} // namespace

QByteArray headerBlockOf(const QByteArray& reply)
{
    const qsizetype end = reply.indexOf("\r\n\r\n");
    return end < 0 ? reply : reply.left(end);
}

QByteArray bodyOf(const QByteArray& reply)
{
    const qsizetype end = reply.indexOf("\r\n\r\n");
    // The 4 steps over the CR LF CR LF itself, so a reply that ends there has an empty body, just
    // like one without the mark.
    return end < 0 ? QByteArray() : reply.mid(end + 4);
}

namespace {

// The headers' values as found, null when absent, and what the parser makes of them.
struct RawHeaders {
    QString contentType;
    QString transferEncoding;
    QString contentLength;
    QString lastModified;
    QStringList cookies;
};

ReplyHeaders interpreted(const RawHeaders& raw)
{
    ReplyHeaders h;
    h.contentTypeValue = raw.contentType;
    // Both cuts are needed: "text/html; charset=utf-8" loses its parameters at the blank and then
    // the semicolon, while "text/html;charset=utf-8" has only the semicolon to cut at.
    if (!h.contentTypeValue.isNull())
        h.contentType = beforeFirst(beforeFirst(h.contentTypeValue, u' '), u';');
    if (!raw.transferEncoding.isNull())
        h.transferCoding = coding(raw.transferEncoding);
    // An absent length stays 0, so later code cannot tell it from a declared length of 0.
    if (!raw.contentLength.isNull())
        h.declaredLength = text::leadingInteger(raw.contentLength);
    h.lastModified = raw.lastModified.trimmed();
    h.cookies = raw.cookies;
    return h;
}

constexpr QByteArrayView kStatusLineStart("HTTP/1.1 ");

} // namespace

namespace {

// The status line and the header lines, into room made for at least them.
QByteArray& appendHeaderBlock(QByteArray& out, const Reply& reply)
{
    out.append(kStatusLineStart).append(QByteArray::number(reply.status)).append(' ').append(reply.reason);
    // Each line break goes before its header, not after it, so the block ends without one and
    // replyText can add the full CR LF CR LF.
    for (const platform::HttpHeader& header : reply.headers)
        out.append("\r\n").append(header.name).append(": ").append(header.value);
    return out;
}

} // namespace

QByteArray headerBlockOf(const Reply& reply)
{
    QByteArray block;
    // This size still counts the four bytes of the closing CR LF CR LF, so it is slightly more
    // than the block fills.
    block.reserve(replyTextSize(reply) - reply.body.size());
    return appendHeaderBlock(block, reply);
}

QByteArray replyText(const Reply& reply)
{
    QByteArray text;
    text.reserve(replyTextSize(reply));
    return appendHeaderBlock(text, reply).append("\r\n\r\n").append(reply.body);
}

qint64 replyTextSize(const Reply& reply)
{
    // Status 200, reason "OK", one header "A: b" and no body give 9 + 3 + 1 + 2 + 2 = 17 here, 6
    // for the header and 2 for the blank line: 25 bytes, as replyText writes.
    qint64 size = kStatusLineStart.size() + QByteArray::number(reply.status).size() + 1 + reply.reason.size()
                  + 2;
    for (const platform::HttpHeader& header : reply.headers)
        size += header.name.size() + 2 + header.value.size() + 2;
    return size + 2 + reply.body.size();
}

std::optional<QString> locationOf(const QList<platform::HttpHeader>& headers)
{
    // A Location header with an empty value still counts as found, so the caller gets an empty
    // text and not nullopt.
    for (const platform::HttpHeader& header : headers)
        if (header.isNamed("Location"))
            return QString::fromUtf8(header.value);
    return std::nullopt;
}

// A name that occurs without its blank ("Content-Type:" but no "Content-Type: ") reads as one
// with an empty value, which is what an absent header gives too: one search per header.
ReplyHeaders readReplyHeaders(const QString& block)
{
    RawHeaders raw;
    raw.contentType = valueAfter(block, QLatin1StringView("Content-Type: "));
    raw.transferEncoding = valueAfter(block, QLatin1StringView("Transfer-Encoding: "));
    raw.contentLength = valueAfter(block, QLatin1StringView("Content-Length: "));
    if (const qsizetype at = text::indexOfIgnoringCase(block, QLatin1StringView("Last-Modified:")); at >= 0) {
        const QString rest = block.mid(at + 14).trimmed();
        const qsizetype end = rest.indexOf(kLineBreak);
        raw.lastModified = end < 0 ? rest : rest.left(end);
    }
    if (present(block, QLatin1StringView("Set-Cookie: "))) {
        // Field 1 is what stands before the first cookie, so two cookies give n = 3 and are read
        // as fields 2 and 3. Each piece runs on into the following headers until it is cut at its
        // line end.
        const int n = text::countFields(block, u"Set-Cookie: ");
        for (int i = 2; i <= n; ++i) {
            const QString piece = text::nthField(block, u"Set-Cookie: ", i);
            const qsizetype end = piece.indexOf(kLineBreak);
            raw.cookies << (end < 0 ? piece : piece.left(end));
        }
    }
    return interpreted(raw);
}

ReplyHeaders readReplyHeaders(const QList<platform::HttpHeader>& headers)
{
    RawHeaders raw;
    // Keeps the first value of a repeated header, as the text overload does by searching for the
    // first occurrence; cookies are all gathered instead.
    const auto first = [](QString& slot, const platform::HttpHeader& header) {
        if (slot.isNull())
            slot = QString::fromUtf8(header.value);
    };
    for (const platform::HttpHeader& header : headers) {
        if (header.isNamed("Content-Type"))
            first(raw.contentType, header);
        else if (header.isNamed("Transfer-Encoding"))
            first(raw.transferEncoding, header);
        else if (header.isNamed("Content-Length"))
            first(raw.contentLength, header);
        else if (header.isNamed("Last-Modified"))
            first(raw.lastModified, header);
        else if (header.isNamed("Set-Cookie"))
            raw.cookies << QString::fromUtf8(header.value);
    }
    return interpreted(raw);
}

bool replyIsComplete(const QByteArray& reply, qint64 declaredLength, const QString& contentType,
                     const QString& transferCoding)
{
    const bool page = contentType.compare(u"text/html", Qt::CaseInsensitive) == 0;
    if (transferCoding.compare(u"chunked", Qt::CaseInsensitive) == 0) {
        // The marks are looked for anywhere in the reply, not just at its end. A chunked reply
        // without one can still pass by the rules below.
        for (const char* mark : {"\n0\r\n", "\r00000000\r", "\n00000000\n", "\r\n00000000\r\n"})
            if (reply.contains(mark))
                return true;
    }
    // A body longer than declared passes too; a shorter one goes on to the last rule, where a page
    // ending in its closing tag is still taken as whole.
    if (declaredLength >= 1 && bodyOf(reply).size() >= declaredLength)
        return true;
    // Since 0 also stands for no declared length, a page is held back here and has to show its
    // closing tag.
    if (declaredLength == 0 && !page)
        return true;
    return page && endsWithClosingHtml(reply);
}

QString failedStatusText(qint64 errorNumber)
{
    return failedStatusText(errorNumber, platform::HttpClient::errorWords(errorNumber));
}

QString failedStatusText(qint64 errorNumber, const QString& words)
{
    // Without words the colon goes as well, leaving just the label and the number in the brackets.
    return u'[' + GenericStrings::kError() + u' ' + QString::number(errorNumber)
           + (words.isEmpty() ? QString() : QStringLiteral(": ") + words) + u']';
}

QString paddedId(qint64 id)
{
    // 7 becomes "07" and 12 stays "12"; a negative number is written without padding.
    return id >= 0 && id < 10 ? QStringLiteral("0") + QString::number(id) : QString::number(id);
}

} // namespace ferrovane::engine
