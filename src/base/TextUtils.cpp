/*
 * Searches, splits, folds and parses text, keeping nothing between calls. The field and replace
 * functions pass their pattern through sensitivityFor first, so a delimiter without letters is
 * compared exactly. Folding picks its route from a single scan of the characters, and
 * leadingInteger cuts down what leadingNumber reads.
 */
#include "base/TextUtils.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace ferrovane::text {

namespace {

// Whether the characters hold one of 0x80 and beyond (bit 0), or one of A to Z (bit 1), read
// four at a time: every link asks, and most are ASCII without capitals.
int scanCharacters(QStringView text)
{
    constexpr quint64 kHigh = 0xFF80FF80FF80FF80ull;
    // Bit 7 of each 16-bit character. Adding 0x3F to 'A' (0x41) gives 0x80 and sets it; adding
    // 0x25 to 'Z' (0x5A) gives 0x7F and does not, so a capital has the bit in the first sum only.
    constexpr quint64 kSign = 0x0080008000800080ull;
    // Added to a character below 0x80, these carry into its bit 7 from 'A' on, and from '[' on.
    constexpr quint64 kFromA = 0x003F003F003F003Full;
    constexpr quint64 kPastZ = 0x0025002500250025ull;
    quint64 high = 0;
    quint64 capitals = 0;
    const char16_t* c = text.utf16();
    qsizetype i = 0;
    for (; i + 4 <= text.size(); i += 4) {
        quint64 w;
        // Copying the bytes reads a word at places that need not be aligned for one.
        std::memcpy(&w, c + i, sizeof w);
        high |= w & kHigh;
        // Meaningless in a word with a high character, which goes the long way anyway.
        capitals |= (w + kFromA) & ~(w + kPastZ) & kSign;
    }
    // Up to three characters are left that do not fill a word.
    for (; i < text.size(); ++i) {
        high |= c[i] & 0xFF80;
        capitals |= c[i] >= u'A' && c[i] <= u'Z';
    }
    return (high != 0 ? 1 : 0) | (capitals != 0 ? 2 : 0);
}

} // namespace

QString caseFolded(const QString& text)
{
    const int found = scanCharacters(text);
    if (found & 1)
        return text.toCaseFolded();
    if (!(found & 2))
        return text;
    QString folded = text;
    // Asking for writable data detaches the copy, so the caller's text keeps its capitals.
    QChar* data = folded.data();
    for (qsizetype i = 0; i < folded.size(); ++i)
        if (data[i] >= u'A' && data[i] <= u'Z')
            data[i] = QChar(data[i].unicode() + (u'a' - u'A'));
    return folded;
}

Qt::CaseSensitivity sensitivityFor(QStringView pattern, Qt::CaseSensitivity cs)
{
    if (cs == Qt::CaseSensitive)
        return cs;
    // One letter or non-ASCII character is enough to keep cs; an empty pattern comes out
    // case-sensitive.
    for (QChar c : pattern)
        if (c.unicode() >= 0x80 || c.isLetter())
            return cs;
    return Qt::CaseSensitive;
}

int countFields(QStringView text, QStringView delimiter, Qt::CaseSensitivity cs)
{
    // An empty delimiter would be found at from itself, and the loop below would never move on.
    if (delimiter.isEmpty())
        return 1;
    cs = sensitivityFor(delimiter, cs);
    int count = 1;
    qsizetype from = 0;
    while ((from = text.indexOf(delimiter, from, cs)) >= 0) {
        ++count;
        // Matches do not overlap: "aaa" split at "aa" has two fields, not three.
        from += delimiter.size();
    }
    return count;
}

QString nthField(QStringView text, QStringView delimiter, int n, Qt::CaseSensitivity cs)
{
    if (n < 1)
        return {};
    if (delimiter.isEmpty())
        return n == 1 ? text.toString() : QString();
    cs = sensitivityFor(delimiter, cs);
    qsizetype start = 0;
    // Each round moves start past one delimiter. For field 2 of "a,b,c", start becomes 2 and end
    // is 3, which leaves "b".
    for (int field = 1; field < n; ++field) {
        const qsizetype at = text.indexOf(delimiter, start, cs);
        if (at < 0)
            return {};
        start = at + delimiter.size();
    }
    const qsizetype end = text.indexOf(delimiter, start, cs);
    // No delimiter follows the last field, and a length of -1 takes the rest of the text.
    return text.mid(start, end < 0 ? -1 : end - start).toString();
}

QString replaceFirst(const QString& text, QStringView find, QStringView replacement, Qt::CaseSensitivity cs)
{
    if (find.isEmpty())
        return text;
    const qsizetype at = text.indexOf(find, 0, sensitivityFor(find, cs));
    if (at < 0)
        return text;
    QString result = text;
    result.replace(at, find.size(), replacement.toString());
    return result;
}

