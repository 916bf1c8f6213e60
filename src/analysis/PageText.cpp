// Page cleaning in one pass per rule, and the e-mail candidates of each line, read after the
// escapes people write addresses with are decoded.
#include "analysis/PageText.h"

#include <vector>

#include "analysis/MailParsingLib_v1_Lite.h"

namespace ferrovane::analysis {

namespace {

constexpr auto CI = Qt::CaseInsensitive;

// True when unit, placed after itself, could hide an occurrence that straddles the two: then
// replacing run by run differs from replacing again and again.
bool overlapsItself(QStringView unit)
{
    for (qsizetype k = 1; k < unit.size(); ++k)
        if (unit.left(k).compare(unit.right(k), CI) == 0)
            return true;
    return false;
}

// The text with every "unit + between + unit" replaced by unit until none is left: each chain
// unit (between unit)* becomes one unit.
QString collapseChains(const QString& text, const QString& unit, const QString& between)
{
    if (unit.isEmpty() || !text.contains(unit + between + unit, CI))
        return text;
    if (overlapsItself(unit)) {
        QString t = text;
        const QString pattern = unit + between + unit;
        while (t.contains(pattern, CI))
            t.replace(pattern, unit, CI);
        return t;
    }
    const QStringView all(text);
    const QString link = between + unit;
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype at = text.indexOf(unit, i, CI);
        if (at < 0) {
            out += all.mid(i);
            break;
        }
        out += all.mid(i, at + unit.size() - i);
        i = at + unit.size();
        while (all.mid(i).startsWith(link, CI))
            i += link.size();
    }
    return out;
}

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// The character reference at the start of text ("&#64;", "&#x40;", "&amp;", "&nbsp;"): its
// length, 0 when there is none, and the character it stands for.
qsizetype characterReference(QStringView text, char32_t& ch)
{
    if (text.size() < 3 || text[0] != u'&')
        return 0;
    if (text[1] == u'#') {
        const bool hex = text[2] == u'x' || text[2] == u'X';
        const int radix = hex ? 16 : 10;
        qsizetype i = hex ? 3 : 2;
        const qsizetype digitsFrom = i;
        char32_t value = 0;
        for (int d; i < text.size() && (d = hexValue(text[i])) >= 0 && d < radix; ++i) {
            value = value * char32_t(radix) + char32_t(d);
            if (value > 0x10FFFF)
                return 0;
        }
        if (i == digitsFrom || value == 0 || QChar::isSurrogate(value))
            return 0;
        ch = value;
        return i < text.size() && text[i] == u';' ? i + 1 : i;
    }
    static const struct {
        const char* name;
        char16_t ch;
    } named[] = {{"&amp;", u'&'}, {"&nbsp;", u'\u00A0'}, {"&quot;", u'"'}, {"&apos;", u'\''},
                 {"&lt;", u'<'},  {"&gt;", u'>'}};
    for (const auto& entity : named)
        if (text.startsWith(QLatin1String(entity.name), CI)) {
            ch = entity.ch;
            return qsizetype(qstrlen(entity.name));
        }
    return 0;
}

// The line as a browser shows it to a reader, as far as addresses go: character references
// decoded, and percent escapes of printable characters ("%40") decoded inside the address of a
// mailto link, which ends at a quote, a bracket, a blank or its query.
QString decodedForAddresses(QStringView line)
{
    const QLatin1String mailto("mailto:");
    QString out;
    out.reserve(line.size());
    bool inMailto = false;
    for (qsizetype i = 0; i < line.size();) {
        char32_t ch = line[i].unicode();
        qsizetype length = 1;
        if (ch == u'&') {
            if (const qsizetype n = characterReference(line.mid(i), ch))
                length = n;
        } else if (inMailto && ch == u'%' && i + 2 < line.size() && hexValue(line[i + 1]) >= 0
                   && hexValue(line[i + 2]) >= 0) {
            const char32_t escaped = char32_t(hexValue(line[i + 1]) * 16 + hexValue(line[i + 2]));
            if (escaped >= 0x20 && escaped < 0x7F) {
                ch = escaped;
                length = 3;
            }
        } else if ((ch == u'm' || ch == u'M') && line.mid(i).startsWith(mailto, CI)) {
            out += line.mid(i, mailto.size());
            i += mailto.size();
            inMailto = true;
            continue;
        }
        if (inMailto && length == 1 && QStringView(u"\"'<> \t?").contains(QChar(ch)))
            inMailto = false;
        if (ch > 0xFFFF) {
            const char16_t pair[] = {QChar::highSurrogate(ch), QChar::lowSurrogate(ch)};
            out += QStringView(pair, 2);
        } else {
            out += QChar(char16_t(ch));
        }
        i += length;
    }
    return out;
}

} // namespace

QString cleanPageText(const QString& html, const QString& lineBreak)
{
    // Page text is already Unicode here, so the conversion to UTF-8 for the East Asian
    // translations changes nothing.
    const QString space(QLatin1Char(' '));
    QString t = collapseChains(html, lineBreak, QString());
    t = collapseChains(t, space, QString());
    t = collapseChains(t, lineBreak, space);
    t = collapseChains(t, lineBreak, QString(QLatin1Char('\t')));
    return t;
}

bool isMailTextLine(QStringView line)
{
    static const char* const headers[] = {"Delivered-To:", "Message-id:", "Received:",
                                          "In-reply-to:",  "X-Sender:",   "References:"};
    for (const char* header : headers)
        if (line.startsWith(QLatin1String(header), CI))
            return false;
    if (line.contains(QLatin1String("with ESMTPA id <"), CI))
        return false;
    if (line.contains(QLatin1String("with ESMTP id <"), CI))
        return false;
    return true;
}

void extractMailAddresses(const QString& html, const std::function<void(const QString&)>& report)
{
    const QStringView text(html);
    std::vector<qsizetype> ats;
    qsizetype start = 0;
    while (start <= text.size()) {
        // A line ends at CR LF, a bare CR or a bare LF.
        qsizetype end = start;
        while (end < text.size() && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        const QStringView line = text.mid(start, end - start);
        if (end < text.size() && text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n')
            start = end + 2;
        else
            start = end + 1;

        QString decodedLine;
        QStringView decoded = line;
        if (line.contains(u'&') || line.contains(u'%')) {
            decodedLine = decodedForAddresses(line);
            decoded = decodedLine;
        }
        if (!decoded.contains(u'@') || !isMailTextLine(line))
            continue;
        // The candidate of the j-th "@" runs from the "@" before it to the "@" after it.
        ats.clear();
        for (qsizetype i = 0; i < decoded.size(); ++i)
            if (decoded[i] == u'@')
                ats.push_back(i);
        for (size_t j = 0; j < ats.size(); ++j) {
            const qsizetype from = j == 0 ? 0 : ats[j - 1] + 1;
            const qsizetype to = j + 1 < ats.size() ? ats[j + 1] : decoded.size();
            // Empty for a picture or document name, which is no address.
            const QString address = MailParsingLib_v1_Lite::ExtractMailFromText(decoded.mid(from, to - from).toString());
            if (!address.isEmpty())
                report(address);
        }
    }
}

} // namespace ferrovane::analysis
