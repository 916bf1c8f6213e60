#include "CrawlStubs.h"

#include "windows/crawl/Dlg_Dumper.h"

using ferrovane::testing::crawlStubs;

namespace ferrovane::testing {
CrawlStubs& crawlStubs()
{
    static CrawlStubs stubs;
    return stubs;
}
} // namespace ferrovane::testing

namespace {
void record(const char* name)
{
    crawlStubs().calls << QLatin1String(name);
}
} // namespace

void Dlg_Dumper::URLHistory_Load() { record("URLHistory_Load"); }
void Dlg_Dumper::URLHistory_Add(const QString& url) { crawlStubs().calls << QStringLiteral("URLHistory_Add:") + url; }
bool Dlg_Dumper::List_IsValid(const QString&) { return false; }
QString Dlg_Dumper::List_GetFirstURL(const QString&) { return {}; }
void Dlg_Dumper::List_AddAll(const QString&) { record("List_AddAll"); }
void Dlg_Dumper::CB_URL_SelectionChanged() { record("CB_URL_SelectionChanged"); }
void Dlg_Dumper::RB_Valid_ValueChanged() {}
void Dlg_Dumper::RB_Bad_ValueChanged() {}
void Dlg_Dumper::RB_Dup_ValueChanged() {}
void Dlg_Dumper::PagePanel1_PanelChanged() {}
void Dlg_Dumper::List_Reset() { record("List_Reset"); }
void Dlg_Dumper::List_Export() { record("List_Export"); }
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
