/*
 * Passes a source table on to a view while keeping its own count of the rows the view has been
 * told about. Source signals either go straight on or, while paced, wait: new rows as the gap
 * between the source's count and m_shown, changed cells as one bounding rectangle. sync() settles
 * both, rows first. A removal settles this backlog beforehand, and a reset discards it. Cell
 * contents are not copied but read from the source on demand.
 */
#include "windows/crawl/QueueListModel.h"

#include <algorithm>

namespace ferrovane::crawlwindow {

QueueListModel::QueueListModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void QueueListModel::setSourceModel(QAbstractItemModel* source)
{
    beginResetModel();
    // Cuts the old source's connections to this object, lambdas included, since this is their
    // context object. Without it, setting the same source twice would deliver its signals twice.
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    m_shown = source ? source->rowCount() : 0;
    m_columns = source ? source->columnCount() : 0;
    // Changes noted for the old source must not be announced against the new one's rows.
    m_lastChanged = -1;
    if (source) {
        const auto countColumns = [this] { m_columns = m_source->columnCount(); };
        connect(source, &QAbstractItemModel::columnsInserted, this, countColumns);
        connect(source, &QAbstractItemModel::columnsRemoved, this, countColumns);
        // The queue only appends rows; removals and resets come whole.
        connect(source, &QAbstractItemModel::rowsInserted, this, &QueueListModel::sourceRowsInserted);
        connect(source, &QAbstractItemModel::dataChanged, this, &QueueListModel::sourceDataChanged);
        connect(source, &QAbstractItemModel::modelAboutToBeReset, this, &QueueListModel::sourceAboutToReset);
        // Closes the reset opened by sourceAboutToReset(). The counts are refreshed first because
        // views read them again as soon as endResetModel() signals.
        connect(source, &QAbstractItemModel::modelReset, this, [this] {
            m_shown = m_source->rowCount();
            m_columns = m_source->columnCount();
            m_lastChanged = -1;
            endResetModel();
        });
        connect(source, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                &QueueListModel::sourceAboutToRemove);
        // Closes the removal begun in sourceAboutToRemove(); the count must drop before
        // endRemoveRows() tells views to look again.
        connect(source, &QAbstractItemModel::rowsRemoved, this, [this] {
            m_shown = m_source->rowCount();
            endRemoveRows();
        });
        connect(source, &QAbstractItemModel::layoutChanged, this, [this] {
            m_columns = m_source->columnCount();
            // Rows still held back are inserted before the layout signal, so views rearrange with
            // the full count.
            sync();
            emit layoutChanged();
        });
    }
    endResetModel();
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

void QueueListModel::setPaced(bool paced)
{
    if (m_paced == paced)
        return;
    m_paced = paced;
    if (!paced)
        sync();
}

void QueueListModel::sync()
{
    const int rows = m_source ? m_source->rowCount() : 0;
    if (rows > m_shown) {
        // With 10 rows shown and 14 in the source, this announces rows 10 to 13. m_shown grows
        // between begin and end, as views may ask rowCount() once the insert ends.
        beginInsertRows({}, m_shown, rows - 1);
        m_shown = rows;
        endInsertRows();
    }
    if (m_firstChanged <= m_lastChanged) {
        const int last = std::min(m_lastChanged, m_shown - 1);
        if (m_firstChanged <= last)
            emit dataChanged(index(m_firstChanged, m_firstColumn), index(last, m_lastColumn));
        m_lastChanged = -1;
    }
}

void QueueListModel::sourceRowsInserted()
{
    if (!m_paced)
        sync();
}

void QueueListModel::sourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                       const QList<int>& roles)
{
    if (!m_paced) {
        if (topLeft.row() < m_shown)
            emit dataChanged(index(topLeft.row(), topLeft.column()),
                             index(std::min(bottomRight.row(), m_shown - 1), bottomRight.column()), roles);
        return;
    }
    // Rows the list does not know yet are shown whole at the next sync.
    if (topLeft.row() >= m_shown)
        return;
    // An empty range takes the rectangle as it is; later changes widen it. A change at row 2,
    // column 1, then one at row 7, column 3, become rows 2 to 7, columns 1 to 3, so the cells
    // between are announced too. Roles are not kept: sync() names none, which Qt reads as all
    // roles.
    if (m_firstChanged > m_lastChanged) {
        m_firstChanged = topLeft.row();
        m_lastChanged = bottomRight.row();
        m_firstColumn = topLeft.column();
        m_lastColumn = bottomRight.column();
        return;
    }
    m_firstChanged = std::min(m_firstChanged, topLeft.row());
    m_lastChanged = std::max(m_lastChanged, bottomRight.row());
    m_firstColumn = std::min(m_firstColumn, topLeft.column());
    m_lastColumn = std::max(m_lastColumn, bottomRight.column());
}

void QueueListModel::sourceAboutToReset()
{
    beginResetModel();
}

void QueueListModel::sourceAboutToRemove(const QModelIndex&, int first, int last)
{
    // The list first learns of every row, so that the removal names rows it knows.
    sync();
    beginRemoveRows({}, first, last);
}

QModelIndex QueueListModel::index(int row, int column, const QModelIndex& parent) const
{
    // Checked against the announced count, so a row the source already holds but sync() has not
    // announced gets no index.
    if (parent.isValid() || row < 0 || row >= m_shown || column < 0 || column >= m_columns || !m_source)
        return {};
    return createIndex(row, column);
}

int QueueListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_shown;
}

int QueueListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_source ? 0 : m_columns;
}

QVariant QueueListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !m_source)
        return {};
    if (role == Qt::TextAlignmentRole && m_alignments.contains(index.column()))
        return int(m_alignments.value(index.column()) | Qt::AlignVCenter);
    return m_source->index(index.row(), index.column()).data(role);
}

QVariant QueueListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        // A column without a text set gets an empty header, not the source's.
        if (role == Qt::DisplayRole)
            return m_headers.value(section);
        if (role == Qt::TextAlignmentRole && m_alignments.contains(section))
            return int(m_alignments.value(section) | Qt::AlignVCenter);
    }
    return m_source ? m_source->headerData(section, orientation, role) : QVariant();
}

Qt::ItemFlags QueueListModel::flags(const QModelIndex& index) const
{
    // Asked twice per row each time the list lays out its rows, which is every frame of a
    // growing queue: the queue's rows are all alike, so the source is not asked.
    return index.isValid() && m_source ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren
                                       : Qt::NoItemFlags;
}

} // namespace ferrovane::crawlwindow
