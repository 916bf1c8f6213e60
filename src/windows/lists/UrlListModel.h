// The rows of the URL-lists window's list box: column 0 the URL with the enabled check box,
// column 1 the list name. Sorting by a column reorders the rows themselves, so that what is
// saved is what is on screen.
#pragma once

#include <span>
#include <vector>

#include <QAbstractTableModel>

#include "windows/lists/UrlListRows.h"

namespace ferrovane {

class UrlListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit UrlListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // A stable sort by the column's text, ignoring letter case.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // Appends rows at the end; returns the index of the first.
    int append(std::span<const urllists::UrlListRow> rows);
    int append(const urllists::UrlListRow& row) { return append(std::span(&row, 1)); }
    // Removes the rows of the given indexes.
    void removeRowSet(QList<int> rows);
    void clear();

    std::span<const urllists::UrlListRow> rows() const { return m_rows; }
    const urllists::UrlListRow& row(int index) const;

private:
    std::vector<urllists::UrlListRow> m_rows;
};

} // namespace ferrovane
