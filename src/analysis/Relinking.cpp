// Re-linking a page for offline browsing: the preparation and the nine rewriting passes.
#include "analysis/Relinking.h"

#include <vector>

#include <QStringList>

#include "base/TextUtils.h"

namespace ferrovane::analysis {

namespace {

constexpr auto CI = Qt::CaseInsensitive;

bool isBlank(QStringView s)
{
    return s.trimmed().isEmpty();
}

bool overlapsItself(QStringView word)
{
    for (qsizetype k = 1; k < word.size(); ++k)
        if (word.left(k).compare(word.right(k), CI) == 0)
            return true;
    return false;
}

// The value a piece (the text after one occurrence of the attribute name) holds for this pass,
// or a null text.
QString valueOf(const QString& piece, const QString& quote)
{
    const qsizetype eq = piece.indexOf(QLatin1Char('='));
    if (!isBlank(QStringView(piece).left(eq < 0 ? piece.size() : eq)))
        return {};
    const QString after = text::nthField(piece, u"=", 2);
    if (!quote.isEmpty()) {
        const qsizetype q = after.indexOf(quote, 0, CI);
        if (q < 0 || !isBlank(QStringView(after).left(q)))
            return {};
        QString value = text::nthField(after, quote, 2);
        if (value.isNull())
            value = QLatin1String("");
        return value;
    }
    const qsizetype gt = after.indexOf(QLatin1Char('>'));
    if (gt < 0 || isBlank(QStringView(after).left(gt)))
        return {};
    return after.left(gt);
}

// The value made relative to the page's folder url.
QString relativeTo(const QString& url, const std::vector<QString>& prefixes, QString value)
{
    if (value.startsWith(url, CI))
        value.remove(0, url.size());
    if (value.startsWith(QLatin1Char('/'))) {
        QString climb;
        qsizetype shared = 1; // the leading "/" when no prefix is shared
        for (const QString& prefix : prefixes) {
            if (!value.startsWith(prefix, CI))
                climb += QStringLiteral("../");
            else if (shared == 1)
                shared = prefix.size();
        }
        value = climb + value.mid(shared);
    }
    if (value.endsWith(QLatin1Char('/')))
        value += QStringLiteral("index.html");
    return value;
}

} // namespace

QString relinkAttribute(const QString& url, const QString& html, const QString& attribute,
                        const QString& quote)
{
    if (attribute.isEmpty())
        return html;
    // The prefixes of url from the longest down: for /a/b/ they are /a/b/ and /a/.
    std::vector<QString> prefixes;
    const QStringList fields = url.split(QLatin1Char('/'));
    for (qsizetype j = fields.size() - 1; j >= 2; --j) {
        QString prefix;
        for (qsizetype k = 0; k < j; ++k)
            prefix += fields[k] + QLatin1Char('/');
        prefixes.push_back(prefix);
    }

    QString h = html;
    const int pieces = text::countFields(h, attribute);
    const bool rescanAlways = overlapsItself(attribute);
    // The end of the (i-1)-th occurrence of the name in the current text, when known.
    qsizetype cursor = -1;
    for (int i = 2; i <= pieces; ++i) {
        if (cursor < 0) {
            cursor = 0;
            for (int k = 1; k < i && cursor >= 0; ++k) {
                const qsizetype at = h.indexOf(attribute, cursor, CI);
                cursor = at < 0 ? -1 : at + attribute.size();
            }
            if (cursor < 0)
                break; // fewer occurrences left than pieces counted: the rest are empty
        }
        const qsizetype next = h.indexOf(attribute, cursor, CI);
        const QString piece = h.mid(cursor, next < 0 ? -1 : next - cursor);
        const QString value = valueOf(piece, quote);

        qsizetype replacedAt = -1;
        if (!value.isNull() && !value.contains(QLatin1Char('"')) && !value.contains(QLatin1Char('\''))) {
            const QString rewritten = relativeTo(url, prefixes, value);
            if (!text::equalsIgnoringCase(rewritten, value)) {
                const QString old = quote + value + quote;
                replacedAt = h.indexOf(old, 0, CI);
                if (replacedAt >= 0)
                    h.replace(replacedAt, old.size(), quote + rewritten + quote);
            }
        }

        if (rescanAlways || (replacedAt >= 0 && replacedAt < cursor)) {
            cursor = -1; // the text before the piece changed: count the occurrences again
        } else {
            const qsizetype at = h.indexOf(attribute, cursor, CI);
            if (at < 0)
                break;
            cursor = at + attribute.size();
        }
    }
    return h;
}

QString prepareForRelinking(const QString& html, const RelinkSettings& settings)
{
    // Page text is Unicode already; the conversion for the East Asian translations changes nothing.
    QString t = html;
    if (!settings.lineBreak.isEmpty() && settings.lineBreak != u"\n")
        t.replace(settings.lineBreak, QStringLiteral("\n"), CI);
    if (!settings.relink)
        return t;

    t = text::replaceFirst(t, u"BASE HREF", u"A HREF");
    t.remove(QStringLiteral("http://") + settings.host, CI);
    t.remove(QStringLiteral("https://") + settings.host, CI);
    if (settings.allowExternal >= 1) {
        t.remove(QStringLiteral("http://"), CI);
        t.remove(QStringLiteral("https://"), CI);
    }
    return t;
}

const RelinkPass kRelinkPasses[9] = {
    {"SRC", "\""}, {"BACKGROUND", "\""}, {"HREF", "\""},     {"SRC", "'"}, {"BACKGROUND", "'"},
    {"HREF", "'"}, {"SRC", ""},          {"BACKGROUND", ""}, {"HREF", ""},
};

QString relinkPage(const QString& currentURL, const QString& html, const RelinkSettings& settings)
{
    QString t = prepareForRelinking(html, settings);
    if (!settings.relink || currentURL.isEmpty())
        return t;
    for (const RelinkPass& pass : kRelinkPasses)
        t = relinkAttribute(currentURL, t, QString::fromLatin1(pass.attribute),
                            QString::fromLatin1(pass.quote));
    return t;
}

} // namespace ferrovane::analysis
