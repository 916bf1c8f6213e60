/*
 * Gives the crawl window's control and result-list members bodies that leave a trace instead of
 * crawling. Traced calls go to one list shared by the whole process, so entries stay from test to
 * test until clear() is called. The Dump members also move the state: a start leads to Running, a
 * pause to Paused, a cancel to Cancelling, and Dump_Finish brings a cancelled crawl back to Idle.
 */
#include "CrawlStubs.h"

#include "windows/crawl/Dlg_Dumper.h"

using ferrovane::CrawlState;
using ferrovane::testing::crawlStubs;

namespace ferrovane::testing {
CrawlStubs& crawlStubs()
{
    // Built on the first call and kept until the process ends, so the reference stays good in
    // between.
    static CrawlStubs stubs;
    return stubs;
}
} // namespace ferrovane::testing

// A start or a resume runs; the pool start clears the paused flag.
void Dlg_Dumper::Dump_Start()
{
    crawlStubs().calls << QStringLiteral("Dump_Start");
    const CrawlState state = crawlState();
    // From Running or Cancelling the call is recorded but the state stays, so a start can't revive
    // a crawl being cancelled.
    if (state == CrawlState::Idle || state == CrawlState::Paused) {
        setCrawlState(CrawlState::Running);
        Status_isPaused = false;
    }
}

void Dlg_Dumper::Dump_Pause()
{
    crawlStubs().calls << QStringLiteral("Dump_Pause");
    setCrawlState(CrawlState::Paused);
}

void Dlg_Dumper::Dump_Cancel()
{
    crawlStubs().calls << QStringLiteral("Dump_Cancel");
    setCrawlState(CrawlState::Cancelling);
}

void Dlg_Dumper::Dump_Finish(const QString& message, const QPixmap& icon)
{
    crawlStubs().calls << QStringLiteral("Dump_Finish:") + message;
    crawlStubs().lastFinishIcon = icon;
    // A finish while Running leaves the state at Running; only Cancelling goes to Idle.
    if (crawlState() == CrawlState::Cancelling)
        setCrawlState(CrawlState::Idle);
}

namespace {
void record(const char* name)
{
    crawlStubs().calls << QLatin1String(name);
}
} // namespace

void Dlg_Dumper::URLHistory_Load() { record("URLHistory_Load"); }
void Dlg_Dumper::CB_URL_SelectionChanged() { record("CB_URL_SelectionChanged"); }
// Handlers with empty bodies add no entry, so a test that compares the whole list doesn't meet
// them.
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
