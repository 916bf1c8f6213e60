#include "windows/crawl/QueueListView.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include "windows/crawl/CellPaintDelegate.h"

namespace ferrovane::crawlwindow {

QueueListView::QueueListView(QWidget* parent)
    : QTreeView(parent)
{
    setRootIsDecorated(false);
    setIndentation(0);
    setUniformRowHeights(true);
    setItemsExpandable(false);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setSortingEnabled(false);
    // Every move of the list that is not its own following is the user's (wheel, scroll bar,
    // keys, a row clicked near the edge): it follows again once it rests at the end.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (!m_inFollow)
            m_following = value >= verticalScrollBar()->maximum();
    });
}

void QueueListView::followRow(const QModelIndex& index)
{
    if (!m_following)
        return;
    m_inFollow = true;
    setCurrentIndex(index);
    m_inFollow = false;
}

void QueueListView::setCellDelegate(CellPaintDelegate* delegate)
{
    m_delegate = delegate;
    setItemDelegate(delegate);
}

void QueueListView::reset()
{
    m_following = true;
    QTreeView::reset();
}

void QueueListView::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end)
{
    // The queue's rows go all at once.
    m_following = true;
    QTreeView::rowsAboutToBeRemoved(parent, start, end);
}

void QueueListView::paintEvent(QPaintEvent* event)
{
    if (m_delegate) {
        const int rows = model() ? model()->rowCount(rootIndex()) : 0;
        const int height = m_delegate->rowHeight();
        int top = 0;
        int row = rows;
        if (rows > 0) {
            const QRect last = visualRect(model()->index(rows - 1, 0, rootIndex()));
            top = last.isValid() ? last.bottom() + 1 : viewport()->height();
        }
        QPainter painter(viewport());
        for (; top < viewport()->height(); top += height, ++row)
            m_delegate->paintEmptyRow(&painter, QRect(0, top, viewport()->width(), height), row);
    }
    QTreeView::paintEvent(event);
}

void QueueListView::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    // A Ctrl+click may have just cleared the selection of this row: the double-click acts on it.
    if (index.isValid())
        selectionModel()->setCurrentIndex(index,
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    if (onDoublePressed)
        onDoublePressed(event->modifiers());
    event->accept();
}

} // namespace ferrovane::crawlwindow
