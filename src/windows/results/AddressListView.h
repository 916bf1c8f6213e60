// A result list's view: a table of uniform rows that the keyboard walks as a list, row by row.
// Home and End go to the first and last row, Left and Right leave the row as it is, and typing
// The current row of a focused list is framed whole; scrolled
// to its end, the rows still start at the top, the last one above a gap; and a row selected just
// after it was added is scrolled to, as in a list.
#pragma once

#include <QTableView>

namespace ferrovane {

class AddressListView : public QTableView {
    Q_OBJECT
public:
    explicit AddressListView(QWidget* parent = nullptr);

    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void scrollContentsBy(int dx, int dy) override;
    void updateGeometries() override;
    void paintEvent(QPaintEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    void alignTopRow();
    QRect rowRect(const QModelIndex& index) const;
};

} // namespace ferrovane
