/*
 * Runs the credential store's calls on one background thread while the caller waits for a limited
 * time. Each store call goes through runBounded, which posts a job to the worker and waits on a
 * Call record shared with that job. The job fills in the record and wakes the caller or, when the
 * caller has given up, queues the late answer to the application object's thread. Jobs run one
 * after the other, so a call that hangs also uses up the bound of those queued behind it.
 */
#include "platform/CredentialCalls.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include <QCoreApplication>
#include <QPointer>

#include "base/ThreadHandOver.h"

namespace ferrovane::platform {

namespace {

// One thread runs the store's calls in the order they were made.
class Worker {
public:
    Worker()
    {
        // Never joined: at the program's end a call that waits on the user must not hold it up.
        std::thread([this] { run(); }).detach();
    }
    void post(std::function<void()> job)
    {
        {
            const std::lock_guard lock(m_mutex);
            m_jobs.push_back(std::move(job));
        }
        // Wakes all, because run and waitUntilIdle wait on the same condition; a single wake-up
        // could reach the wrong one.
        m_changed.notify_all();
    }
    bool waitUntilIdle(std::chrono::milliseconds timeout)
    {
        std::unique_lock lock(m_mutex);
        // An empty queue is not enough: the last job has left it while it still runs.
        return m_changed.wait_for(lock, timeout, [this] { return m_jobs.empty() && !m_busy; });
    }

private:
    void run()
    {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(m_mutex);
                m_changed.wait(lock, [this] { return !m_jobs.empty(); });
                job = std::move(m_jobs.front());
                m_jobs.pop_front();
                m_busy = true;
            }
            // Runs without the lock, so that post returns at once even while the store hangs.
            job();
            {
                const std::lock_guard lock(m_mutex);
                m_busy = false;
            }
            m_changed.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::function<void()>> m_jobs;
    bool m_busy = false;
};

Worker& worker()
{
    // Left alive at exit, with its thread.
    static Worker* const w = new Worker;
    return *w;
}

// Shared by the waiting caller and the job; whichever lets go last frees it. The fields below the
// condition are read and written under mutex once the job is posted.
struct Call {
    std::mutex mutex;
    std::condition_variable answered;
    bool done = false;
    bool abandoned = false;
    CredentialStore::Status status = CredentialStore::Status::Failed;
    QString secret;
};

using Operation = std::function<CredentialStore::Status(CredentialStore&, QString&)>;
using Late = std::function<void(CredentialStore::Status, const QString&)>;

CredentialStore::Status runBounded(Operation operation, QString& secret, std::chrono::milliseconds bound,
                                   Late late = {})
{
    auto call = std::make_shared<Call>();
    call->secret = secret;
    // Looked up on the caller's thread. The job keeps the bare pointer, so the store must outlive
    // even an abandoned call.
    CredentialStore* store = &credentialStore();
    worker().post([call, store, operation = std::move(operation), late = std::move(late)] {
        QString value;
        {
            const std::lock_guard lock(call->mutex);
            value = call->secret;
        }
        // Works on a copy with the mutex free; holding it here would keep the caller from
        // returning when its bound runs out.
        const CredentialStore::Status status = operation(*store, value);
        bool abandoned = false;
        {
            const std::lock_guard lock(call->mutex);
            call->done = true;
            call->status = status;
            call->secret = value;
            // Read under the same lock that sets done: either the caller sees done and takes the
            // answer, or it has already set abandoned and late gets it.
            abandoned = call->abandoned;
        }
        call->answered.notify_all();
        if (abandoned && late)
            if (QCoreApplication* app = QCoreApplication::instance())
                QMetaObject::invokeMethod(app, handedOver([late, status, value] { late(status, value); }),
                                          Qt::QueuedConnection);
    });
    std::unique_lock lock(call->mutex);
    if (!call->answered.wait_for(lock, bound, [&] { return call->done; })) {
        call->abandoned = true;
        // secret is left as it was.
        return CredentialStore::Status::NoAnswer;
    }
    secret = call->secret;
    return call->status;
}

} // namespace

CredentialStore::Status CredentialCalls::read(QString& secret,
                                              std::function<void(Status, const QString&)> lateAnswer,
                                              std::chrono::milliseconds bound)
{
    return runBounded([](CredentialStore& store, QString& value) { return store.read(value); }, secret, bound,
                      std::move(lateAnswer));
}

CredentialStore::Status CredentialCalls::write(const QString& secret, std::chrono::milliseconds bound)
{
    QString value = secret;
    return runBounded([](CredentialStore& store, QString& v) { return store.write(v); }, value, bound);
}

CredentialStore::Status CredentialCalls::remove(std::chrono::milliseconds bound)
{
    QString unused;
    return runBounded([](CredentialStore& store, QString&) { return store.remove(); }, unused, bound);
}

bool CredentialCalls::waitUntilIdle(std::chrono::milliseconds timeout)
{
    return worker().waitUntilIdle(timeout);
}

} // namespace ferrovane::platform
