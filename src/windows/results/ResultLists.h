// The crawl window's three result lists apart from the window: their painting, their set-up on
// a table view, the rule that enables the Export button, the Reset question and the count labels.
#pragma once

#include <optional>

#include <QColor>
#include <QStyledItemDelegate>

#include "windows/results/AddressListModel.h"

class QAbstractItemDelegate;
class QAbstractItemView;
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
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    ResultList m_kind;
};

namespace results {

// The page of the page panel that shows a list: 0, 1 or 2.
inline int pageOf(ResultList list)
{
    return int(list) - 1;
}

// A cell's colours: the selected row, the even rows and the odd rows of each list; the text white
// on a selected row and black on the others.
QColor backgroundColour(ResultList list, qint64 row, bool selected);
QColor textColour(bool selected);
// The two paint handlers of a result list, for a painter whose origin is the cell's corner: the
// background fills the whole cell (true: the list draws none); the text handler sets the pen's
// colour (false: the list draws the picture and the text in it).
bool paintCellBackground(QPainter& g, const QSize& cell, ResultList list, qint64 row, bool selected);
bool setCellTextColour(QPainter& g, bool selected);
bool isRowSelected(const QAbstractItemView* list, qint64 row);

// The two column headers of a list: "E-mail Address" and "URL".
void setColumnHeaders(AddressListModel& list);

// Shows model in view as the list's design has it: two columns 250 pixels and the rest, a header
// with its texts on the left, one row selected at most, the small system font, rows 18 pixels
// high in the valid list and 16 in the others, no horizontal scroll bar, no dragging, Tab leaving
// the list. The cells are painted by delegate (the view takes it), or in the list's colours by an
// AddressListDelegate when there is none.
void setUpResultList(QTableView* view, AddressListModel* model, QAbstractItemDelegate* delegate = nullptr);

// The Export button while the page panel shows page: on exactly when the list on view has rows;
// nothing when page shows no list. Whatever list a row was filed in or selected in, the list
// on view decides.
std::optional<bool> exportEnabledForRows(int page, qint64 rowsOnPage);
// The same over a crawl window's lists, found by their names.
std::optional<bool> exportEnabledOnPage(const QWidget* window, int page);

// The Reset question; true when the user confirms.
bool confirmReset(QWidget* window);
// Dlg_Dumper::List_Reset up to the caller's own state: asks, and on OK empties the three lists
// (each reports its selection change) and shows "0" in dark grey in ST_GoodMails, ST_BadMails
// and ST_Duplicates. True when the user confirmed: the caller then empties its address register
// and sets its three counters to 0.
bool List_Reset(QWidget* window);
// A count label's text and colour: the valid count blue from 1 on, the other two red, else black.
void showCount(QLabel* label, ResultList list, qint64 count);
// A count label after Reset: "0" in dark grey.
void showResetCount(QLabel* label);

} // namespace results

} // namespace ferrovane
