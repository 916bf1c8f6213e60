// The rows of one result list of a crawl window (valid, bad or duplicate addresses): two columns
// shown, the address with the list's row picture and the page URL; the page title is kept in
// each row for the export. Rows are only appended, or removed all at once. A row is its three
// strings; the rows of one page share that page's URL and title.
#pragma once

#include <span>
#include <vector>

#include <QAbstractTableModel>

#include "windows/export/core/AddressRow.h"

namespace ferrovane {

// The lists by the number the export choice gives them; also their page of the page panel + 1.
enum class ResultList { Valid = 1, Bad = 2, Duplicate = 3 };

class AddressListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The page title of a row, from either column.
    static constexpr int PageTitleRole = Qt::UserRole + 1;

    explicit AddressListModel(ResultList kind, QObject* parent = nullptr);

    ResultList kind() const { return m_kind; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Appends a row at the end; returns its index.
    int append(AddressRow row);
    // Appends rows at the end in one insertion, so that a view takes them in one step; nothing
    // for none.
    void append(std::vector<AddressRow>&& rows);
    // Removes every row; views see the rows removed, so their selection is reported as changed.
    void clear();

    std::span<const AddressRow> rows() const { return m_rows; }
    // Throws OutOfBoundsException for an index past the rows.
    const AddressRow& row(int index) const;

private:
    ResultList m_kind;
    QString m_headers[2];
    std::vector<AddressRow> m_rows;
};

} // namespace ferrovane
