/*
 * Holds the list's rows in one vector and presents them to Qt as a flat, editable table. Edits
 * from the view arrive through setData, while the window adds, removes and sorts rows through the
 * other methods. Each change to the vector is announced with the signals Qt expects around it, so
 * that views and persistent indexes stay in step.
 */
#include "windows/lists/UrlListModel.h"

#include <algorithm>
#include <numeric>

#include "base/Failure.h"
#include "text/Catalogue.h"

namespace ferrovane {

using urllists::UrlListRow;

UrlListModel::UrlListModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

int UrlListModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and cells have no children in a flat table.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int UrlListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant UrlListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_rows.size()))
        return {};
    const UrlListRow& r = m_rows[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return index.column() == 0 ? r.url : r.name;
    case Qt::CheckStateRole:
        if (index.column() == 0)
            return r.enabled ? Qt::Checked : Qt::Unchecked;
        // An invalid value here means that the name column gets no check box.
        return {};
    default:
        return {};
    }
}

bool UrlListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.row() >= int(m_rows.size()))
        return false;
    UrlListRow& r = m_rows[size_t(index.row())];
    if (role == Qt::EditRole) {
        (index.column() == 0 ? r.url : r.name) = value.toString();
    } else if (role == Qt::CheckStateRole && index.column() == 0) {
        // Only Checked enables a row; a partially checked value would store false.
        r.enabled = value.toInt() == Qt::Checked;
    } else {
        return false;
    }
    emit dataChanged(index, index, {role});
    return true;
}

Qt::ItemFlags UrlListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
    if (index.column() == 0)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant UrlListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    if (section == 0)
        return QStringLiteral("URL");
    if (section == 1)
        return Multilingua::kListName();
    return {};
}

// Qt requires this order: announce the change, move the rows, remap the persistent indexes, then
// report the new layout. Otherwise the selection and current cell would stay at the old row
// numbers.
void UrlListModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column > 1)
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<int> order_(m_rows.size());
    // Row numbers are sorted instead of the rows, which leaves a record of where each row came
    // from.
    std::iota(order_.begin(), order_.end(), 0);
    const auto key = [&](int i) -> const QString& {
        return column == 0 ? m_rows[size_t(i)].url : m_rows[size_t(i)].name;
    };
    std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) {
        const int c = key(a).compare(key(b), Qt::CaseInsensitive);
        // Descending reverses the comparison and not the result, so rows with equal text keep
        // their relative order both ways.
        return order == Qt::AscendingOrder ? c < 0 : c > 0;
    });
    std::vector<UrlListRow> sorted;
    sorted.reserve(m_rows.size());
    std::vector<int> newRowOf(m_rows.size());
    // With URLs b, c, a sorted ascending, order_ is 2, 0, 1. Old row 2 goes to 0, row 0 to 1 and
    // row 1 to 2, so newRowOf is 1, 2, 0.
    for (size_t i = 0; i < order_.size(); ++i) {
        sorted.push_back(std::move(m_rows[size_t(order_[i])]));
        newRowOf[size_t(order_[i])] = int(i);
    }
    m_rows = std::move(sorted);
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& i : before)
        after << index(newRowOf[size_t(i.row())], i.column());
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// The span must not point into this model's own rows, since the insertion can reallocate them.
// With nothing to add, the result is the current row count and no signal is sent, as an insertion
// range cannot be empty.
int UrlListModel::append(std::span<const UrlListRow> rows)
{
    const int first = int(m_rows.size());
    if (rows.empty())
        return first;
    beginInsertRows(QModelIndex(), first, first + int(rows.size()) - 1);
    m_rows.insert(m_rows.end(), rows.begin(), rows.end());
    endInsertRows();
    return first;
}

// Takes indexes in any order, with duplicates: 5, 2, 3, 3 becomes 2, 3, 5, and row 5 goes first,
// then rows 2 to 3. Working backwards keeps the lower indexes valid.
void UrlListModel::removeRowSet(QList<int> rows)
{
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    // From the last row to the first, one removal per run of adjacent rows.
    for (qsizetype end = rows.size(); end > 0;) {
        qsizetype start = end - 1;
        while (start > 0 && rows[start - 1] == rows[start] - 1)
            --start;
        const int first = rows[start];
        const int last = rows[end - 1];
        // The highest run is checked first, so an index past the end throws before any row is
        // removed.
        if (first < 0 || last >= int(m_rows.size()))
            throw OutOfBoundsException();
        beginRemoveRows(QModelIndex(), first, last);
        m_rows.erase(m_rows.begin() + first, m_rows.begin() + last + 1);
        endRemoveRows();
        end = start;
    }
}

void UrlListModel::clear()
{
    if (m_rows.empty())
        return;
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

// The reference holds only until the rows are next changed.
const UrlListRow& UrlListModel::row(int index) const
{
    if (index < 0 || index >= int(m_rows.size()))
        throw OutOfBoundsException();
    return m_rows[size_t(index)];
}

} // namespace ferrovane
