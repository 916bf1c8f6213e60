// The page title reader. One forward pass of case-insensitive searches over the head section:
// the results are those of splitting the text at each marker, without copying it per field.
#include "text/moToolbox.h"

#include "base/TextUtils.h"

namespace moToolbox {

namespace {

constexpr auto CI = Qt::CaseInsensitive;
using L1 = QLatin1StringView;
using ferrovane::text::indexOfIgnoringCase;

bool isWhite(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

QStringView trimWhite(QStringView s)
{
    return ferrovane::text::trimmedWhere(s, isWhite);
}

// The end of the field that starts at from: the next of the given markers, else the end.
qsizetype fieldEnd(QStringView text, qsizetype from, std::initializer_list<L1> markers)
{
    qsizetype end = text.size();
    for (L1 m : markers)
        if (const qsizetype at = indexOfIgnoringCase(text, m, from); at >= 0 && at < end)
            end = at;
    return end;
}

// Field 2 of text split at marker: after its first occurrence up to its next one.
QStringView after(QStringView text, L1 marker)
{
    const qsizetype at = indexOfIgnoringCase(text, marker);
    if (at < 0)
        return {};
    const qsizetype from = at + marker.size();
    return text.mid(from, fieldEnd(text, from, {marker}) - from);
}

QString metaTitle(QStringView tag)
{
    QStringView value = trimWhite(after(tag, L1("name=\"title\"")));
    value = after(value, L1("content"));
    value = after(value, L1("="));
    value = after(value, L1("\""));
    return trimWhite(value).toString();
}

} // namespace

QString HTML_GetPageTitleFromCode(const QString& page)
{
    const QStringView text(page);
    const qsizetype headAt = indexOfIgnoringCase(text, L1("<HEAD>"));
    if (headAt < 0)
        return {};
    const qsizetype headFrom = headAt + 6;
    const QStringView head = text.mid(headFrom,
                                      fieldEnd(text, headFrom, {L1("</HEAD>"), L1("<HEAD>")}) - headFrom);

    if (const qsizetype titleAt = indexOfIgnoringCase(head, L1("<title>")); titleAt >= 0) {
        const qsizetype from = titleAt + 7;
        return head.mid(from, fieldEnd(head, from, {L1("</title>"), L1("<title>")}) - from).toString();
    }

    // Each META tag: from "<META " to its first ">" (or the next "<META "), trimmed.
    const L1 meta("<META ");
    for (qsizetype at = indexOfIgnoringCase(head, meta); at >= 0;) {
        const qsizetype from = at + meta.size();
        const qsizetype next = indexOfIgnoringCase(head, meta, from);
        const QStringView field = head.mid(from, (next < 0 ? head.size() : next) - from);
        const qsizetype close = field.indexOf(u'>');
        const QStringView tag = trimWhite(close < 0 ? field : field.left(close));
        QString compact = tag.toString();
        compact.remove(u' ');
        // The first title tag decides, even when its value cannot be read.
        if (compact.startsWith(QLatin1String("name=\"title\""), CI))
            return metaTitle(tag);
        at = next;
    }
    return {};
}

} // namespace moToolbox
