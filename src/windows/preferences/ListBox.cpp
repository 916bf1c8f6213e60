/*
 * Draws a flat, single-selection list whose owner can supply the cell backgrounds and text styles
 * through two callbacks, paintCellBackground and paintCellText. For a row that exists,
 * CellDelegate calls the background callback, then the text callback, and then has the style draw
 * the check box and the text. Below the last row, paintEvent calls the background callback itself
 * before the normal tree painting. Either callback may be unset, and both run inside asEvent. The
 * owner reads and sets the selection by row number, with -1 for none.
 */
#include "windows/preferences/ListBox.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QPaintEvent>
#include <QStyledItemDelegate>

#include "windows/preferences/FormControls.h"

namespace ferrovane::prefs {

namespace {

// The list is also the delegate's QObject parent and deletes it, so m_list stays valid for the
// delegate's lifetime.
class CellDelegate : public QStyledItemDelegate {
public:
    explicit CellDelegate(ListBox* list)
        : QStyledItemDelegate(list)
        , m_list(list)
    {
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // paintEvent steps by the same height below the last row, so the two must agree for the
        // stripes to stay even.
        size.setHeight(ListBox::kRowHeight);
        return size;
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Stays false when no callback is set, and the cell then keeps its own background brush.
        bool backgroundDrawn = false;
        asEvent([&] {
            if (m_list->paintCellBackground) {
                painter->save();
                painter->translate(option.rect.topLeft());
                backgroundDrawn = m_list->paintCellBackground(
                    *painter, QRect(0, 0, option.rect.width(), option.rect.height()), index.row(),
                    index.column());
                painter->restore();
            }
        });

        QStyleOptionViewItem cell(option);
        initStyleOption(&cell, index);
        // Starts from the cell's own colour and underline, so a callback that changes nothing, or
        // none at all, leaves the usual look.
        CellTextStyle textStyle{cell.palette.color(QPalette::Text), cell.font.underline()};
        bool contentDrawn = false;
        asEvent([&] {
            if (m_list->paintCellText)
                contentDrawn = m_list->paintCellText(textStyle, index.row(), index.column());
        });
        // True means the callback has drawn the whole content, so the check box is skipped as
        // well.
        if (contentDrawn)
            return;
        // The background handler has painted the selection already.
        cell.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_MouseOver);
        // Otherwise the style would paint the item's brush over what the callback drew.
        if (backgroundDrawn)
            cell.backgroundBrush = Qt::NoBrush;
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();

        // The check box keeps its own colours; only the text takes the handler's.
        if (cell.features.testFlag(QStyleOptionViewItem::HasCheckIndicator)) {
            QStyleOptionViewItem check(cell);
            check.rect = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &cell, widget);
            check.state &= ~(QStyle::State_On | QStyle::State_Off | QStyle::State_NoChange);
            check.state |= cell.checkState == Qt::Checked     ? QStyle::State_On
                           : cell.checkState == Qt::Unchecked ? QStyle::State_Off
                                                              : QStyle::State_NoChange;
            check.palette = widget ? widget->palette() : QApplication::palette();
            style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &check, painter, widget);
            // The rest of the cell is drawn beside the indicator.
            cell.checkState = Qt::Unchecked;
            // Without this the style would draw a second indicator and reserve room for it again.
            cell.features &= ~QStyleOptionViewItem::HasCheckIndicator;
            // QRect::right() is the last pixel inside, hence the + 1: an indicator covering 3 to
            // 15 in a cell that starts at 0 gives 16, where the text area begins. qMax keeps that
            // edge from moving left.
            const int shift = check.rect.right() + 1 - cell.rect.left();
            cell.rect.setLeft(cell.rect.left() + qMax(0, shift));
        }
        cell.palette.setColor(QPalette::Text, textStyle.colour);
        // Both roles get the colour, so the text looks the same whichever one the style picks.
        cell.palette.setColor(QPalette::HighlightedText, textStyle.colour);
        cell.font.setUnderline(textStyle.underline);
        style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
    }

private:
    ListBox* m_list;
};

} // namespace

ListBox::ListBox(int columns, QWidget* parent)
    : QTreeWidget(parent)
{
    setColumnCount(columns);
    setRootIsDecorated(false);
    setIndentation(0);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setSortingEnabled(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAllColumnsShowFocus(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    header()->setStretchLastSection(false);
    setItemDelegate(new CellDelegate(this));
}

// topLevelItem gives null for a row out of range, so the empty rows painted by paintEvent count as
// not selected.
bool ListBox::isRowSelected(int row) const
{
    const QTreeWidgetItem* item = topLevelItem(row);
    return item && item->isSelected();
}

int ListBox::selectedRow() const
{
    for (int row = 0; row < topLevelItemCount(); ++row)
        if (topLevelItem(row)->isSelected())
            return row;
    return -1;
}

void ListBox::setSelectedRow(int row)
{
    if (QTreeWidgetItem* item = topLevelItem(row)) {
        setCurrentItem(item);
        item->setSelected(true);
    } else {
        // Current item and selection are separate states in Qt, so both are cleared; -1 or any
        // other row without an item ends here.
        setCurrentItem(nullptr);
        clearSelection();
    }
}

void ListBox::paintEvent(QPaintEvent* event)
{
    // The rows the list does not hold still get their background, so the stripes run on.
    if (paintCellBackground) {
        // This painter ends with the block, before QTreeWidget::paintEvent opens its own on the
        // same viewport.
        QPainter painter(viewport());
        const int rows = topLevelItemCount();
        int y = 0;
        if (rows > 0) {
            // The rectangle is in viewport coordinates and so follows scrolling. A last row
            // covering y 40 to 59 starts the empty rows at 60.
            const QRect last = visualItemRect(topLevelItem(rows - 1));
            y = last.isValid() ? last.bottom() + 1 : 0;
        }
        // Numbering goes on from the last item: after three rules the first empty row is 3, so a
        // callback that alternates by row keeps its pattern.
        for (int row = rows; y < viewport()->height(); ++row, y += kRowHeight) {
            for (int column = 0; column < columnCount(); ++column) {
                if (isColumnHidden(column) || columnWidth(column) <= 0)
                    continue;
                const QRect cell(columnViewportPosition(column), y, columnWidth(column), kRowHeight);
                asEvent([&] {
                    painter.save();
                    painter.translate(cell.topLeft());
                    paintCellBackground(painter, QRect(0, 0, cell.width(), cell.height()), row, column);
                    painter.restore();
                });
            }
        }
    }
    QTreeWidget::paintEvent(event);
}

} // namespace ferrovane::prefs
