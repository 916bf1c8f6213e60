#include "engine/PageAnalyser.h"

#include <utility>

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>

#include "analysis/cURLExtractor.h"
#include "base/ThreadHandOver.h"

namespace ferrovane::engine {

PageAnalyser::PageAnalyser(analysis::PageJob job, ReplyFacts reply)
    : m_job(std::move(job))
    , m_reply(std::move(reply))
{
}

void PageAnalyser::analyse()
{
    // Each pool thread its own searcher, kept from page to page.
    thread_local const std::shared_ptr<cURLExtractor> extractor = std::make_shared<cURLExtractor>();
    m_job.extractor = extractor;
    try {
        m_found = analysis::analysePage(m_job);
    } catch (...) {
        m_found.reset();
    }
    // The searcher stays with its thread.
    m_job.extractor.reset();
}

void PageAnalyser::start(std::shared_ptr<PageAnalyser> page, std::function<void(const PageAnalyser&)> apply)
{
    QObject* home = QCoreApplication::instance();
    QThreadPool::globalInstance()->start(
        ferrovane::handedOver([page = std::move(page), apply = std::move(apply), home]() mutable {
            page->analyse();
            QMetaObject::invokeMethod(
                home,
                ferrovane::handedOver([page = std::move(page), apply = std::move(apply)]() mutable {
                    apply(*page);
                    release(std::move(page));
                }),
                Qt::QueuedConnection);
        }));
}

void PageAnalyser::release(std::shared_ptr<PageAnalyser> page)
{
    // The findings of a long page are many small texts: freeing them would hold this thread up
    // for tens of milliseconds.
    constexpr std::size_t kLongFindings = 4096;
    if (page && page.use_count() == 1 && page->m_found && page->m_found->steps.size() >= kLongFindings)
        QThreadPool::globalInstance()->start(
            ferrovane::handedOver([page = std::move(page)]() mutable { page.reset(); }));
}

} // namespace ferrovane::engine
