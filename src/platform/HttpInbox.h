// Where the network thread leaves what it has for the HTTP clients of one thread: the clients
// whose progress, question or request end waits are queued, and one call on that thread's event
// loop takes them all, however many replies came meanwhile.
#pragma once

#include <deque>
#include <memory>
#include <mutex>
#include <vector>


class QObject;
class QThread;

namespace ferrovane::platform {

class HttpLink;

class HttpInbox : public std::enable_shared_from_this<HttpInbox> {
public:
    // The inbox of a thread with an event loop, made on its first use; it takes nothing more
    // once the thread has finished (or, for the application's thread, once the application
    // object has gone).
    static std::shared_ptr<HttpInbox> forThread(QThread* thread);

    // From any thread: the links have something for their clients; one call on the inbox's
    // thread takes them all.
    void add(std::vector<std::shared_ptr<HttpLink>>& links);
    // On the inbox's thread, as it ends: nothing more is taken.
    void close();

private:
    explicit HttpInbox(QObject* anchor)
        : m_anchor(anchor)
    {
    }
    // On the inbox's thread. Links are taken one at a time, so that an event that runs a local
    // event loop (a dialog) leaves the others to the inbox's next call.
    void drain();

    std::mutex m_mutex;
    std::deque<std::shared_ptr<HttpLink>> m_due;
    bool m_posted = false;
    // Lives on the inbox's thread; the calls are posted to it. Null once closed.
    QObject* m_anchor;
};

} // namespace ferrovane::platform
