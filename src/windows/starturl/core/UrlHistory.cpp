/*
 * Decides what the start-URL history stores and which rows the box offers. A URL is first reduced
 * to its stored form, then looked up, and only a new one goes into slot 1 while the others move
 * down; entries run from 1 to upperBound(). startBoxRows and pickOf must be given the same
 * clearRow text, or the clear row is not recognised when picked.
 */
#include "windows/starturl/core/UrlHistory.h"

#include "base/ShownNames.h"

namespace ferrovane::history {

QString historyEntry(const QString& url)
{
    const qsizetype scheme = url.indexOf(QLatin1String("://"));
    const qsizetype start = scheme < 0 ? 0 : scheme + 3;
    qsizetype end = url.size();
    for (const QChar stop : {u'/', u'?', u'#'}) {
        const qsizetype at = url.indexOf(stop, start);
        if (at >= 0 && at < end)
            end = at;
    }
    const qsizetype at = url.lastIndexOf(u'@', end - 1);
    if (at < start)
        return url;
    const qsizetype colon = url.indexOf(u':', start);
    if (colon < 0 || colon > at)
        return url;
    return url.left(colon) + url.mid(at);
}

bool contains(const StringArray& history, const QString& entry)
{
    for (int i = 1; i <= history.upperBound(); ++i)
        if (history.at(i).compare(entry, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool add(StringArray& history, const QString& url, qint64 maximum)
{
    const QString entry = historyEntry(url);
    if (contains(history, entry))
        return false;
    if (history.upperBound() < maximum)
        history.redim(history.upperBound() + 1);
    // Runs from the end so that no entry is overwritten before it is copied. With a maximum of 3,
    // adding d to a, b, c gives d, a, b.
    for (int k = history.upperBound() - 1; k >= 1; --k)
        history.at(k + 1) = history.at(k);
    history.at(1) = entry;
    return true;
}

void clear(StringArray& history)
{
    history.redim(0);
}

QStringList startBoxRows(const StringArray& history, const StringTable& urlLists, const QString& clearRow)
{
    QStringList rows;
    for (int i = 1; i <= history.upperBound(); ++i) {
        const QString entry = history.at(i).trimmed();
        if (!entry.isEmpty())
            rows << entry;
    }
    ShownNames shown;
    int names = 0;
    for (int i = 1; i <= urlLists.lastRow(); ++i) {
        const QString& name = urlLists.at(i, 2);
        // A name is remembered only once shown, so a list whose first row is off still appears at
        // a later enabled one.
        if (shown.contains(name) || name.trimmed().isEmpty() || urlLists.at(i, 3) != QLatin1String("1"))
            continue;
        if (++names == 1 && !rows.isEmpty())
            rows << QString();
        rows << name;
        shown.add(name);
    }
    if (!rows.isEmpty())
        rows << QString() << clearRow;
    return rows;
}

StartBoxPick pickOf(const QString& boxText, const QString& clearRow)
{
    if (boxText.compare(clearRow, Qt::CaseInsensitive) == 0)
        return StartBoxPick::ClearHistory;
    if (boxText.isEmpty())
        return StartBoxPick::EmptyRow;
    return StartBoxPick::Entry;
}

} // namespace ferrovane::history
