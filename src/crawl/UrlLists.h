// The crawl window's questions about the stored URL lists: rows 1 to n of the table, column 1
// the URL, column 2 the list name, column 3 "1" for an enabled row. Names are compared ignoring
// letter case and untrimmed; the caller passes a trimmed start text.
#pragma once

#include <functional>

#include <QStringList>

#include "base/Table2D.h"

namespace ferrovane::urllists {

// Whether some row, enabled or not, carries name.
bool List_IsValid(const StringTable& urlLists, const QString& name);
// The URL of the first enabled row of the list, as stored; empty when there is none.
QString List_GetFirstURL(const StringTable& urlLists, const QString& name);
// The URLs of the list's enabled rows in table order, as stored, repeats included.
QStringList List_EnabledURLs(const StringTable& urlLists, const QString& name);
// Hands each of those URLs to processURL, one call per row.
void List_AddAll(const StringTable& urlLists, const QString& name,
                 const std::function<void(const QString&)>& processURL);

} // namespace ferrovane::urllists
