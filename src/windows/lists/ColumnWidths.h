// A list box's column-widths text: one entry per column, separated by commas, each a width in
// pixels ("250"), a share of the list's width ("80%") or a part of what is left ("*", "2*").
#pragma once

#include <optional>

#include <QList>
#include <QString>

namespace ferrovane {

struct ColumnWidth {
    enum class Kind { Pixels, Percent, Share };
    Kind kind = Kind::Share;
    double value = 1;
    bool operator==(const ColumnWidth&) const = default;
};

// The entries of text; none when an entry is malformed or there is no entry at all.
std::optional<QList<ColumnWidth>> parseColumnWidths(const QString& text);
QString formatColumnWidths(const QList<ColumnWidth>& widths);
// The pixel widths of columns columns within available pixels; columns without an entry take a
// part of what is left.
QList<int> columnPixels(const QList<ColumnWidth>& widths, int columns, int available);

} // namespace ferrovane
