// The multi-column list box of the preferences window: a tree without branches whose cells the
// window paints through two handlers (the background, then the text colour and underline), with
// the background stripes continued below the last row.
#pragma once

#include <functional>

#include <QColor>
#include <QTreeWidget>

class QPainter;

namespace ferrovane::prefs {

// What the text handler may change before the list draws a cell's content.
struct CellTextStyle {
    QColor colour;
    bool underline = false;
};

class ListBox : public QTreeWidget {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 20;

    ListBox(int columns, QWidget* parent);

    // Fills the cell of row and column, sized by cell (origin 0, 0); true when it has drawn the
    // background. Asked also for rows below the last one.
    std::function<bool(QPainter& g, const QRect& cell, int row, int column)> paintCellBackground;
    // Chooses the drawing colour and underline of a cell's content; true when it has drawn the
    // content itself.
    std::function<bool(CellTextStyle& style, int row, int column)> paintCellText;

    bool isRowSelected(int row) const;
    // The selected row, -1 when none.
    int selectedRow() const;
    void setSelectedRow(int row);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace ferrovane::prefs
