/*
 * Turns a QTableView's cell-wise behaviour into a row-wise one by correcting the base class at a
 * few points. The cursor keys are mapped in moveCursor, the vertical offset is set right after
 * each scroll or geometry change, and the focus frame is painted over the finished cells. The
 * corrections to offset and painting run after the base class, which would otherwise overwrite
 * them.
 */
#include "windows/results/AddressListView.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionFocusRect>

namespace ferrovane {

AddressListView::AddressListView(QWidget* parent)
    : QTableView(parent)
{
}

void AddressListView::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    // Rows just added reach the scroll bar's range only with the view's next layout, which for a
    // table of fixed rows costs nothing per row.
    executeDelayedItemsLayout();
    QTableView::scrollTo(index, hint);
}

void AddressListView::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    alignTopRow();
}

void AddressListView::updateGeometries()
{
    QTableView::updateGeometries();
    alignTopRow();
}

void AddressListView::alignTopRow()
{
    // A table scrolled to its end by rows puts its last row at the bottom edge, the top row cut.
    QHeaderView* rows = verticalHeader();
    if (verticalScrollMode() != ScrollPerItem || rows->count() == 0)
        return;
    // The scroll bar counts rows here, so its value is the row due at the top. With 20 rows of 18
    // pixels in a viewport of 100, five fit and the highest value is 15; the base class scrolls to
    // 360 - 100 = 260, inside row 14, while row 15 starts at 270. Using 270 leaves a gap of 10
    // pixels below the last row.
    const int top = rows->sectionPosition(rows->logicalIndex(verticalScrollBar()->value()));
    // The position is negative when the value names no row; an offset that is right already needs
    // no repaint.
    if (top < 0 || rows->offset() == top)
        return;
    rows->setOffset(top);
    viewport()->update();
}

QModelIndex AddressListView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex current = currentIndex();
    switch (cursorAction) {
    case MoveLeft:
    case MoveRight:
        return current;
    case MoveHome:
    case MoveEnd: {
        // Without Ctrl the base class would move along the row to its first or last column. With
        // it the result is a corner of the table, so the current column is put back: from row 7,
        // column 1, Home gives row 0, column 0, and then row 0, column 1.
        const QModelIndex row = QTableView::moveCursor(cursorAction, modifiers | Qt::ControlModifier);
        return row.isValid() && current.isValid() ? row.siblingAtColumn(current.column()) : row;
    }
    default:
        return QTableView::moveCursor(cursorAction, modifiers);
    }
}

void AddressListView::paintEvent(QPaintEvent* event)
{
    QTableView::paintEvent(event);
    const QModelIndex current = currentIndex();
    if (!hasFocus() || !current.isValid())
        return;
    const QRect row = rowRect(current);
    if (!row.intersects(viewport()->rect()))
        return;
    QStyleOptionViewItem view;
    initViewItemOption(&view);
    QStyleOptionFocusRect frame;
    frame.QStyleOption::operator=(view);
    // Some styles draw the frame only with this flag, which normally follows keyboard use.
    frame.state |= QStyle::State_KeyboardFocusChange;
    const QPalette::ColorGroup group = (view.state & QStyle::State_Enabled) ? QPalette::Normal
                                                                            : QPalette::Disabled;
    frame.backgroundColor = view.palette.color(
        group, selectionModel()->isSelected(current) ? QPalette::Highlight : QPalette::Window);
    // The frame covers the columns' full length, shifted by the horizontal scroll: 500 pixels
    // scrolled by 40 start at -40. visualRect() mirrors it for right-to-left layouts.
    frame.rect = style()->visualRect(
        layoutDirection(), viewport()->rect(),
        QRect(-horizontalHeader()->offset(), row.y(), horizontalHeader()->length(), row.height()));
    QPainter painter(viewport());
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, &painter);
}

void AddressListView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    // The focus frame spans the row, not the current cell alone.
    for (const QModelIndex& index : {previous, current})
        if (index.isValid())
            viewport()->update(rowRect(index));
}

QRect AddressListView::rowRect(const QModelIndex& index) const
{
    return QRect(0, rowViewportPosition(index.row()), viewport()->width(), rowHeight(index.row()));
}

} // namespace ferrovane
