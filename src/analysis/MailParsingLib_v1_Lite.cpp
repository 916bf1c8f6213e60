// The e-mail address rules: the blanking table, the token search and the verdict rules.
#include "analysis/MailParsingLib_v1_Lite.h"

#include <array>
#include <initializer_list>
#include <iterator>
#include <string>

#include "base/TextUtils.h"

namespace MailParsingLib_v1_Lite {

namespace {

// Characters no local part may hold, in their stored order.
constexpr char16_t kLocalSet[] = u"|\"\u00B7()\u00BF\u00A1[]\u00A8,;:\u2420*<>\\`~";
// The domain set: sixteen characters of its own, then the local-part set.
constexpr char16_t kDomainOwn[] = u"!#$%&+/=?^_{}~@'";
// The top-level set: the domain's own characters with "-" and "." added, then the local-part set.
constexpr char16_t kTopLevelOwn[] = u"!#$%&+-/=?^_{}~@.'";

bool inSet(char16_t c, std::u16string_view set)
{
    return set.find(c) != std::u16string_view::npos;
}

// A set of characters as a table of the first 256 and the few beyond them: every found address
// is tested against three sets, character by character.
class CharSet {
public:
    explicit CharSet(std::initializer_list<std::u16string_view> parts)
    {
        for (std::u16string_view part : parts)
            for (char16_t c : part) {
                if (c < 256)
                    m_low[c] = true;
                else
                    m_high += c;
            }
    }
    bool holdsAny(QStringView text) const
    {
        for (QChar ch : text) {
            const char16_t c = ch.unicode();
            if (c < 256 ? m_low[c] : inSet(c, m_high))
                return true;
        }
        return false;
    }

private:
    std::array<bool, 256> m_low{};
    std::u16string m_high;
};

// The single characters that become spaces once the multi-character words are gone. Each is
// replaced by a space, which none of them is, so one pass over the text gives the same result as
// one pass per character.
const std::array<bool, 256>& singleBadChars()
{
    static const std::array<bool, 256> table = [] {
        std::array<bool, 256> t{};
        for (char16_t c : std::u16string_view(u"()<>,:;\\`|\u00AC="))
            t[c] = true;
        for (int c = 0; c < 32; ++c)
            t[size_t(c)] = true;
        return t;
    }();
    return table;
}

// Marks that open or close an address written inside quotes or brackets (languages pair the
// typographic ones either way round), and the punctuation that ends a sentence after one. None
// of them can end a domain.
constexpr char16_t kOpeningMarks[] = u"'\"([{<\u00AB\u00BB\u201C\u201D\u201E\u2018\u2019\u201A\u2039\u203A";
constexpr char16_t kClosingMarks[] = u"'\")]}>\u00AB\u00BB\u201C\u201D\u2018\u2019\u2039\u203A.!?\u2026";

// Names ending so are pictures, documents, style sheets and scripts ("logo@2x.png"), not hosts.
constexpr const char* kFileExtensions[] = {"png", "jpg", "jpeg", "gif", "webp", "svg",
                                           "bmp", "ico", "pdf",  "css", "js"};

// The address within a token: without a query or fragment after the domain (a mailto link's
// "?subject="), without the quotes or brackets around it and the punctuation after it.
QStringView addressPart(QStringView token)
{
    const qsizetype at = token.indexOf(QLatin1Char('@'));
    for (qsizetype i = at + 1; at >= 0 && i < token.size(); ++i)
        if (token[i] == u'?' || token[i] == u'#') {
            token.truncate(i);
            break;
        }
    while (!token.isEmpty() && inSet(token.front().unicode(), kOpeningMarks))
        token = token.mid(1);
    while (!token.isEmpty() && inSet(token.back().unicode(), kClosingMarks))
        token.chop(1);
    return token;
}

bool namesAFile(QStringView token)
{
    const QStringView last = token.mid(token.lastIndexOf(QLatin1Char('.')) + 1);
    for (const char* extension : kFileExtensions)
        if (last.compare(QLatin1String(extension), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

qsizetype codePointCount(QStringView s)
{
    qsizetype n = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate())
            ++i;
        ++n;
    }
    return n;
}

// As t.replace(word, " ", Qt::CaseInsensitive), without the matcher that call builds for every
// text, most of which hold no match.
void blankWord(QString& t, QLatin1StringView word)
{
    qsizetype at = ferrovane::text::indexOfIgnoringCase(t, word);
    if (at < 0)
        return;
    QString out;
    out.reserve(t.size());
    qsizetype from = 0;
    for (; at >= 0; at = ferrovane::text::indexOfIgnoringCase(t, word, from)) {
        out.append(QStringView(t).mid(from, at - from)).append(QLatin1Char(' '));
        from = at + word.size();
    }
    out.append(QStringView(t).mid(from));
    t = std::move(out);
}

// A bit of its own for each sign of a mail word, 0 for any other character.
unsigned signBit(char16_t c)
{
    switch (c) {
    case u'"':
        return 1;
    case 0xA0:
        return 2;
    case u':':
        return 4;
    case u'=':
        return 8;
    case u'%':
        return 16;
    case u'&':
        return 32;
    case u'\'':
        return 64;
    default:
        return 0;
    }
}

} // namespace

QString ZapBadChars(const QString& s)
{
    // The words go first and in this order: a quote or a no-break space blanked early can
    // complete a "From: " or "To: " that the later steps then blank. Only the no-break space
    // itself goes: a letter such as "ê" is never blanked.
    static constexpr QLatin1StringView words[] = {
        QLatin1StringView("\""),   QLatin1StringView("\xA0"), QLatin1StringView("From: "),
        QLatin1StringView("To: "), QLatin1StringView("Cc: "), QLatin1StringView("MailTo: "),
        QLatin1StringView("=3D"),  QLatin1StringView("%20"),  QLatin1StringView("&gt</td>"),
        QLatin1StringView("&gt;"), QLatin1StringView("'>"),
    };
    // A word holds a sign that no other character folds to, and blanking only makes blanks: a
    // word whose sign the text lacks is not looked for. The mail headers' words all hold ": ",
    // which blanking a quote or a no-break space can complete.
    static constexpr char16_t signs[] = {u'"', 0xA0, u':', u':', u':', u':', u'=', u'%', u'&', u'&', u'\''};
    static_assert(std::size(signs) == std::size(words));
    // Which signs the text holds, in one scan.
    unsigned held = 0;
    for (QChar c : s)
        held |= signBit(c.unicode());
    QString t = s;
    for (size_t w = 0; w < std::size(words); ++w) {
        if (!(held & signBit(signs[w])))
            continue;
        if (signs[w] == u':' && ferrovane::text::indexOfIgnoringCase(t, QLatin1StringView(": ")) < 0)
            continue;
        blankWord(t, words[w]);
    }

    const auto& bad = singleBadChars();
    QChar* data = t.data();
    for (qsizetype i = 0; i < t.size(); ++i) {
        const char16_t c = data[i].unicode();
        if (c < 256 && bad[c])
            data[i] = QLatin1Char(' ');
    }
    return t.trimmed();
}

QString ExtractMailFromText(const QString& s)
{
    const QString t = ZapBadChars(s);
    QString candidate;
    qsizetype start = 0;
    for (;;) {
        const qsizetype at = t.indexOf(QLatin1Char('@'), start);
        if (at < 0)
            return candidate;
        qsizetype end = t.indexOf(QLatin1Char(' '), at);
        if (end < 0)
            end = t.size();
        const qsizetype begin = t.lastIndexOf(QLatin1Char(' '), at) + 1;
        const QStringView token = addressPart(QStringView(t).mid(begin, end - begin).trimmed());
        // Every other "@" of this token gives the same token: go on after it.
        start = end;
        // A picture or document name such as "hero@2x.png" is no address at all.
        if (namesAFile(token))
            continue;
        candidate = token.toString();
        if (candidate.contains(QLatin1Char('.')))
            return candidate;
    }
}

bool ValidMailAddress(QStringView s)
{
    // One pass finds the "@"s, the last dot and a doubled dot before the "@": every address a
    // page holds is asked about on the crawl's own thread.
    const QChar* c = s.data();
    const qsizetype n = s.size();
    qsizetype firstAt = -1;
    qsizetype lastDot = -1;
    bool twoAts = false;
    bool localDoubleDot = false;
    for (qsizetype i = 0; i < n; ++i) {
        if (c[i] == u'@') {
            twoAts = twoAts || firstAt >= 0;
            if (firstAt < 0)
                firstAt = i;
        } else if (c[i] == u'.') {
            localDoubleDot = localDoubleDot || (firstAt < 0 && i > 0 && c[i - 1] == u'.');
            lastDot = i;
        }
    }
    // One "@", not first; a dot after it, not last and not right after it (so no "@" is last
    // either).
    if (firstAt <= 0 || twoAts || lastDot <= firstAt || lastDot == n - 1 || c[firstAt + 1] == u'.')
        return false;
    const QStringView local = s.left(firstAt);
    // Longer than mail systems carry: 64 characters before the "@", 254 in all.
    if (codePointCount(local) > 64 || codePointCount(s) > 254)
        return false;
    // Mail systems refuse a local part with an empty dot-separated word.
    if (local.front() == u'.' || local.back() == u'.' || localDoubleDot)
        return false;
    const QStringView domain = s.mid(firstAt + 1);
    static const CharSet localSet{kLocalSet};
    static const CharSet domainSet{kDomainOwn, kLocalSet};
    static const CharSet topLevelSet{kTopLevelOwn, kLocalSet};
    if (localSet.holdsAny(local))
        return false;
    if (domainSet.holdsAny(domain))
        return false;
    const QStringView topLevel = s.mid(lastDot + 1);
    if (codePointCount(topLevel) < 2)
        return false;
    if (topLevelSet.holdsAny(topLevel))
        return false;
    return true;
}

} // namespace MailParsingLib_v1_Lite
