/*
 * Gives the three result lists their look and the actions they share: row colours, view settings,
 * count labels and the reset. The delegate and the painter helpers take their colours from the
 * same two functions, so both ways of drawing agree. Pages run from 0 to 2 and list numbers from 1
 * to 3, so a page becomes a list by adding 1.
 */
#include "windows/results/ResultLists.h"

#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QTableView>

#include "base/Failure.h"
#include "base/NumberFormat.h"
#include "text/Catalogue.h"
#include "text/moToolbox.h"
#include "windows/results/CrawlWindowLink.h"
#include "platform/widgets/Fonts.h"

namespace ferrovane {

AddressListDelegate::AddressListDelegate(ResultList kind, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_kind(kind)
{
}

void AddressListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const
{
    const bool selected = option.state & QStyle::State_Selected;
    painter->fillRect(option.rect, results::backgroundColour(m_kind, index.row(), selected));
    QStyleOptionViewItem opt = option;
    // With these states left in, the style could paint its own highlight over the background just
    // filled, and a focus frame around the single cell.
    opt.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    const QColor text = results::textColour(selected);
    // Both roles get the colour, so the text comes out the same whichever of them the style picks.
    opt.palette.setColor(QPalette::Text, text);
    opt.palette.setColor(QPalette::HighlightedText, text);
    QStyledItemDelegate::paint(painter, opt, index);
}

namespace results {

QColor backgroundColour(ResultList list, qint64 row, bool selected)
{
    const bool valid = list == ResultList::Valid;
    // Selection goes before the stripes. Otherwise even rows are tinted and odd ones white: in the
    // bad list row 4 gets 0xEDF3FE and row 5 gets 0xFFFFFF.
    if (selected)
        return valid ? QColor(QRgb(0x2E8AF7)) : QColor(QRgb(0x3D80DF));
    if (row % 2 == 0)
        return valid ? QColor(QRgb(0xF5F5F5)) : QColor(QRgb(0xEDF3FE));
    return QColor(QRgb(0xFFFFFF));
}

QColor textColour(bool selected)
{
    return selected ? QColor(QRgb(0xFFFFFF)) : QColor(QRgb(0x000000));
}

bool paintCellBackground(QPainter& g, const QSize& cell, ResultList list, qint64 row, bool selected)
{
    g.fillRect(QRect(QPoint(0, 0), cell), backgroundColour(list, row, selected));
    return true;
}

bool setCellTextColour(QPainter& g, bool selected)
{
    g.setPen(textColour(selected));
    // False because only the pen was set and the content is still to be drawn, whereas the
    // background function above returns true for finished work.
    return false;
}

bool isRowSelected(const QAbstractItemView* list, qint64 row)
{
    if (!list || !list->model() || !list->selectionModel())
        return false;
    return list->selectionModel()->isRowSelected(int(row), list->rootIndex());
}

void setColumnHeaders(AddressListModel& list)
{
    // The model's constructor sets these same captions; going through setHeaderData also tells the
    // views.
    list.setHeaderData(0, Qt::Horizontal, GenericStrings::kEmailAddress());
    list.setHeaderData(1, Qt::Horizontal, Multilingua::kURL());
}

void setUpResultList(QTableView* view, AddressListModel* model, QAbstractItemDelegate* delegate)
{
    view->setModel(model);
    if (!delegate)
        delegate = new AddressListDelegate(model->kind(), view);
    // setItemDelegate() does not take ownership, so the view is made the parent and deletes the
    // delegate with itself. A delegate passed in must therefore not serve a second view.
    delegate->setParent(view);
    view->setItemDelegate(delegate);
    view->setFont(smallSystemFont());
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setDragEnabled(false);
    view->setDragDropMode(QAbstractItemView::NoDragDrop);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    view->setShowGrid(false);
    view->setWordWrap(false);
    view->setFrameShape(QFrame::StyledPanel);
    view->setAlternatingRowColors(false);
    // Tab moves on to the next control instead of walking through the cells.
    view->setTabKeyNavigation(false);
    view->setCornerButtonEnabled(false);
    view->setSortingEnabled(false);

    QHeaderView* columns = view->horizontalHeader();
    columns->setVisible(true);
    columns->setSectionsMovable(false);
    columns->setSectionsClickable(false);
    columns->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    columns->setSectionResizeMode(QHeaderView::Interactive);
    // The last column takes up the remaining width, as there is no horizontal scroll bar to reach
    // columns beyond the edge.
    columns->setStretchLastSection(true);
    columns->setHighlightSections(false);
    // The header has a column 0 to resize only because the model was set above.
    view->setColumnWidth(0, 250);

    // Every row the same fixed height: adding rows never measures the rows already there.
    QHeaderView* rows = view->verticalHeader();
    rows->setVisible(false);
    // The style's own minimum can be more than the 16 or 18 pixels wanted, so it is lowered before
    // the size is set.
    rows->setMinimumSectionSize(1);
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(model->kind() == ResultList::Valid ? 18 : 16);
}

std::optional<bool> exportEnabledForRows(int page, qint64 rowsOnPage)
{
    // No value means the page has no result list, which differs from false for an empty one: page
    // 1 with 0 rows gives false, page 3 gives nothing.
    if (page < 0 || page > 2)
        return std::nullopt;
    return rowsOnPage > 0;
}

std::optional<bool> exportEnabledOnPage(const QWidget* window, int page)
{
    // Tested before the lookup, because page 3 would ask for list 4 and resultListName() would
    // throw.
    if (page < 0 || page > 2)
        return std::nullopt;
    return exportEnabledForRows(page, crawlwindow::resultRowCount(window, page + 1));
}

bool List_Reset(QWidget* window)
{
    // Asked before anything is touched: on a refusal the lists and labels stay as they are.
    if (!confirmReset(window))
        return false;
    for (qint64 list = 1; list <= 3; ++list) {
        QAbstractItemView* view = crawlwindow::resultList(window, list);
        // clear() also drops rows filed but not shown. AddressListModel does not override
        // removeRows(), whose default removes nothing, so the other branch would leave its rows in
        // place.
        if (auto* model = qobject_cast<AddressListModel*>(view->model()))
            model->clear();
        else
            view->model()->removeRows(0, view->model()->rowCount());
    }
    for (const char* name : {"ST_GoodMails", "ST_BadMails", "ST_Duplicates"}) {
        QLabel* label = window->findChild<QLabel*>(QLatin1String(name));
        showResetCount(notNil(label));
    }
    return true;
}

bool confirmReset(QWidget* window)
{
    // Only the answer 1 counts as consent.
    return moToolbox::Interface_ShowAlert(3, GenericStrings::kWarning(), kAlerts::kAlertReset(), QString(),
                                          kStandardButtons::kOkBtn(), kStandardButtons::kCancelBtn(),
                                          QString(), true, false, window, false)
           == 1;
}

namespace {

void setTextColour(QLabel* label, const QColor& colour)
{
    // Changing a copy of the label's palette keeps its other colours.
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
}

} // namespace

void showCount(QLabel* label, ResultList list, qint64 count)
{
    label->setText(formatNumber(count, QStringLiteral("###,###,###")));
    // Zero is black in every list; a count of 5 is blue for valid addresses and red for the other
    // two lists.
    QColor colour(QRgb(0x000000));
    if (count > 0)
        colour = list == ResultList::Valid ? QColor(QRgb(0x0000FF)) : QColor(QRgb(0xFF0000));
    setTextColour(label, colour);
}

void showResetCount(QLabel* label)
{
    label->setText(QStringLiteral("0"));
    // Dark grey sets a reset label apart from a counted zero, which showCount() writes in black.
    setTextColour(label, QColor(QRgb(0x3F3F3F)));
}

} // namespace results

} // namespace ferrovane
