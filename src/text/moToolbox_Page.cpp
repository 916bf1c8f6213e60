// The page title reader. One forward pass of case-insensitive searches over the head section:
// the results are those of splitting the text at each marker, without copying it per field.
#include "text/moToolbox.h"

#include "base/TextUtils.h"

namespace moToolbox {

namespace {

constexpr auto CI = Qt::CaseInsensitive;

bool isWhite(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

QStringView trimWhite(QStringView s)
{
    qsizetype first = 0;
    qsizetype end = s.size();
    while (first < end && isWhite(s[first]))
        ++first;
    while (end > first && isWhite(s[end - 1]))
        --end;
    return s.mid(first, end - first);
}

// The end of the field that starts at from: the next of the given markers, else the end.
qsizetype fieldEnd(QStringView text, qsizetype from, std::initializer_list<QStringView> markers)
{
    qsizetype end = text.size();
    for (QStringView m : markers)
        if (const qsizetype at = text.indexOf(m, from, CI); at >= 0 && at < end)
            end = at;
    return end;
}

// Field 2 of text split at marker: after its first occurrence up to its next one.
QStringView after(QStringView text, QStringView marker)
{
    const qsizetype at = text.indexOf(marker, 0, CI);
    if (at < 0)
        return {};
    const qsizetype from = at + marker.size();
    return text.mid(from, fieldEnd(text, from, {marker}) - from);
}

QString metaTitle(QStringView tag)
{
    QStringView value = trimWhite(after(tag, u"name=\"title\""));
    value = after(value, u"content");
    value = after(value, u"=");
    value = after(value, u"\"");
    return trimWhite(value).toString();
}

} // namespace

QString HTML_GetPageTitleFromCode(const QString& page)
{
    const QStringView text(page);
    const qsizetype headAt = text.indexOf(u"<HEAD>", 0, CI);
    if (headAt < 0)
        return {};
    const qsizetype headFrom = headAt + 6;
    const QStringView head = text.mid(headFrom, fieldEnd(text, headFrom, {u"</HEAD>", u"<HEAD>"}) - headFrom);

    if (const qsizetype titleAt = head.indexOf(u"<title>", 0, CI); titleAt >= 0) {
        const qsizetype from = titleAt + 7;
        return head.mid(from, fieldEnd(head, from, {u"</title>", u"<title>"}) - from).toString();
    }

    // Each META tag: from "<META " to its first ">" (or the next "<META "), trimmed.
    const QStringView meta = u"<META ";
    for (qsizetype at = head.indexOf(meta, 0, CI); at >= 0;) {
        const qsizetype from = at + meta.size();
        const qsizetype next = head.indexOf(meta, from, CI);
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
