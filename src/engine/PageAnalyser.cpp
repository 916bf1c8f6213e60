#include "engine/PageAnalyser.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <iterator>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>

#include "analysis/cURLExtractor.h"
#include "base/ThreadHandOver.h"

namespace ferrovane::engine {

// The pages between the connections and the pool. Running workers take the waiting pages in turn,
// so a page that a running worker will reach soon wakes no thread, and a worker with no page left
// stays parked for a moment, to be woken without the pool's queue; the analysed pages go back in
// one queued call while the application's thread has not taken the last ones yet.
class PageAnalyser::Road {
public:
    struct Handed {
        std::shared_ptr<PageAnalyser> page;
        std::function<void(const PageAnalyser&)> apply;
    };

    // Never destroyed: pool threads may still hand pages back while the program exits.
    static Road& instance()
    {
        static Road* const road = new Road;
        return *road;
    }

    void hand(Handed page)
    {
        Wake wake = Wake::None;
        {
            const std::lock_guard lock(m_mutex);
            m_waiting.push_back(std::move(page));
            // Every busy worker takes the next two waiting pages in turn: waking a thread costs
            // the application's thread more than an analysis waits. A worker more is woken only
            // when pages would wait for more than that.
            if (qsizetype(m_waiting.size()) > 2 * qsizetype(m_workers - m_parked))
                wake = wakeLocked();
        }
        rouse(wake);
    }

private:
    // On the application's thread, the pages just applied. Their jobs, bodies and findings are
    // many small blocks, freed on the pool, after the worker's next page: by a worker woken for
    // a page anyway, or by one woken for them once they are many or one holds a long page.
    void release(std::vector<std::shared_ptr<PageAnalyser>>& pages, bool holdsLong)
    {
        constexpr std::size_t kManySpent = 64;
        Wake wake = Wake::None;
        {
            const std::lock_guard lock(m_mutex);
            if (m_spent.empty())
                m_spent.swap(pages);
            else
                std::move(pages.begin(), pages.end(), std::back_inserter(m_spent));
            if (m_workers == m_parked && (holdsLong || m_spent.size() >= kManySpent))
                wake = wakeLocked();
        }
        pages.clear();
        rouse(wake);
    }

    enum class Wake { None, Parked, New };

    // With the lock held: a parked worker is woken before a thread more is started.
    Wake wakeLocked()
    {
        if (m_parked > 0) {
            --m_parked;
            ++m_wakeCalls;
            return Wake::Parked;
        }
        if (m_workers >= maxWorkers())
            return Wake::None;
        ++m_workers;
        return Wake::New;
    }

    void rouse(Wake wake)
    {
        if (wake == Wake::Parked)
            m_wakeUp.notify_one();
        else if (wake == Wake::New)
            QThreadPool::globalInstance()->start(ferrovane::handedOver([this] { work(); }));
    }

    int maxWorkers() const { return std::max(1, QThreadPool::globalInstance()->maxThreadCount()); }

    void work()
    {
        for (;;) {
            std::vector<std::shared_ptr<PageAnalyser>> spent;
            std::optional<Handed> next;
            {
                std::unique_lock lock(m_mutex);
                spent.swap(m_spent);
                if (!m_waiting.empty()) {
                    next.emplace(std::move(m_waiting.front()));
                    m_waiting.pop_front();
                } else if (spent.empty()) {
                    // A crawl's next page comes soon: a parked worker is woken by the condition
                    // alone, which costs the waking thread less than the pool's queue does.
                    // Idle for longer, it gives its thread back to the pool.
                    ++m_parked;
                    if (m_wakeUp.wait_for(lock, kParked, [this] { return m_wakeCalls > 0; })) {
                        --m_wakeCalls;
                        continue;
                    }
                    --m_parked;
                    --m_workers;
                    return;
                }
            }
            // The next page first: freeing the spent ones does not delay its findings.
            if (next) {
                next->page->analyse();
                finished(std::move(*next));
            }
            spent.clear();
        }
    }

    void finished(Handed page)
    {
        bool post = false;
        {
            const std::lock_guard lock(m_mutex);
            m_done.push_back(std::move(page));
            if (!m_applyPosted) {
                m_applyPosted = true;
                post = true;
            }
        }
        if (!post)
            return;
        if (QObject* home = QCoreApplication::instance()) {
            QMetaObject::invokeMethod(home, ferrovane::handedOver([this] { applyDone(); }),
                                      Qt::QueuedConnection);
        } else {
            const std::lock_guard lock(m_mutex);
            m_applyPosted = false;
        }
    }

    // On the application's thread: the pages analysed meanwhile, in the order they were done.
    void applyDone()
    {
        constexpr std::size_t kLongFindings = 4096;
        constexpr qsizetype kLongBody = qsizetype(1) << 20;
        std::vector<std::shared_ptr<PageAnalyser>> applied;
        bool holdsLong = false;
        for (;;) {
            Handed page;
            {
                const std::lock_guard lock(m_mutex);
                if (m_done.empty()) {
                    m_applyPosted = false;
                    break;
                }
                page = std::move(m_done.front());
                m_done.pop_front();
            }
            page.apply(*page.page);
            page.apply = nullptr;
            // A long page is not kept waiting for others: its findings or its body are large.
            if ((page.page->findings() && page.page->findings()->steps.size() >= kLongFindings)
                || page.page->job().body.size() >= kLongBody)
                holdsLong = true;
            applied.push_back(std::move(page.page));
        }
        if (!applied.empty())
            release(applied, holdsLong);
    }

    std::mutex m_mutex;
    std::deque<Handed> m_waiting;
    std::deque<Handed> m_done;
    std::vector<std::shared_ptr<PageAnalyser>> m_spent;
    // Far longer than a crawl waits between pages, short enough not to hold the pool up.
    static constexpr std::chrono::milliseconds kParked{20};
    std::condition_variable m_wakeUp;
    int m_workers = 0; // running or parked
    int m_parked = 0;  // waiting for m_wakeUp, not yet called
    int m_wakeCalls = 0;
    bool m_applyPosted = false;
};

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
    Road::instance().hand({std::move(page), std::move(apply)});
}

} // namespace ferrovane::engine
