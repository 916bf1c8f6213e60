#include "platform/NetworkThreads.h"

#include <algorithm>
#include <vector>

#include <QCoreApplication>
#include <QMutex>
#include <QThread>

namespace ferrovane::platform {

namespace {

struct Threads {
    QMutex mutex;
    std::vector<std::weak_ptr<QThread>> running;
    bool stopsWithTheApplication = false;
};

Threads& threads()
{
    static Threads instance;
    return instance;
}

// A client that outlives the application object must not leave a thread working on while the
// program's globals go: the threads end with the application object. Such a client's transfer
// is never deleted then; the program is ending anyway.
void stopAll()
{
    Threads& t = threads();
    QMutexLocker lock(&t.mutex);
    for (std::weak_ptr<QThread>& slot : t.running)
        if (std::shared_ptr<QThread> thread = slot.lock()) {
            thread->quit();
            thread->wait();
        }
    t.stopsWithTheApplication = false;
}

} // namespace

std::shared_ptr<QThread> NetworkThreads::acquire()
{
    Threads& t = threads();
    QMutexLocker lock(&t.mutex);
    if (!t.stopsWithTheApplication && QCoreApplication::instance()) {
        qAddPostRoutine(stopAll);
        t.stopsWithTheApplication = true;
    }
    std::erase_if(t.running, [](const std::weak_ptr<QThread>& slot) { return slot.expired(); });
    auto* thread = new QThread;
    thread->setObjectName(QStringLiteral("HTTP client"));
    thread->start();
    // What was left for the thread to delete goes before it ends.
    std::shared_ptr<QThread> held(thread, [](QThread* ending) {
        ending->quit();
        ending->wait();
        delete ending;
    });
    t.running.push_back(held);
    return held;
}

} // namespace ferrovane::platform
