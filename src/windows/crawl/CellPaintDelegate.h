// Draws the cells of a list through the window's paint handlers: the background handler may fill
// the cell, the text handler may set the text colour (the painter's pen) or draw the text itself.
// What a handler leaves undone is drawn the ordinary way: the row picture of column 0 and the
// cell's text in the pen's colour, on one line. Every row has the same height. A cell whose text
// does not fit shows the whole text as its tooltip.
#pragma once

#include <functional>

#include <QHash>
#include <QStyledItemDelegate>

class QLabel;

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

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    // Where the text handler draws the text of a column itself, from x on (the delegate's own
    // drawing starts after its margin and the picture).
    void setTextLeft(int column, int x) { m_textLeft.insert(column, x); }
    // Whether the cell's text is wider than the room it is drawn in.
    bool isTextCut(const QStyleOptionViewItem& option, const QModelIndex& index) const;

private:
    int m_rowHeight;
    QHash<int, int> m_textLeft;
    Background m_background;
    Text m_text;
};

// A label cut at its width shows its whole text as its tooltip.
void showWholeTextWhenCut(QLabel* label);

} // namespace ferrovane::crawlwindow
