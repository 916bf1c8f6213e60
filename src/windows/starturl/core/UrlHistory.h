// The history of start URLs (newest first, at most the cap) and the rows of the start-URL box
// built from it and from the names of the stored URL lists. No widgets: the crawl window's
// start box calls these.
#pragma once

#include <QStringList>

#include "base/Table2D.h"

namespace ferrovane::history {

// The form a URL is kept in: a password in its user part is dropped ("user:pw@host" gives
// "user@host"), so that it reaches neither the settings file nor the box.
QString historyEntry(const QString& url);

// Whether entry is among entries 1 to n, ignoring letter case, untrimmed.
bool contains(const StringArray& history, const QString& entry);

// Puts url's entry first, dropping the oldest entry once the history holds maximum entries.
// Returns false, and changes nothing, when the entry is already there in any letter case.
bool add(StringArray& history, const QString& url, qint64 maximum);

// Empties the history (slot 0 alone remains).
void clear(StringArray& history);

// The rows of the start-URL box: the non-blank history entries trimmed; an empty row and the
// names of the lists with an enabled row, each once; an empty row and clearRow.
QStringList startBoxRows(const StringArray& history, const StringTable& urlLists, const QString& clearRow);

// What picking a row of the box asks for, decided by the box's text.
enum class StartBoxPick { ClearHistory, EmptyRow, Entry };
StartBoxPick pickOf(const QString& boxText, const QString& clearRow);

} // namespace ferrovane::history
