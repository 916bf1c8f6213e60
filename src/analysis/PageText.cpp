// Page cleaning in one pass per rule, and the e-mail candidates of each line, read after the
// escapes people write addresses with are decoded.
#include "analysis/PageText.h"

#include <algorithm>
#include <vector>

#include "analysis/CharacterReferences.h"
#include "analysis/MailParsingLib_v1_Lite.h"
#include "base/TextUtils.h"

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
    const QString pattern = unit + between + unit;
    // The line breaks and blanks collapsed here are searched the faster, case-sensitive way.
    const Qt::CaseSensitivity cs = text::sensitivityFor(pattern);
    if (unit.isEmpty() || !text.contains(pattern, cs))
        return text;
    if (overlapsItself(unit)) {
        QString t = text;
        while (t.contains(pattern, cs))
            t.replace(pattern, unit, cs);
        return t;
    }
    const QStringView all(text);
    const QString link = between + unit;
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype at = text.indexOf(unit, i, cs);
        if (at < 0) {
            out += all.mid(i);
            break;
        }
        out += all.mid(i, at + unit.size() - i);
        i = at + unit.size();
        while (all.mid(i).startsWith(link, cs))
            i += link.size();
    }
    return out;
}

// What a named reference adds to the text searched for addresses. Letters, digits and the
// markup characters stand as themselves (so "j&ouml;rg@" stays whole); the invisible ones
// ("&shy;", "&zwj;", "&lrm;") add nothing; spaces, dashes, quotes and symbols ("&copy;",
// "&mdash;", "&emsp;") can be no part of an address and part it from the text around it.
// Returns false when nothing is added.
bool addressCharacter(char32_t& ch)
{
    if (ch < 0x80 || ch == 0xA0)
        return true;
    switch (QChar::category(ch)) {
    case QChar::Other_Format:
        return false;
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Punctuation_Connector:
    case QChar::Punctuation_Dash:
    case QChar::Punctuation_Open:
    case QChar::Punctuation_Close:
    case QChar::Punctuation_InitialQuote:
    case QChar::Punctuation_FinalQuote:
    case QChar::Punctuation_Other:
    case QChar::Symbol_Math:
    case QChar::Symbol_Currency:
    case QChar::Symbol_Modifier:
    case QChar::Symbol_Other:
        ch = u' ';
        return true;
    default:
        return true;
    }
}

// The character at i as an attribute value reads it: a reference decoded, else the character.
CharacterReference unitAt(QStringView line, qsizetype i)
{
    if (line[i] == u'&')
        if (const CharacterReference ref = characterReferenceAt(line.mid(i)); ref.length > 0)
            return ref;
    return {1, line[i].unicode(), false};
}

// The line as a browser shows it to a reader, as far as addresses go: character references
// decoded, and then percent escapes of printable characters ("%40", or "&#37;&#52;&#48;" as
// documentation generators write it) decoded inside the address of a mailto link, which ends at
// a quote, a bracket, a blank or its query.
QString decodedForAddresses(QStringView line)
{
    const QLatin1String mailto("mailto:");
    QString out;
    out.reserve(line.size());
    bool inMailto = false;
    for (qsizetype i = 0; i < line.size();) {
        const CharacterReference unit = unitAt(line, i);
        char32_t ch = unit.ch;
        qsizetype length = unit.length;
        if (unit.named && !addressCharacter(ch)) {
            i += length;
            continue;
        }
        if (inMailto && ch == u'%') {
            const qsizetype second = i + length;
            const CharacterReference high = second < line.size() ? unitAt(line, second)
                                                                 : CharacterReference{};
            const qsizetype third = second + high.length;
            const CharacterReference low = high.length > 0 && third < line.size() ? unitAt(line, third)
                                                                                  : CharacterReference{};
            const int h = high.ch < 0x80 ? text::digitValue(QChar(char16_t(high.ch)), 16) : -1;
            const int l = low.ch < 0x80 ? text::digitValue(QChar(char16_t(low.ch)), 16) : -1;
            const char32_t escaped = char32_t(h * 16 + l);
            if (low.length > 0 && h >= 0 && l >= 0 && escaped >= 0x20 && escaped < 0x7F) {
                ch = escaped;
                length = third + low.length - i;
            }
        } else if (length == 1 && (ch == u'm' || ch == u'M') && line.mid(i).startsWith(mailto, CI)) {
            out += line.mid(i, mailto.size());
            i += mailto.size();
            inMailto = true;
            continue;
        }
        if (inMailto && length == 1 && QStringView(u"\"'<> \t?").contains(QChar(ch)))
            inMailto = false;
        appendCodePoint(out, ch);
        i += length;
    }
    return out;
}

// Characters that end a URL written in page text or in an attribute.
bool endsUrl(QChar c)
{
    switch (c.unicode()) {
    case u'"':
    case u'\'':
    case u'`':
    case u'<':
    case u'>':
    case u'(':
    case u')':
    case u'[':
    case u']':
    case u'{':
    case u'}':
        return true;
    default:
        return c.isSpace();
    }
}

// Positions of the "@" signs of a line, runs of them ("x@@y") as one, each with whether it
// stands inside a URL of a scheme other than mailto: a link to an archived message
// ("https://…/message-id/…@…") or a query ("issue?@action=", "groups?selm=…@…"), whose "@" is
// no address.
struct AtSign {
    qsizetype first;
    qsizetype last;
    bool inUrl;
};

