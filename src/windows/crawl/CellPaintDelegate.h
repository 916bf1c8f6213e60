// Draws the cells of a list through the window's paint handlers: the background handler may fill
// the cell, the text handler may set the text colour (the painter's pen) or draw the text itself.
// What a handler leaves undone is drawn the ordinary way: the row picture of column 0 and the
// cell's text in the pen's colour, on one line. Every row has the same height.
#pragma once

#include <functional>

#include <QStyledItemDelegate>

namespace ferrovane::crawlwindow {

class CellPaintDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // Both get a painter whose origin is the cell's top-left corner, the cell's size, the row and
    // the column; they return true when they have drawn their part.
    using Background = std::function<bool(QPainter&, const QSize&, qint64 row, qint64 column)>;
    using Text = std::function<bool(QPainter&, const QSize&, qint64 row, qint64 column, qint64 x, qint64 y)>;

    CellPaintDelegate(int rowHeight, Background background, Text text, QObject* parent = nullptr);

    int rowHeight() const { return m_rowHeight; }
    // Paints the background of a row the list has no item for (below the last row).
    void paintEmptyRow(QPainter* painter, const QRect& rect, int row) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    int m_rowHeight;
    Background m_background;
    Text m_text;
};

} // namespace ferrovane::crawlwindow
