/*
 * Gives the result lists their look and decides when their commands are available. setUpResultList
 * attaches the model to a table view and installs an AddressListDelegate, whose paint takes its
 * colours from the two static colour functions according to the list kind, row and selection. The
 * remaining functions keep no state: they work from the page, row count or label they are given.
 */
#include "windows/export/ResultLists.h"

#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QTableView>

#include "base/NumberFormat.h"
#include "text/Catalogue.h"
#include "text/moToolbox.h"
#include "windows/export/Fonts.h"

namespace ferrovane {

AddressListDelegate::AddressListDelegate(ResultList kind, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_kind(kind)
{
}

QColor AddressListDelegate::backgroundColour(ResultList kind, int row, bool selected)
{
    const bool valid = kind == ResultList::Valid;
    // Selection is tested first, so it overrides the striping. Rows count from 0: row 0, the first
    // on view, is tinted, row 1 is white.
    if (selected)
        return valid ? QColor(QRgb(0x2E8AF7)) : QColor(QRgb(0x3D80DF));
    if (row % 2 == 0)
        return valid ? QColor(QRgb(0xF5F5F5)) : QColor(QRgb(0xEDF3FE));
    return QColor(QRgb(0xFFFFFF));
}

QColor AddressListDelegate::textColour(bool selected)
{
    return selected ? QColor(QRgb(0xFFFFFF)) : QColor(QRgb(0x000000));
}

void AddressListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const bool selected = option.state & QStyle::State_Selected;
    painter->fillRect(option.rect, backgroundColour(m_kind, index.row(), selected));
    QStyleOptionViewItem opt = option;
    // The background is already filled, so the base class must not draw the style's selection over
    // it or add a focus frame. The flags are cleared in a copy because option is const.
    opt.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    const QColor text = textColour(selected);
    // Both roles get the same colour, so the text comes out alike whichever of the two the style
    // picks.
    opt.palette.setColor(QPalette::Text, text);
    opt.palette.setColor(QPalette::HighlightedText, text);
    QStyledItemDelegate::paint(painter, opt, index);
}

namespace results {

void setUpResultList(QTableView* view, AddressListModel* model)
{
    view->setModel(model);
    // A view does not take ownership of its delegate; the view as parent deletes it. The model is
    // not owned by the view either.
    view->setItemDelegate(new AddressListDelegate(model->kind(), view));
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

    QHeaderView* columns = view->horizontalHeader();
    columns->setVisible(true);
    columns->setSectionsMovable(false);
    columns->setSectionResizeMode(QHeaderView::Interactive);
    columns->setStretchLastSection(true);
    columns->setHighlightSections(false);
    // Needs the model set above: without columns the header has no section to resize. The last
    // section stretches over the remaining width.
    view->setColumnWidth(0, 250);

    QHeaderView* rows = view->verticalHeader();
    rows->setVisible(false);
    // The style's own minimum could be larger than the 16 or 18 pixels set below and would then
    // make the rows taller.
    rows->setMinimumSectionSize(1);
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(model->kind() == ResultList::Valid ? 18 : 16);
}

std::optional<bool> exportEnabledOnPage(int page, qint64 rowsOnPage)
{
    if (page < 0 || page > 2)
        return std::nullopt;
    return rowsOnPage > 0;
}

bool exportEnabledOnSelectionChange(ResultList list, int shownPage, qint64 listRows)
{
    // With 5 rows in a list on page 1, the result is true while page 1 is shown and false while
    // page 0 is.
    return shownPage == pageOf(list) && listRows > 0;
}

bool confirmReset(QWidget* window)
{
    return moToolbox::Interface_ShowAlert(3, GenericStrings::kWarning(), kAlerts::kAlertReset(), QString(),
                                          kStandardButtons::kOkBtn(), kStandardButtons::kCancelBtn(), QString(), true,
                                          false, window, false)
           == 1;
}

namespace {

void setTextColour(QLabel* label, const QColor& colour)
{
    // The palette is changed in a copy and set back, which keeps the label's other colours;
    // WindowText is the role a label draws its text with.
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
}

} // namespace

void showCount(QLabel* label, ResultList list, qint64 count)
{
    label->setText(formatNumber(count, QStringLiteral("###,###,###")));
    // Black stays for a count of 0 in each list; from 1 on the list decides between blue and red.
    QColor colour(QRgb(0x000000));
    if (count > 0)
        colour = list == ResultList::Valid ? QColor(QRgb(0x0000FF)) : QColor(QRgb(0xFF0000));
    setTextColour(label, colour);
}

void showResetCount(QLabel* label)
{
    label->setText(QStringLiteral("0"));
    setTextColour(label, QColor(QRgb(0x3F3F3F)));
}

} // namespace results

} // namespace ferrovane
