// The crawl window's three result lists apart from the window: their painting, their set-up on
// a table view, the rule that enables the Export button, the Reset question and the count labels.
#pragma once

#include <optional>

#include <QColor>
#include <QStyledItemDelegate>

#include "windows/export/AddressListModel.h"

class QLabel;
class QTableView;
class QWidget;

namespace ferrovane {

// Paints each cell's whole background in the list's colours (selected row, even row, odd row)
// and its text white on a selected row, black otherwise; the row picture stays the view's.
class AddressListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit AddressListDelegate(ResultList kind, QObject* parent = nullptr);
    static QColor backgroundColour(ResultList kind, int row, bool selected);
    static QColor textColour(bool selected);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    ResultList m_kind;
};

namespace results {

// The page of the page panel that shows a list: 0, 1 or 2.
inline int pageOf(ResultList list) { return int(list) - 1; }

// Shows model in view as the list's design has it: two columns 250 pixels and the rest, a header,
// one row selected at most, the small system font, rows 18 pixels high in the valid list and 16
// in the others, no horizontal scroll bar, no dragging.
void setUpResultList(QTableView* view, AddressListModel* model);

// The Export button after the page panel shows page; nothing when page shows no list.
std::optional<bool> exportEnabledOnPage(int page, qint64 rowsOnPage);
// The Export button after a selection change in list: on only while that list is on view and
// has rows, whatever the list on view holds.
bool exportEnabledOnSelectionChange(ResultList list, int shownPage, qint64 listRows);

// The Reset question; true when the user confirms.
bool confirmReset(QWidget* window);
// A count label's text and colour: the valid count blue from 1 on, the other two red, else black.
void showCount(QLabel* label, ResultList list, qint64 count);
// A count label after Reset: "0" in dark grey.
void showResetCount(QLabel* label);

} // namespace results

} // namespace ferrovane
