// The e-mail address rules: the blanking table, the token search and the twelve verdict rules.
#include "analysis/MailParsingLib_v1_Lite.h"

#include <array>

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

bool holdsAny(QStringView text, std::u16string_view own, bool withLocalSet)
{
    for (QChar ch : text) {
        const char16_t c = ch.unicode();
        if (inSet(c, own) || (withLocalSet && inSet(c, kLocalSet)))
            return true;
    }
    return false;
}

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

} // namespace

QString ZapBadChars(const QString& s)
{
    // The words go first and in this order: a quote or an "ê" blanked early can complete a
    // "From: " or "To: " that the later steps then blank.
    static const QString words[] = {
        QStringLiteral("\""),      QString(QChar(0x00CA)),     QStringLiteral("From: "),
        QStringLiteral("To: "),    QStringLiteral("Cc: "),     QStringLiteral("MailTo: "),
        QStringLiteral("=3D"),     QStringLiteral("%20"),      QStringLiteral("&gt</td>"),
        QStringLiteral("&gt;"),    QStringLiteral("'>"),
    };
    const QString space(QLatin1Char(' '));
    QString t = s;
    for (const QString& word : words)
        t.replace(word, space, Qt::CaseInsensitive);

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
        candidate = t.mid(begin, end - begin).trimmed();
        if (candidate.contains(QLatin1Char('.')))
            return candidate;
        // Every other "@" of this token gives the same token: go on after it.
        start = end;
    }
}

bool ValidMailAddress(QStringView s)
{
    const QLatin1Char at('@');
    const QLatin1Char dot('.');
    if (!s.contains(at))
        return false;
    if (!s.contains(dot))
        return false;
    if (s.contains(QLatin1String("@.")))
        return false;
    if (s.endsWith(dot))
        return false;
    if (s.startsWith(at))
        return false;
    if (s.endsWith(at))
        return false;

    const qsizetype firstAt = s.indexOf(at);
    const QStringView local = s.left(firstAt);
    const qsizetype secondAt = s.indexOf(at, firstAt + 1);
    const QStringView domain = s.mid(firstAt + 1, secondAt < 0 ? -1 : secondAt - firstAt - 1);
    if (!domain.contains(dot))
        return false;
    if (secondAt >= 0)
        return false;
    if (holdsAny(local, {}, true))
        return false;
    if (holdsAny(domain, kDomainOwn, true))
        return false;
    const QStringView topLevel = s.mid(s.lastIndexOf(dot) + 1);
    if (codePointCount(topLevel) < 2)
        return false;
    if (holdsAny(topLevel, kTopLevelOwn, true))
        return false;
    return true;
}

} // namespace MailParsingLib_v1_Lite
