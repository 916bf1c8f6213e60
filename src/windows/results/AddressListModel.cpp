/*
 * Presents one list of a FiledRows to Qt's views. Rows enter the store first and are announced
 * afterwards: m_shown counts the announced ones and bounds what the views can read, so the store
 * may run ahead of them. Filing and showing are separate steps, which both forms of append join.
 */
#include "windows/results/AddressListModel.h"

#include "app/Pictures.h"
#include "base/Failure.h"
#include "text/Catalogue.h"

namespace ferrovane {

AddressListModel::AddressListModel(ResultList kind, QObject* parent)
    : AddressListModel(kind, std::make_shared<FiledRows>(), parent)
{
}

AddressListModel::AddressListModel(ResultList kind, std::shared_ptr<FiledRows> rows, QObject* parent)
    : QAbstractTableModel(parent)
    , m_kind(kind)
    , m_headers{GenericStrings::kEmailAddress(), Multilingua::kURL()}
    , m_rows(std::move(notNil(rows)))
{
}

int AddressListModel::rowCount(const QModelIndex& parent) const
{
    // Qt asks this for cells as well; a table's cells have no children, so a valid parent gets 0.
    return parent.isValid() ? 0 : m_shown;
}

int AddressListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant AddressListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_shown)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return index.column() == 0 ? m_rows->address(m_kind, index.row())
                                   : m_rows->pageUrl(m_kind, index.row());
    case Qt::DecorationRole:
        if (index.column() != 0)
            return {};
        switch (m_kind) {
        case ResultList::Valid:
            return Icon_Recipient_Verified();
        case ResultList::Bad:
            return Icon_Recipient_Unsubscribed();
        case ResultList::Duplicate:
            return Icon_Recipient_Duplicate();
        }
        return {};
    case PageTitleRole:
        return m_rows->pageTitle(m_kind, index.row());
    default:
        return {};
    }
}

QVariant AddressListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section > 1)
        return {};
    return m_headers[section];
}

bool AddressListModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                                     int role)
{
    if (orientation != Qt::Horizontal || (role != Qt::EditRole && role != Qt::DisplayRole) || section < 0
        || section > 1)
        return false;
    m_headers[section] = value.toString();
    emit headerDataChanged(orientation, section, section);
    return true;
}

Qt::ItemFlags AddressListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

int AddressListModel::append(const AddressRow& row)
{
    // Rows filed earlier but not shown yet come in with this one: with 3 shown and 2 waiting, the
    // new row is the sixth, rows 3 to 5 are inserted, and 5 is returned.
    fileUnshown(row);
    showFiled();
    return m_shown - 1;
}

void AddressListModel::append(std::vector<AddressRow>&& rows)
{
    for (const AddressRow& row : rows)
        fileUnshown(row);
    // The rows were copied into the store; this leaves the caller's vector empty.
    rows.clear();
    showFiled();
}

void AddressListModel::fileUnshown(const AddressRow& row)
{
    m_rows->append(m_kind, row);
}

int AddressListModel::filedCount() const
{
    return int(m_rows->count(m_kind));
}

bool AddressListModel::anyUnshown() const
{
    return m_rows->count(m_kind) > m_shown;
}

void AddressListModel::showFiled()
{
    const int filed = m_rows->count(m_kind);
    // Without this return an empty insertion would be announced, such as rows 10 to 9, which Qt
    // does not allow.
    if (filed <= m_shown)
        return;
    // The range is inclusive: with 10 shown and 13 filed it is 10 to 12. The views must be told
    // before m_shown changes, because rowCount() has to give the old count until then.
    beginInsertRows(QModelIndex(), m_shown, filed - 1);
    m_shown = filed;
    endInsertRows();
}

void AddressListModel::clear()
{
    // With nothing shown there is no range to remove, but rows may still be waiting in the store,
    // and they go without a signal.
    if (m_shown == 0) {
        m_rows->clear(m_kind);
        return;
    }
    beginRemoveRows(QModelIndex(), 0, m_shown - 1);
    m_rows->clear(m_kind);
    m_shown = 0;
    endRemoveRows();
}

AddressRow AddressListModel::row(int index) const
{
    // A row that is filed but not shown counts as out of bounds too.
    if (index < 0 || index >= m_shown)
        throw OutOfBoundsException();
    return m_rows->row(m_kind, index);
}

} // namespace ferrovane
