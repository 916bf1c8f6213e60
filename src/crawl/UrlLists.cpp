/*
 * Answers questions about stored lists by scanning the table from row 1, so the rows of one list
 * need not stand together. Whether a list exists and whether it can be crawled are separate
 * questions: with all its rows disabled, List_IsValid is still true while List_GetFirstURL returns
 * an empty text. List_AddAll works from the result of List_EnabledURLs.
 */
#include "crawl/UrlLists.h"

namespace ferrovane::urllists {

namespace {

bool named(const StringTable& t, int row, const QString& name)
{
    return t.at(row, 2).compare(name, Qt::CaseInsensitive) == 0;
}

bool enabled(const StringTable& t, int row)
{
    return t.at(row, 3) == QLatin1String("1");
}

} // namespace

bool List_IsValid(const StringTable& urlLists, const QString& name)
{
    for (int i = 1; i <= urlLists.lastRow(); ++i)
        if (named(urlLists, i, name))
            return true;
    return false;
}

QString List_GetFirstURL(const StringTable& urlLists, const QString& name)
{
    for (int i = 1; i <= urlLists.lastRow(); ++i)
        if (named(urlLists, i, name) && enabled(urlLists, i))
            return urlLists.at(i, 1);
    return {};
}

QStringList List_EnabledURLs(const StringTable& urlLists, const QString& name)
{
    QStringList urls;
    for (int i = 1; i <= urlLists.lastRow(); ++i)
        if (named(urlLists, i, name) && enabled(urlLists, i))
            urls << urlLists.at(i, 1);
    return urls;
}

void List_AddAll(const StringTable& urlLists, const QString& name,
                 const std::function<void(const QString&)>& processURL)
{
    // The URLs are collected before the first call, so a processURL that changes the table does
    // not disturb this loop.
    for (const QString& url : List_EnabledURLs(urlLists, name))
        processURL(url);
}

} // namespace ferrovane::urllists
