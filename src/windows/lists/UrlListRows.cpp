/*
 * Converts between the window's rows and their stored table, and prepares text for the list. The
 * functions keep no state and work on what they are passed.
 */
#include "windows/lists/UrlListRows.h"

#include "base/ShownNames.h"

namespace ferrovane::urllists {

StringTable tableOf(std::span<const UrlListRow> rows)
{
    StringTable table(0, 5);
    for (const UrlListRow& row : rows) {
        // Trimming serves the test only; the URL is stored as typed.
        if (row.url.trimmed().isEmpty())
            continue;
        const int r = table.appendRow();
        table.at(r, 1) = row.url;
        table.at(r, 2) = row.name;
        table.at(r, 3) = row.enabled ? QStringLiteral("1") : QStringLiteral("0");
    }
    return table;
}

std::vector<UrlListRow> rowsOf(const StringTable& table)
{
    std::vector<UrlListRow> rows;
    // The floor of 0 keeps a negative lastRow from becoming a huge unsigned size.
    rows.reserve(size_t(std::max(0, table.lastRow())));
    for (int r = 1; r <= table.lastRow(); ++r)
        rows.push_back({table.at(r, 1), table.at(r, 2), table.at(r, 3) == QLatin1String("1")});
    return rows;
}

QStringList droppedLines(const QString& text, bool fromFile)
{
    // Splitting an empty string would give one empty line.
    if (text.isEmpty())
        return {};
    QString normal = text;
    if (fromFile) {
        // CR LF goes first: replacing CR alone would turn one line end into two LFs and add an
        // empty line.
        normal.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        normal.replace(u'\r', u'\n');
    }
    QStringList lines = normal.split(u'\n');
    for (QString& line : lines) {
        line.remove(u'\r');
        line.remove(u'\t');
    }
    return lines;
}

QStringList menuNames(std::span<const UrlListRow> rows)
{
    QStringList names;
    ShownNames shown;
    for (const UrlListRow& row : rows) {
        if (shown.contains(row.name))
            continue;
        names << row.name;
        shown.add(row.name);
    }
    return names;
}

} // namespace ferrovane::urllists
