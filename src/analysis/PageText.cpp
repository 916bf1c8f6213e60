// Page cleaning in one pass per rule, and the e-mail candidates of each line.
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

        if (!line.contains(QLatin1Char('@')) || !isMailTextLine(line))
            continue;
        // The candidate of the j-th "@" runs from the "@" before it to the "@" after it.
        ats.clear();
        for (qsizetype i = 0; i < line.size(); ++i)
            if (line[i] == u'@')
                ats.push_back(i);
        for (size_t j = 0; j < ats.size(); ++j) {
            const qsizetype from = j == 0 ? 0 : ats[j - 1] + 1;
            const qsizetype to = j + 1 < ats.size() ? ats[j + 1] : line.size();
            report(MailParsingLib_v1_Lite::ExtractMailFromText(line.mid(from, to - from).toString()));
        }
    }
}

} // namespace ferrovane::analysis
