#include "windows/results/AddressListModel.h"

#include "app/Pictures.h"
#include "base/Failure.h"
#include "text/Catalogue.h"

namespace ferrovane {

AddressListModel::AddressListModel(ResultList kind, QObject* parent)
    : QAbstractTableModel(parent)
    , m_kind(kind)
    , m_headers{GenericStrings::kEmailAddress(), Multilingua::kURL()}
{
}

int AddressListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int AddressListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant AddressListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_rows.size()))
        return {};
    const AddressRow& r = m_rows[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return index.column() == 0 ? r.address : r.pageUrl;
    case Qt::DecorationRole:
        if (index.column() != 0)
            return {};
        switch (m_kind) {
        case ResultList::Valid: return Icon_Recipient_Verified();
        case ResultList::Bad: return Icon_Recipient_Unsubscribed();
        case ResultList::Duplicate: return Icon_Recipient_Duplicate();
        }
        return {};
    case PageTitleRole:
        return r.pageTitle;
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

bool AddressListModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role)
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

int AddressListModel::append(AddressRow row)
{
    const int at = int(m_rows.size());
    beginInsertRows(QModelIndex(), at, at);
    m_rows.push_back(std::move(row));
    endInsertRows();
    return at;
}

void AddressListModel::append(std::vector<AddressRow>&& rows)
{
    if (rows.empty())
        return;
    const int at = int(m_rows.size());
    beginInsertRows(QModelIndex(), at, at + int(rows.size()) - 1);
    m_rows.insert(m_rows.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    endInsertRows();
    rows.clear();
}

void AddressListModel::clear()
{
    if (m_rows.empty())
        return;
    beginRemoveRows(QModelIndex(), 0, int(m_rows.size()) - 1);
    m_rows.clear();
    endRemoveRows();
}

const AddressRow& AddressListModel::row(int index) const
{
    if (index < 0 || index >= int(m_rows.size()))
        throw OutOfBoundsException();
    return m_rows[size_t(index)];
}

} // namespace ferrovane
