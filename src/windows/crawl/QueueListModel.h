// What the queue list shows of the work queue: the queue's rows as they are, with the header
// texts and column alignments the list sets for itself.
#pragma once

#include <QHash>
#include <QIdentityProxyModel>

namespace ferrovane::crawlwindow {

class QueueListModel : public QIdentityProxyModel {
    Q_OBJECT
public:
    explicit QueueListModel(QObject* parent = nullptr);

    void setHeader(int column, const QString& text);
    // Alignment of a column's cells and header.
    void setColumnAlignment(int column, Qt::Alignment alignment);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QHash<int, QString> m_headers;
    QHash<int, Qt::Alignment> m_alignments;
};

} // namespace ferrovane::crawlwindow
