// How the work-queue list looks (headers, striped rows, failed rows, the link icon beside each
// URL) and what a double-click on a row does.
#include "windows/crawl/Dlg_Dumper.h"

#include <QItemSelectionModel>
#include <QPainter>
#include <QTreeView>
#include <QUrl>

#include "app/Main.h"
#include "crawl/QueueModel.h"
#include "text/Catalogue.h"
#include "text/moToolbox.h"
#include "windows/crawl/CellPaintDelegate.h"
#include "windows/crawl/QueueListModel.h"

namespace {
const QColor kSelectedBackground(0x2E, 0x8A, 0xF7);
const QColor kEvenBackground(0xF5, 0xF5, 0xF5);
const QColor kOddBackground(0xFF, 0xFF, 0xFF);
const QColor kSelectedText(0xFF, 0xFF, 0xFF);
const QColor kText(0x00, 0x00, 0x00);
const QColor kFailedText(0xC8, 0x34, 0x00);

// A row outside the list's model counts as not selected. The check against rowCount also comes
// before the narrowing to int, so a large qint64 can't wrap round to some other row.
bool isRowSelected(const QTreeView* list, qint64 row)
{
    const QItemSelectionModel* selection = list->selectionModel();
    return selection && row >= 0 && row < list->model()->rowCount() && selection->isRowSelected(int(row));
}

// The selected row of a single-selection list, or -1.
int selectedRow(const QTreeView* list)
{
    // Before a model is set the view has no selection model; the empty list then gives -1, as when
    // nothing is selected.
    const QModelIndexList rows = list->selectionModel() ? list->selectionModel()->selectedRows()
                                                        : QModelIndexList();
    return rows.isEmpty() ? -1 : rows.first().row();
}
} // namespace

namespace {
// Where the URL's text starts, after its icon: the painter and the cut-text tooltip share it.
constexpr int kUrlTextLeft = 20;
} // namespace

void Dlg_Dumper::LB_Queue_Opening()
{
    // Column 1 gets no header here, though its cell holds the address that LB_Queue_DoublePressed
    // opens.
    m_queueList->setColumnAlignment(4, Qt::AlignRight);
    m_queueList->setHeader(0, Multilingua::kStatus());
    m_queueList->setHeader(2, QStringLiteral("URL"));
    m_queueList->setHeader(3, Multilingua::kType());
    m_queueList->setHeader(4, Multilingua::kResults());
    m_queueList->setHeader(5, QString());
    // The URL is drawn after its icon (LB_Queue_PaintCellText).
    if (auto* cells = qobject_cast<ferrovane::crawlwindow::CellPaintDelegate*>(m_LB_Queue->itemDelegate()))
        cells->setTextLeft(2, kUrlTextLeft);
}

bool Dlg_Dumper::LB_Queue_PaintCellBackground(QPainter& g, const QSize& cell, qint64 row, qint64)
{
    // Rows 0, 2, 4 are grey and rows 1, 3, 5 white; a selected row loses its stripe to the
    // selection colour.
    QColor colour = row % 2 == 0 ? kEvenBackground : kOddBackground;
    if (isRowSelected(m_LB_Queue, row))
        colour = kSelectedBackground;
    g.fillRect(QRect(QPoint(0, 0), cell), colour);
    return true;
}

// Only the URL column is drawn here and returns true. For the others the method just leaves the
// pen in the right colour and returns false.
bool Dlg_Dumper::LB_Queue_PaintCellText(QPainter& g, const QSize&, qint64 row, qint64 column, qint64, qint64)
{
    g.setPen(isRowSelected(m_LB_Queue, row) ? kSelectedText : kText);
    // Checked against m_queue itself, since isRowSelected looks only at the list's model; without
    // it the cell reads below could ask for a row the queue doesn't hold.
    const bool exists = row >= 0 && row < m_queue->count();
    if (exists && (column == 3 || column == 4)) {
        // Columns 3 and 4 both test the text of column 4, so they change colour together. If the
        // error word is "Error", "[Error 404]" matches, but "[Errors]" doesn't, because of the
        // trailing space. The failure pen is set after the selection's, so it stays on a selected
        // row too.
        const QString failedMark = u'[' + GenericStrings::kError() + u' ';
        if (m_queue->cell(int(row), 4).startsWith(failedMark))
            g.setPen(kFailedText);
    }
    if (column != 2 || !exists)
        return false;
    const QModelIndex index = m_queue->index(int(row), 2);
    const QString link = index.data(ferrovane::QueueModel::FoundLinkRole).toString();
    const QIcon icon = App().Map_SetIcon(QString(), link, 1, 16, 32);
    // The icon takes x from 0 to 16 and the text starts at 20, which leaves a gap of 4 pixels. A
    // null icon leaves the space empty, so the URLs still line up.
    if (!icon.isNull())
        g.drawPixmap(0, 2, icon.pixmap(16, 16));
    g.drawText(kUrlTextLeft, 14, m_queue->cell(int(row), 2));
    return true;
}

void Dlg_Dumper::LB_Queue_DoublePressed(Qt::KeyboardModifiers modifiers)
{
    const int row = selectedRow(m_LB_Queue);
    if (row < 0)
        return;
    // With Ctrl held the row's cells 14 and 15 are shown instead, and the return keeps the browser
    // from opening.
    if (modifiers & Qt::ControlModifier) {
        const QString text = QStringLiteral("Retries=") + m_queue->cell(row, 14) + u'\n'
                             + QStringLiteral("Status=") + m_queue->cell(row, 15);
        moToolbox::Interface_ShowAlert(-1, QString(), text, QString(), kStandardButtons::kOkBtn(), QString(),
                                       QString(), false, false, this, false);
        return;
    }
    // Only web addresses are opened.
    App().Browser_Open(QUrl(m_queue->cell(row, 1)));
}
