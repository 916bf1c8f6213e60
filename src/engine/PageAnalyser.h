// A page's road through the crawl: analysed on the pool, its findings applied on the
// application's thread, where the connections live, to its connection if that is still there. The job owns or
// shares, read-only, everything it reads, so nothing of the connection crosses to the pool.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>

#include "analysis/PageAnalysis.h"

namespace ferrovane::engine {

class PageAnalyser {
public:
    // What the connection keeps of the reply until the findings are applied.
    struct ReplyFacts {
        qint64 bytes = 0; // the reply's length as text, for its row
        QString contentType;
        QString lastModified;
        bool fromBuffer = false; // read from the connection's buffer of reply text
    };

    PageAnalyser(analysis::PageJob job, ReplyFacts reply);

    const analysis::PageJob& job() const { return m_job; }
    const ReplyFacts& reply() const { return m_reply; }
    // Empty when the analysis failed: the page is then read again where the failure is logged.
    const std::optional<analysis::PageFindings>& findings() const { return m_found; }

    // Analyses the page on the pool, then calls apply on the application's thread. The page is
    // let go afterwards, on the pool.
    static void start(std::shared_ptr<PageAnalyser> page, std::function<void(const PageAnalyser&)> apply);

private:
    class Road;
    void analyse();

    analysis::PageJob m_job;
    ReplyFacts m_reply;
    std::optional<analysis::PageFindings> m_found;
};

} // namespace ferrovane::engine
