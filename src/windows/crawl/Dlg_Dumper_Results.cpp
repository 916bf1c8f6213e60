// The result lists and their page panel, Reset and Export and the URL history of the start box:
// the window's side of them, over the result-list, start-box and export modules.
#include "windows/crawl/Dlg_Dumper.h"

#include <algorithm>

#include <QAction>
#include <QComboBox>
#include <QStackedWidget>
#include <QTableView>

#include "app/Main.h"
#include "base/Failure.h"
#include "windows/crawl/Toolbar_Main.h"
#include "windows/export/ListExport.h"
#include "windows/results/AddressListModel.h"
#include "windows/results/ResultLists.h"
#include "windows/starturl/StartBox.h"

using ferrovane::ResultList;
namespace results = ferrovane::results;

// URL history and start box.

void Dlg_Dumper::URLHistory_Load()
{
    ferrovane::startbox::URLHistory_Load(CB_URL());
}

void Dlg_Dumper::URLHistory_Add(const QString& url)
{
    ferrovane::startbox::URLHistory_Add(CB_URL(), url, url);
}

void Dlg_Dumper::CB_URL_SelectionChanged()
{
    ferrovane::startbox::CB_URL_SelectionChanged(CB_URL());
}

// Reset and Export.

void Dlg_Dumper::List_Reset()
{
    if (!results::List_Reset(this))
        return;
    dropListRows();
    m_session->resetAddresses();
}

bool Dlg_Dumper::List_Export()
{
    // Every address filed so far is exported, also those waiting for the next frame.
    m_session->flushFiledAddresses();
    flushListRows();
    // Counted before the export: its dialogs turn the event loop, and rows shown meanwhile may
    // not be in the file.
    const int shown[2] = {m_addressModels[0]->rowCount(), m_addressModels[1]->rowCount()};
    App().ParentWindow = this;
    const qint64 written = ferrovane::exporting::exportResultList(this);
    if (written == 0)
        return false;
    const int page = results::pageOf(ResultList(written));
    if (page < 2)
        m_exportedRows[page] = shown[page];
    return true;
}

qint64 Dlg_Dumper::unexportedAddresses() const
{
    qint64 count = 0;
    for (int page = 0; page < 2; ++page)
        count += std::max<qint64>(0, m_addressModels[page]->filedCount() - m_exportedRows[page]);
    return count;
}

// Page switching and the Export button.

void Dlg_Dumper::RB_Valid_ValueChanged()
{
    m_PagePanel1->setCurrentIndex(results::pageOf(ResultList::Valid));
}

void Dlg_Dumper::RB_Bad_ValueChanged()
{
    m_PagePanel1->setCurrentIndex(results::pageOf(ResultList::Bad));
}

void Dlg_Dumper::RB_Dup_ValueChanged()
{
    m_PagePanel1->setCurrentIndex(results::pageOf(ResultList::Duplicate));
}

void Dlg_Dumper::PagePanel1_PanelChanged()
{
    applySelections();
    Interface_EnableExportButton();
}

// Export is there whenever the list on view has rows: run on a page change, on every filing,
// selection change or removal in any list, and when a crawl ends.
void Dlg_Dumper::Interface_EnableExportButton()
{
    if (const std::optional<bool> on = results::exportEnabledOnPage(this, m_PagePanel1->currentIndex()))
        m_ToolbarMain->ExportButton->setEnabled(*on);
}

void Dlg_Dumper::LB_AddrList_SelectionChanged()
{
    Interface_EnableExportButton();
}

void Dlg_Dumper::LB_AddrList_Bad_SelectionChanged()
{
    Interface_EnableExportButton();
}

void Dlg_Dumper::LB_AddrList_Dup_SelectionChanged()
{
    Interface_EnableExportButton();
}

// The lists' headers and cells.

void Dlg_Dumper::LB_AddrList_Opening()
{
    results::setColumnHeaders(*m_addressModels[results::pageOf(ResultList::Valid)]);
}

void Dlg_Dumper::LB_AddrList_Bad_Opening()
{
    results::setColumnHeaders(*m_addressModels[results::pageOf(ResultList::Bad)]);
}

void Dlg_Dumper::LB_AddrList_Dup_Opening()
{
    results::setColumnHeaders(*m_addressModels[results::pageOf(ResultList::Duplicate)]);
}

bool Dlg_Dumper::LB_AddrList_PaintCellBackground(QPainter& g, const QSize& cell, qint64 row, qint64)
{
    return results::paintCellBackground(g, cell, ResultList::Valid, row,
                                        results::isRowSelected(m_LB_AddrList, row));
}

bool Dlg_Dumper::LB_AddrList_Bad_PaintCellBackground(QPainter& g, const QSize& cell, qint64 row, qint64)
{
    return results::paintCellBackground(g, cell, ResultList::Bad, row,
                                        results::isRowSelected(m_LB_AddrList_Bad, row));
}

bool Dlg_Dumper::LB_AddrList_Dup_PaintCellBackground(QPainter& g, const QSize& cell, qint64 row, qint64)
{
    return results::paintCellBackground(g, cell, ResultList::Duplicate, row,
                                        results::isRowSelected(m_LB_AddrList_Dup, row));
}

bool Dlg_Dumper::LB_AddrList_PaintCellText(QPainter& g, const QSize&, qint64 row, qint64, qint64, qint64)
{
    return results::setCellTextColour(g, results::isRowSelected(m_LB_AddrList, row));
}

bool Dlg_Dumper::LB_AddrList_Bad_PaintCellText(QPainter& g, const QSize&, qint64 row, qint64, qint64, qint64)
{
    return results::setCellTextColour(g, results::isRowSelected(m_LB_AddrList_Bad, row));
}

bool Dlg_Dumper::LB_AddrList_Dup_PaintCellText(QPainter& g, const QSize&, qint64 row, qint64, qint64, qint64)
{
    return results::setCellTextColour(g, results::isRowSelected(m_LB_AddrList_Dup, row));
}
