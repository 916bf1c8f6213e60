/*
 * Converts between values in memory and the text that stands for them in a tab-separated line.
 * Both number functions share parseNumber, which reads as far as the text looks like a number and
 * ignores the rest, so no input is an error. lineSafe is for values written plainly; the Base64
 * pair keeps tabs and line ends intact.
 */
#include "settings/SettingsCodec.h"

#include <limits>

#include <QByteArray>

#include "base/TextUtils.h"

namespace ferrovane::settings {

namespace {

struct ParsedNumber {
    qint64 integer = 0;
    // Kept apart from integer because 0.5 truncates to 0 yet is not zero.
    bool nonZero = false;
};

ParsedNumber parseNumber(QStringView v)
{
    qsizetype i = 0;
    while (i < v.size() && v[i] == u' ')
        ++i;
    bool negative = false;
    if (i < v.size() && (v[i] == u'+' || v[i] == u'-')) {
        negative = v[i] == u'-';
        ++i;
    }
    int base = 10;
    if (i + 1 < v.size() && v[i] == u'&' && (v[i + 1] == u'h' || v[i + 1] == u'H')) {
        base = 16;
        i += 2;
    }
    // Accumulate the magnitude as a negative number so that the lowest 64-bit value fits.
    constexpr qint64 lowest = std::numeric_limits<qint64>::min();
    qint64 magnitude = 0;
    bool saturated = false;
    bool nonZero = false;
    for (int d; i < v.size() && (d = text::digitValue(v[i], base)) >= 0; ++i) {
        nonZero = nonZero || d != 0;
        if (saturated)
            continue;
        // Tests before multiplying, so nothing overflows: in base 10 at -922337203685477580 a
        // digit 8 still gives the lowest value, a 9 saturates.
        if (magnitude < (lowest + d) / base) {
            saturated = true;
            continue;
        }
        magnitude = magnitude * base - d;
    }
    if (base == 10 && i < v.size() && v[i] == u'.') {
        for (++i; i < v.size() && text::digitValue(v[i], 10) >= 0; ++i)
            nonZero = nonZero || v[i] != u'0';
    }
    ParsedNumber n;
    n.nonZero = nonZero;
    // The lowest value has no positive counterpart, so without a minus sign it becomes the maximum
    // instead of being negated.
    if (negative)
        n.integer = saturated ? lowest : magnitude;
    else if (saturated || magnitude == lowest)
        n.integer = std::numeric_limits<qint64>::max();
    else
        n.integer = -magnitude;
    return n;
}

} // namespace

qint64 storedInteger(QStringView value)
{
    return parseNumber(value).integer;
}

bool storedNumberIsNonZero(QStringView value)
{
    return parseNumber(value).nonZero;
}

QString Rotate13(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        // N is 78, and 78 + 13 = 91 passes Z at 90, so it turns back to 65, A.
        char16_t u = c.unicode();
        if (u >= u'A' && u <= u'Z')
            u = u + 13 > u'Z' ? u - 13 : u + 13;
        else if (u >= u'a' && u <= u'z')
            u = u + 13 > u'z' ? u - 13 : u + 13;
        out.append(QChar(u));
    }
    return out;
}

QString lineSafe(QString value)
{
    for (QChar& c : value)
        if (c == u'\t' || c == u'\r' || c == u'\n')
            c = u' ';
    return value;
}

QString toBase64Text(const QString& text)
{
    return QString::fromLatin1(text.toUtf8().toBase64());
}

QString fromBase64Text(QStringView value)
{
    auto decoded = QByteArray::fromBase64Encoding(value.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return {};
    return QString::fromUtf8(*decoded);
}

// The fields are views into line, whose text must outlive them; an empty line gives one empty
// field.
QList<QStringView> lineFields(QStringView line)
{
    return line.split(u'\t');
}

} // namespace ferrovane::settings
