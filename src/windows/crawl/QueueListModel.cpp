#include "windows/crawl/QueueListModel.h"

namespace ferrovane::crawlwindow {

QueueListModel::QueueListModel(QObject* parent)
    : QIdentityProxyModel(parent)
{
}

void QueueListModel::setHeader(int column, const QString& text)
{
    m_headers.insert(column, text);
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void QueueListModel::setColumnAlignment(int column, Qt::Alignment alignment)
{
    m_alignments.insert(column, alignment);
    emit headerDataChanged(Qt::Horizontal, column, column);
    if (rowCount() > 0)
        emit dataChanged(index(0, column), index(rowCount() - 1, column), {Qt::TextAlignmentRole});
}

QVariant QueueListModel::data(const QModelIndex& index, int role) const
{
    if (role == Qt::TextAlignmentRole && m_alignments.contains(index.column()))
        return int(m_alignments.value(index.column()) | Qt::AlignVCenter);
    return QIdentityProxyModel::data(index, role);
}

QVariant QueueListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        if (role == Qt::DisplayRole)
            return m_headers.value(section);
        if (role == Qt::TextAlignmentRole && m_alignments.contains(section))
            return int(m_alignments.value(section) | Qt::AlignVCenter);
    }
    return QIdentityProxyModel::headerData(section, orientation, role);
}

} // namespace ferrovane::crawlwindow
