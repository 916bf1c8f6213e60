// The rows of one result list of a crawl window (valid, bad or duplicate addresses): two columns
// shown, the address with the list's row picture and the page URL; the page title is kept in
// each row for the export. Rows are only appended, or removed all at once. The rows live in a
// FiledRows the window's three lists share, so that a row costs its address and two numbers; the
// rows of one page share that page's URL and title.
#pragma once

#include <memory>
#include <vector>

#include <QAbstractTableModel>

#include "windows/results/FiledRows.h"

namespace ferrovane {

class AddressListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The page title of a row, from either column.
    static constexpr int PageTitleRole = Qt::UserRole + 1;

    // A list over rows of its own, or over rows shared with the window's other lists.
    explicit AddressListModel(ResultList kind, QObject* parent = nullptr);
    AddressListModel(ResultList kind, std::shared_ptr<FiledRows> rows, QObject* parent = nullptr);

    ResultList kind() const { return m_kind; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Appends a row at the end; returns its index.
    int append(const AddressRow& row);
    // Appends rows at the end in one insertion, so that a view takes them in one step; nothing
    // for none.
    void append(std::vector<AddressRow>&& rows);
    // Files a row at the end without telling the views, so that rows filed one by one go in
    // with one insertion; showFiled() shows every row filed so. Until then the row is not one
    // of the model's rows.
    void fileUnshown(const AddressRow& row);
    bool anyUnshown() const;
    // The rows filed, those not shown yet too.
    int filedCount() const;
    void showFiled();
    // Removes every row, those not shown too; views see the rows removed, so their selection is
    // reported as changed.
    void clear();

    // The rows as an array of AddressRow, for reading.
    class Rows {
    public:
        qsizetype size() const { return m_model->rowCount(); }
        AddressRow operator[](qsizetype index) const { return m_model->row(int(index)); }

    private:
        friend class AddressListModel;
        explicit Rows(const AddressListModel* model)
            : m_model(model)
        {
        }
        const AddressListModel* m_model;
    };
    Rows rows() const { return Rows(this); }
    // Throws OutOfBoundsException for an index past the rows.
    AddressRow row(int index) const;

private:
    ResultList m_kind;
    QString m_headers[2];
    std::shared_ptr<FiledRows> m_rows;
    int m_shown = 0; // the rows the views know of
};

} // namespace ferrovane
