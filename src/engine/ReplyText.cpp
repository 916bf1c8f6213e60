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
    return end < 0 ? QByteArray() : reply.mid(end + 4);
}

QByteArrayView bodyViewOf(const QByteArray& reply)
{
    const qsizetype end = reply.indexOf("\r\n\r\n");
    return end < 0 ? QByteArrayView() : QByteArrayView(reply).sliced(end + 4);
}

// A name that occurs without its blank ("Content-Type:" but no "Content-Type: ") reads as one
// with an empty value, which is what an absent header gives too: one search per header.
ReplyHeaders readReplyHeaders(const QString& block)
{
    ReplyHeaders h;
    h.contentTypeValue = valueAfter(block, QLatin1StringView("Content-Type: "));
    if (!h.contentTypeValue.isNull())
        h.contentType = beforeFirst(beforeFirst(h.contentTypeValue, u' '), u';');
    if (const QString value = valueAfter(block, QLatin1StringView("Transfer-Encoding: ")); !value.isNull())
        h.transferCoding = coding(value);
    if (const QString value = valueAfter(block, QLatin1StringView("Content-Length: ")); !value.isNull())
        h.declaredLength = text::leadingInteger(value);
    if (const qsizetype at = text::indexOfIgnoringCase(block, QLatin1StringView("Last-Modified:")); at >= 0) {
        const QString rest = block.mid(at + 14).trimmed();
        const qsizetype end = rest.indexOf(kLineBreak);
        h.lastModified = (end < 0 ? rest : rest.left(end)).trimmed();
    }
    if (present(block, QLatin1StringView("Set-Cookie: "))) {
        const int n = text::countFields(block, u"Set-Cookie: ");
        for (int i = 2; i <= n; ++i) {
            const QString piece = text::nthField(block, u"Set-Cookie: ", i);
            const qsizetype end = piece.indexOf(kLineBreak);
            h.cookies << (end < 0 ? piece : piece.left(end));
        }
    }
    return h;
}

bool replyIsComplete(const QByteArray& reply, qint64 declaredLength, const QString& contentType,
                     const QString& transferCoding)
{
    const bool page = contentType.compare(u"text/html", Qt::CaseInsensitive) == 0;
    if (transferCoding.compare(u"chunked", Qt::CaseInsensitive) == 0) {
        for (const char* mark : {"\n0\r\n", "\r00000000\r", "\n00000000\n", "\r\n00000000\r\n"})
            if (reply.contains(mark))
                return true;
    }
    if (declaredLength >= 1 && bodyOf(reply).size() >= declaredLength)
        return true;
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
    return u'[' + GenericStrings::kError() + u' ' + QString::number(errorNumber)
           + (words.isEmpty() ? QString() : QStringLiteral(": ") + words) + u']';
}

QString paddedId(qint64 id)
{
    return id >= 0 && id < 10 ? QStringLiteral("0") + QString::number(id) : QString::number(id);
}

} // namespace ferrovane::engine
