/*
 * Turns a page's bytes into a QString in two steps: pageCharset settles on a charset name, and
 * decodePage converts by it. The name comes from small byte scanners over the Content-Type value
 * or the page's head, and counts only if openConverter can open it. UTF-8 goes through Qt, other
 * charsets through an ICU converter. Where no converter opens or the conversion fails, the bytes
 * are read as UTF-8, so decodePage reports no error to its caller.
 */
#include "analysis/PageDecoding.h"

#include <limits>
#include <memory>

#include <unicode/ucnv.h>

#include "text/Charsets.h"

namespace ferrovane::analysis {

namespace {

struct ConverterCloser {
    void operator()(UConverter* c) const { ucnv_close(c); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

// Null when the name maps to no converter or ICU cannot open it. pageCharset uses this as a test
// of the name and drops the converter at once; decodePage opens its own.
Converter openConverter(const QByteArray& name)
{
    const QByteArray converter = text::charsetConverter(name);
    if (converter.isEmpty())
        return {};
    UErrorCode status = U_ZERO_ERROR;
    Converter c(ucnv_open(converter.constData(), &status));
    return U_SUCCESS(status) ? std::move(c) : Converter();
}

// ucnv_compareNames ignores case and punctuation, so "utf_8" matches as well.
bool isUtf8(const QByteArray& name)
{
    return ucnv_compareNames(name.constData(), "UTF-8") == 0
           || ucnv_compareNames(name.constData(), "utf8") == 0;
}

// Pages labelled Latin-1 or ASCII are windows-1252 in practice, as browsers read them.
QByteArray browserName(const QByteArray& name)
{
    // The two charsets differ in the bytes 0x80 to 0x9F: 0x93 is a curly quote in windows-1252 but
    // a control character in ISO-8859-1.
    for (const char* latin :
         {"ISO-8859-1", "ISO8859-1", "latin1", "l1", "US-ASCII", "ascii", "iso-ir-100", "cp819"})
        if (ucnv_compareNames(name.constData(), latin) == 0)
            return "windows-1252";
    return name;
}

bool isCharsetByte(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_'
           || c == '.' || c == ':' || c == '+';
}

// The value after "charset=" at from, quotes and blanks before it skipped.
QByteArray charsetValueAt(QByteArrayView text, qsizetype from)
{
    while (from < text.size()
           && (text[from] == ' ' || text[from] == '\t' || text[from] == '"' || text[from] == '\''))
        ++from;
    qsizetype end = from;
    while (end < text.size() && isCharsetByte(text[end]))
        ++end;
    return text.sliced(from, end - from).toByteArray();
}

// "charset" followed by blanks and "=" at at; the position after "=", or -1.
qsizetype afterCharsetEquals(QByteArrayView text, qsizetype at)
{
    // 7 is the length of "charset", so at must be the start of a match. For "charset = x" at 0,
    // the blank at 7 is skipped, "=" is found at 8 and 9 is returned.
    qsizetype p = at + 7;
    while (p < text.size() && (text[p] == ' ' || text[p] == '\t'))
        ++p;
    return p < text.size() && text[p] == '=' ? p + 1 : -1;
}

// what must be in lower case, since only the text's bytes are folded, by setting bit 0x20; "<" has
// that bit already. A match must lie wholly before end, which may not exceed the text's size.
qsizetype findNoCase(QByteArrayView text, QByteArrayView what, qsizetype from, qsizetype end)
{
    for (qsizetype i = from; i + what.size() <= end; ++i) {
        qsizetype k = 0;
        while (k < what.size() && (text[i + k] | 0x20) == what[k])
            ++k;
        if (k == what.size())
            return i;
    }
    return -1;
}

} // namespace

QByteArray charsetOfContentType(QByteArrayView contentType)
{
    const qsizetype at = findNoCase(contentType, "charset", 0, contentType.size());
    if (at < 0)
        return {};
    const qsizetype value = afterCharsetEquals(contentType, at);
    return value < 0 ? QByteArray() : charsetValueAt(contentType, value);
}

// Looked for in the first 4 KiB, where pages put it.
QByteArray charsetOfMeta(QByteArrayView page)
{
    const qsizetype end = std::min<qsizetype>(page.size(), 4096);
    for (qsizetype meta = findNoCase(page, "<meta", 0, end); meta >= 0;
         meta = findNoCase(page, "<meta", meta + 5, end)) {
        const qsizetype close = page.indexOf('>', meta);
        const qsizetype tagEnd = close < 0 ? end : std::min(close, end);
        // A "charset" without "=" does not end the search: in <meta name="charset"
        // content="text/html; charset=utf-8"> the first is passed over and the second gives the
        // name.
        for (qsizetype at = findNoCase(page, "charset", meta, tagEnd); at >= 0;
             at = findNoCase(page, "charset", at + 7, tagEnd)) {
            // Cutting the page at tagEnd keeps the value inside this tag, while positions still
            // count from the page's start.
            const qsizetype value = afterCharsetEquals(page.sliced(0, tagEnd), at);
            if (value < 0)
                continue;
            const QByteArray name = charsetValueAt(page.sliced(0, tagEnd), value);
            if (!name.isEmpty())
                return name;
        }
    }
    return {};
}

QByteArray pageCharset(QByteArrayView page, QByteArrayView contentType)
{
    // The reply's charset wins even over a byte-order mark; a name that opens no converter falls
    // through to the next source.
    if (const QByteArray declared = charsetOfContentType(contentType); openConverter(declared))
        return browserName(declared);
    if (page.startsWith("\xEF\xBB\xBF"))
        return "UTF-8";
    if (page.startsWith("\xFF\xFE"))
        return "UTF-16LE";
    if (page.startsWith("\xFE\xFF"))
        return "UTF-16BE";
    if (const QByteArray meta = charsetOfMeta(page); openConverter(meta)) {
        // A page that could be read to find its <meta> is not UTF-16, whatever it says.
        if (meta.toLower().startsWith("utf-16"))
            return "UTF-8";
        return browserName(meta);
    }
    return "UTF-8";
}

QString decodePage(QByteArrayView page, QByteArrayView contentType)
{
    const QByteArray charset = pageCharset(page, contentType);
    if (isUtf8(charset)) {
        if (page.startsWith("\xEF\xBB\xBF"))
            page = page.sliced(3);
        return QString::fromUtf8(page);
    }
    Converter converter = openConverter(charset);
    // ICU takes lengths as int32_t, so the limit keeps the casts below from overflowing.
    if (!converter || page.size() >= std::numeric_limits<int32_t>::max() / 2)
        return QString::fromUtf8(page);
    // One UTF-16 unit per byte is enough for the single-byte charsets; others are asked again.
    QString text(page.size() + 1, Qt::Uninitialized);
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = ucnv_toUChars(converter.get(), reinterpret_cast<UChar*>(text.data()),
                                   int32_t(text.size()), page.data(), int32_t(page.size()), &status);
    // On overflow ICU returns the full length needed, without the terminating NUL, hence the 1
    // added. The status must be cleared, as ICU calls do nothing when handed a failed one.
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        text.resize(length + 1);
        status = U_ZERO_ERROR;
        ucnv_reset(converter.get());
        length = ucnv_toUChars(converter.get(), reinterpret_cast<UChar*>(text.data()), int32_t(text.size()),
                               page.data(), int32_t(page.size()), &status);
    }
    if (U_FAILURE(status))
        return QString::fromUtf8(page);
    // Drops the terminator and the uninitialised units behind the converted text.
    text.truncate(length);
    // A byte-order mark that the converter kept is no text.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

} // namespace ferrovane::analysis
