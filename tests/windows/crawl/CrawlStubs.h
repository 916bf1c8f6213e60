// Stand-ins for the crawl window's members that crawl control and the result lists define: they
// record each call and move the crawl state as the real ones would, so the window's own code can
// be driven. They take the place of the program's inert ones (Dlg_Dumper_Pending.cpp).
#pragma once

#include <QPixmap>
#include <QStringList>

namespace ferrovane::testing {

struct CrawlStubs {
    // "Dump_Start", "Dump_Pause", "Dump_Cancel", "Dump_Finish:<message>", "List_Reset", ...
    QStringList calls;
    QPixmap lastFinishIcon;
    void clear()
    {
        calls.clear();
        lastFinishIcon = QPixmap();
    }
};

CrawlStubs& crawlStubs();

} // namespace ferrovane::testing