void findAtSigns(QStringView line, std::vector<AtSign>& ats)
{
    ats.clear();
    bool mailtoLink = false;
    bool scheme = false;
    bool query = false;
    bool queryValue = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (endsUrl(c)) {
            mailtoLink = scheme = query = queryValue = false;
        } else if (c == u'@') {
            const bool inUrl = !mailtoLink && (scheme || (query && (queryValue || line[i - 1] == u'?')));
            if (!ats.empty() && ats.back().last == i - 1)
                ats.back().last = i;
            else
                ats.push_back({i, i, inUrl});
        } else if (c == u':') {
            if (line.mid(i + 1).startsWith(u"//"))
                scheme = true;
            else if (i >= 6 && line.mid(i - 6, 7).compare(QLatin1String("mailto:"), CI) == 0)
                mailtoLink = true;
        } else if (c == u'?') {
            query = true;
        } else if (c == u'=' && query) {
            queryValue = true;
        }
    }
}

// True when the token is an attempt at an address, well formed or not: a letter or digit on both
// sides of its "@" signs, and next to them characters an address has there. "@media",
// "}@media", "@classmethod", "$@", "${a[@]}", "stash@{0}" and a lone "@" are style sheets, code
// or layout, not addresses.
bool attemptsAnAddress(QStringView token)
{
    const qsizetype first = token.indexOf(u'@');
    const qsizetype last = token.lastIndexOf(u'@');
    if (first <= 0 || last + 1 >= token.size())
        return false;
    const auto holdsLetterOrDigit = [](QStringView part) {
        return std::any_of(part.begin(), part.end(), [](QChar c) { return c.isLetterOrNumber(); });
    };
    const QChar localEnd = token[first - 1];
    const QChar domainStart = token[last + 1];
    return holdsLetterOrDigit(token.left(first)) && holdsLetterOrDigit(token.mid(last + 1))
           && (localEnd.isLetterOrNumber() || QStringView(u".-_+").contains(localEnd))
           && (domainStart.isLetterOrNumber() || domainStart == u'.' || domainStart == u'-');
}

} // namespace

// True when text holds none of the chains cleanPageText collapses: it then stays as it is, and
// one scan finds that where the four steps each search the text. For a line break of signs
// only, whose chains are found case-sensitively.
static bool holdsNoChain(QStringView text, QStringView lineBreak)
{
    if (lineBreak.isEmpty() || text::sensitivityFor(lineBreak) != Qt::CaseSensitive)
        return false;
    const qsizetype n = text.size();
    const QChar first = lineBreak.front();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == u' ' && i + 1 < n && text[i + 1] == u' ')
            return false;
        if (c != first || !text.mid(i).startsWith(lineBreak))
            continue;
        const QStringView after = text.mid(i + lineBreak.size());
        if (after.startsWith(lineBreak))
            return false;
        if ((after.startsWith(u' ') || after.startsWith(u'\t')) && after.mid(1).startsWith(lineBreak))
            return false;
    }
    return true;
}

QString cleanPageText(const QString& html, const QString& lineBreak)
{
    if (holdsNoChain(html, lineBreak))
        return html;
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
    static const char* const headers[] = {
        "Delivered-To:", "Message-id:", "Received:", "In-reply-to:", "X-Sender:", "References:"};
    for (const char* header : headers)
        if (line.startsWith(QLatin1String(header), CI))
            return false;
    if (text::indexOfIgnoringCase(line, QLatin1StringView("with ESMTPA id <")) >= 0)
        return false;
    if (text::indexOfIgnoringCase(line, QLatin1StringView("with ESMTP id <")) >= 0)
        return false;
    return true;
}

void extractMailAddresses(const QString& html, const std::function<void(const QString&)>& report)
{
    const QStringView text(html);
    std::vector<AtSign> ats;
    qsizetype start = 0;
    while (start <= text.size()) {
        // A line ends at CR LF, a bare CR or a bare LF.
        // The signs the line holds are noted on the way.
        qsizetype end = start;
        bool escapes = false;
        bool at = false;
        for (; end < text.size(); ++end) {
            const char16_t c = text[end].unicode();
            if (c == u'\r' || c == u'\n')
                break;
            escapes = escapes || c == u'&' || c == u'%';
            at = at || c == u'@';
        }
        const QStringView line = text.mid(start, end - start);
        if (end < text.size() && text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n')
            start = end + 2;
        else
            start = end + 1;

        QString decodedLine;
        QStringView decoded = line;
        if (escapes) {
            decodedLine = decodedForAddresses(line);
            decoded = decodedLine;
            at = decoded.contains(u'@');
        }
        if (!at || !isMailTextLine(line))
            continue;
        // The candidate of the j-th "@" runs from the "@" before it to the "@" after it.
        findAtSigns(decoded, ats);
        for (size_t j = 0; j < ats.size(); ++j) {
            if (ats[j].inUrl)
                continue;
            const qsizetype from = j == 0 ? 0 : ats[j - 1].last + 1;
            const qsizetype to = j + 1 < ats.size() ? ats[j + 1].first : decoded.size();
            // Empty for a picture or document name, which is no address.
            const QString address = MailParsingLib_v1_Lite::ExtractMailFromText(
                decoded.mid(from, to - from).toString());
            if (attemptsAnAddress(address))
                report(address);
        }
    }
}

} // namespace ferrovane::analysis
