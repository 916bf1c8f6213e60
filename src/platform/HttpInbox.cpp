/*
 * Keeps one inbox per client thread in a process-wide registry and moves links from the network
 * side onto that thread's event loop. add() queues links under the mutex and posts drain() to the
 * anchor, a QObject on the inbox's thread; drain() then dispatches them there. When the thread
 * finishes or the application object goes, the inbox leaves the registry and closes.
 */
#include "platform/HttpInbox.h"

#include <unordered_map>
#include <utility>

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QThread>

#include "base/ThreadHandOver.h"
#include "platform/HttpLink.h"

namespace ferrovane::platform {

namespace {

struct Registry {
    std::mutex mutex;
    std::unordered_map<QThread*, std::shared_ptr<HttpInbox>> inboxes;
};

Registry& registry()
{
    // Never destroyed, so a thread that finishes during program exit still finds a valid registry.
    static Registry* instance = new Registry;
    return *instance;
}

std::shared_ptr<HttpInbox> takeOut(QThread* thread)
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    const auto it = r.inboxes.find(thread);
    if (it == r.inboxes.end())
        return nullptr;
    // Moved out before the erase, so the caller can close the inbox after the registry's lock is
    // released.
    std::shared_ptr<HttpInbox> inbox = std::move(it->second);
    r.inboxes.erase(it);
    return inbox;
}

void closeApplicationInbox();

} // namespace

std::shared_ptr<HttpInbox> HttpInbox::forThread(QThread* thread)
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    std::shared_ptr<HttpInbox>& inbox = r.inboxes[thread];
    if (inbox)
        return inbox;
    auto* anchor = new QObject;
    if (anchor->thread() != thread)
        anchor->moveToThread(thread);
    inbox.reset(new HttpInbox(anchor));
    const QCoreApplication* app = QCoreApplication::instance();
    if (app && thread == app->thread()) {
        qAddPostRoutine(closeApplicationInbox);
    } else {
        // Runs on the finishing thread, where the anchor lives.
        QObject::connect(thread, &QThread::finished, [thread] {
            if (const std::shared_ptr<HttpInbox> gone = takeOut(thread))
                gone->close();
        });
    }
    return inbox;
}

namespace {

void closeApplicationInbox()
{
    if (const QCoreApplication* app = QCoreApplication::instance())
        if (const std::shared_ptr<HttpInbox> gone = takeOut(app->thread()))
            gone->close();
}

} // namespace

void HttpInbox::close()
{
    QObject* anchor = nullptr;
    {
        std::lock_guard lock(m_mutex);
        anchor = std::exchange(m_anchor, nullptr);
        m_due.clear();
    }
    // Outside the lock; a drain still posted to the anchor is discarded with it.
    delete anchor;
}

void HttpInbox::add(std::vector<std::shared_ptr<HttpLink>>& links)
{
    std::lock_guard lock(m_mutex);
    if (!m_anchor)
        return;
    for (std::shared_ptr<HttpLink>& link : links)
        m_due.push_back(std::move(link));
    if (m_posted)
        return;
    m_posted = true;
    QMetaObject::invokeMethod(m_anchor, handedOver([inbox = shared_from_this()] { inbox->drain(); }),
                              Qt::QueuedConnection);
}

void HttpInbox::drain()
{
    {
        std::lock_guard lock(m_mutex);
        // Cleared before the first link is taken, so an add() during a dispatch posts a new call,
        // which a nested event loop can run.
        m_posted = false;
    }
    for (;;) {
        std::shared_ptr<HttpLink> link;
        {
            std::lock_guard lock(m_mutex);
            if (m_due.empty())
                return;
            link = std::move(m_due.front());
            m_due.pop_front();
        }
        // Called without the lock, because the client's code may lead back to add() on this
        // thread.
        link->dispatch();
    }
}

} // namespace ferrovane::platform
