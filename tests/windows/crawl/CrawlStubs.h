// Stand-ins for the crawl window's members that the result lists define: they record each call.
// They take the place of the program's inert ones (Dlg_Dumper_Pending.cpp); crawl control is the
// real one.
#pragma once

#include <QStringList>

namespace ferrovane::testing {

struct CrawlStubs {
    // "URLHistory_Load", "URLHistory_Add:<url>", "List_Reset", ...
    QStringList calls;
    void clear() { calls.clear(); }
};

CrawlStubs& crawlStubs();

} // namespace ferrovane::testing