QString fillPlaceholders(const QString& templ, const QString& first, const QString& second)
{
    // Both places are found in the template before any value goes in. A missing placeholder gives
    // -1, which i never equals.
    const qsizetype a = templ.indexOf(QLatin1String("%1"));
    const qsizetype b = templ.indexOf(QLatin1String("%2"));
    QString out;
    out.reserve(templ.size() + first.size() + second.size());
    qsizetype i = 0;
    while (i < templ.size()) {
        if (i == a) {
            out += first;
            i += 2;
        } else if (i == b) {
            out += second;
            i += 2;
        } else {
            out += templ.at(i++);
        }
    }
    return out;
}

double leadingNumber(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    const qsizetype start = i;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    // The sign is left out here, so the limit of 15 below counts digits alone.
    const qsizetype first = i;
    bool digits = false;
    // isDigit also accepts the digits of other scripts; the bound of 128 keeps to ASCII, as
    // subtracting '0' below requires.
    while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128) {
        ++i;
        digits = true;
    }
    bool fraction = false;
    if (i < text.size() && text[i] == u'.') {
        fraction = true;
        ++i;
        while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128) {
            ++i;
            digits = true;
        }
    }
    // A sign or a point without a digit, as in "-" or "+.", is no number.
    if (!digits)
        return 0;
    // Plain digits, as table cells, status codes and lengths mostly are: up to 15 of them a
    // double holds exactly, so they need no conversion through text.
    if (!fraction && i - first <= 15 && (i == text.size() || (text[i] != u'e' && text[i] != u'E'))) {
        // For "-12px", first is 1 and i stops at 3: value goes 1, 12, and the sign at start makes
        // it -12.
        qint64 value = 0;
        for (qsizetype k = first; k < i; ++k)
            value = value * 10 + (text[k].unicode() - u'0');
        return text[start] == u'-' ? -double(value) : double(value);
    }
    // An exponent counts only when a digit follows it: "2e5" reads as 200000, while "2em" ends
    // before the "e" and reads as 2.
    qsizetype end = i;
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype j = i + 1;
        if (j < text.size() && (text[j] == u'+' || text[j] == u'-'))
            ++j;
        if (j < text.size() && text[j].isDigit()) {
            while (j < text.size() && text[j].isDigit())
                ++j;
            end = j;
        }
    }
    bool ok = false;
    const double value = text.mid(start, end - start).toString().toDouble(&ok);
    return ok ? value : 0;
}

qint64 leadingInteger(QStringView text)
{
    const double v = leadingNumber(text);
    if (!std::isfinite(v))
        return 0;
    // qint64 ends near 9.223e18, and converting a double beyond its range is undefined, so values
    // are clamped slightly before that. Between the limits the cast cuts toward zero: -2.7 gives
    // -2.
    if (v >= 9.2e18)
        return std::numeric_limits<qint64>::max();
    if (v <= -9.2e18)
        return std::numeric_limits<qint64>::min();
    return qint64(v);
}

bool equalsIgnoringCase(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

namespace {

// Folds a single UTF-16 unit, so a comparison can go unit by unit without building folded copies
// of the texts.
char16_t folded(char16_t c)
{
    if (c < 0x80)
        return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
    return char16_t(QChar::toCaseFolded(char32_t(c)));
}

} // namespace

qsizetype indexOfIgnoringCase(QStringView text, QLatin1StringView needle, qsizetype from)
{
    if (from < 0 || from > text.size())
        return -1;
    if (needle.isEmpty())
        return from;
    const char16_t first = folded(needle.front().unicode());
    // A sign that is no letter is only ever itself, as folding maps letters to letters: the scan
    // goes from one to the next.
    const bool onlyItself = first < 0x80 && !(first >= u'a' && first <= u'z');
    for (qsizetype i = from; i + needle.size() <= text.size(); ++i) {
        if (onlyItself) {
            // Jumps to the next place where the sign stands. The length is checked again because
            // the jump may land too near the end for the rest of needle.
            i = text.indexOf(QChar(first), i);
            if (i < 0 || i + needle.size() > text.size())
                return -1;
        } else if (folded(text[i].unicode()) != first) {
            continue;
        }
        // The first character has matched already, so comparing goes on from the second.
        qsizetype k = 1;
        while (k < needle.size() && folded(text[i + k].unicode()) == folded(needle[k].unicode()))
            ++k;
        if (k == needle.size())
            return i;
    }
    return -1;
}

int digitValue(QChar c, int base)
{
    const char16_t u = c.unicode();
    int v = -1;
    if (u >= u'0' && u <= u'9')
        v = u - u'0';
    else if (u >= u'a' && u <= u'z')
        v = u - u'a' + 10;
    else if (u >= u'A' && u <= u'Z')
        v = u - u'A' + 10;
    // A letter may be too large for the base: 'f' is 15 in base 16 but -1 in base 10.
    return v >= 0 && v < base ? v : -1;
}

} // namespace ferrovane::text
