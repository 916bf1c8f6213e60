// What the queue list shows of the work queue: the queue's rows as they are, with the header
// texts and column alignments the list sets for itself. While paced (a crawl runs), the list
// learns of new rows and changed cells only when sync() is called, so that it lays out and
// repaints at the window's pace and not once per queue change. Every row is enabled, selectable
// and without children, as the queue's rows are.
#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QPointer>

namespace ferrovane::crawlwindow {

class QueueListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit QueueListModel(QObject* parent = nullptr);

    void setSourceModel(QAbstractItemModel* source);
    QAbstractItemModel* sourceModel() const { return m_source; }

    void setHeader(int column, const QString& text);
    // Alignment of a column's cells and header.
    void setColumnAlignment(int column, Qt::Alignment alignment);

    // Paced: changes wait for sync(). Switching pacing off syncs.
    void setPaced(bool paced);
    bool isPaced() const { return m_paced; }
    // Announces the rows added and the cells changed since the last sync, in one insert and one
    // change each.
    void sync();

    // Asked for every row each time the list lays out, which is every frame of a growing queue:
    // made without asking the source.
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    void sourceRowsInserted();
    void sourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                           const QList<int>& roles);
    void sourceAboutToReset();
    void sourceAboutToRemove(const QModelIndex& parent, int first, int last);

    QPointer<QAbstractItemModel> m_source;
    QHash<int, QString> m_headers;
    QHash<int, Qt::Alignment> m_alignments;
    bool m_paced = false;
    // The rows the list knows of; the source may hold more while paced.
    int m_shown = 0;
    // The source's columns, as it last announced them.
    int m_columns = 0;
    // Changed cells of shown rows not yet announced: rows and columns, first > last when none.
    int m_firstChanged = 0;
    int m_lastChanged = -1;
    int m_firstColumn = 0;
    int m_lastColumn = -1;
};

} // namespace ferrovane::crawlwindow
