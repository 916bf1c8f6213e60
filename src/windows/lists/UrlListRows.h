// The rows of the URL-lists window as data: their table in the application object, the lines a
// drop brings, and the names its list-name menu offers.
#pragma once

#include <span>
#include <vector>

#include <QStringList>

#include "base/Table2D.h"

namespace ferrovane::urllists {

struct UrlListRow {
    QString url;
    QString name;
    bool enabled = true;
    bool operator==(const UrlListRow&) const = default;
};

// The URL-list table of rows, in their order: a row whose URL is blank is left out; URL and name
// untrimmed in columns 1 and 2, "1" or "0" in column 3; row 0 and columns 0, 4 and 5 empty.
StringTable tableOf(std::span<const UrlListRow> rows);
// Every row of the table, a row being enabled only when its flag is exactly "1".
std::vector<UrlListRow> rowsOf(const StringTable& table);

// The lines of dropped text: cut at every LF, the piece after the last LF being a line too; a
// dropped file has its CR LF and CR line ends made LF first. CR, LF and TAB never stay in a
// line, as the settings file could not keep them. An empty text gives no line.
QStringList droppedLines(const QString& text, bool fromFile);

// The list-name menu's entries: each name once in the order of its first row, written as there,
// names differing only in letter case counting as one.
QStringList menuNames(std::span<const UrlListRow> rows);

} // namespace ferrovane::urllists
