// Members of the crawl window that other parts of the program define: the result lists with the
// URL history and the URL-list crawl. Until those land, the program links these, which do
// nothing; each group goes when its real definitions arrive.
#include "windows/crawl/Dlg_Dumper.h"

// Results, export, the URL history and the URL-list crawl.
void Dlg_Dumper::URLHistory_Load() {}
void Dlg_Dumper::URLHistory_Add(const QString&) {}
bool Dlg_Dumper::List_IsValid(const QString&) { return false; }
QString Dlg_Dumper::List_GetFirstURL(const QString&) { return {}; }
void Dlg_Dumper::List_AddAll(const QString&) {}
void Dlg_Dumper::CB_URL_SelectionChanged() {}
void Dlg_Dumper::RB_Valid_ValueChanged() {}
void Dlg_Dumper::RB_Bad_ValueChanged() {}
void Dlg_Dumper::RB_Dup_ValueChanged() {}
void Dlg_Dumper::PagePanel1_PanelChanged() {}
void Dlg_Dumper::List_Reset() {}
void Dlg_Dumper::List_Export() {}
void Dlg_Dumper::LB_AddrList_Opening() {}
void Dlg_Dumper::LB_AddrList_Bad_Opening() {}
void Dlg_Dumper::LB_AddrList_Dup_Opening() {}
void Dlg_Dumper::LB_AddrList_SelectionChanged() {}
void Dlg_Dumper::LB_AddrList_Bad_SelectionChanged() {}
void Dlg_Dumper::LB_AddrList_Dup_SelectionChanged() {}
bool Dlg_Dumper::LB_AddrList_PaintCellBackground(QPainter&, const QSize&, qint64, qint64) { return false; }
bool Dlg_Dumper::LB_AddrList_Bad_PaintCellBackground(QPainter&, const QSize&, qint64, qint64) { return false; }
bool Dlg_Dumper::LB_AddrList_Dup_PaintCellBackground(QPainter&, const QSize&, qint64, qint64) { return false; }
bool Dlg_Dumper::LB_AddrList_PaintCellText(QPainter&, const QSize&, qint64, qint64, qint64, qint64) { return false; }
bool Dlg_Dumper::LB_AddrList_Bad_PaintCellText(QPainter&, const QSize&, qint64, qint64, qint64, qint64)
{
    return false;
}
bool Dlg_Dumper::LB_AddrList_Dup_PaintCellText(QPainter&, const QSize&, qint64, qint64, qint64, qint64)
{
    return false;
}
