#include "platform/NetworkThreads.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <QCoreApplication>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QThread>

namespace ferrovane::platform {

namespace {

struct Threads {
    QMutex mutex;
    std::vector<QThread*> idle;
    std::vector<QThread*> all;
    bool stopsWithTheApplication = false;
    // The application object has gone: threads still held are deleted by their last holder.
    bool stopped = false;
};

Threads& threads()
{
    static Threads instance;
    return instance;
}

// A client that outlives the application object must not leave a thread working on while the
// program's globals go: the threads end with the application object.
void stopAll()
{
    Threads& t = threads();
    QMutexLocker lock(&t.mutex);
    for (QThread* thread : t.all) {
        thread->quit();
        thread->wait();
    }
    for (QThread* thread : t.idle)
        delete thread;
    t.all.clear();
    t.idle.clear();
    t.stopsWithTheApplication = false;
    t.stopped = true;
}

void giveBack(QThread* thread)
{
    Threads& t = threads();
    QMutexLocker lock(&t.mutex);
    if (std::find(t.all.begin(), t.all.end(), thread) == t.all.end()) {
        // Stopped with the application already.
        thread->wait();
        delete thread;
        return;
    }
    t.idle.push_back(thread);
}

} // namespace

QNetworkAccessManager*& NetworkThreads::threadManager()
{
    thread_local QNetworkAccessManager* manager = nullptr;
    return manager;
}

std::shared_ptr<QThread> NetworkThreads::acquire()
{
    Threads& t = threads();
    QMutexLocker lock(&t.mutex);
    if (!t.stopsWithTheApplication && QCoreApplication::instance()) {
        qAddPostRoutine(stopAll);
        t.stopsWithTheApplication = true;
        t.stopped = false;
    }
    QThread* thread = nullptr;
    if (!t.idle.empty()) {
        thread = t.idle.back();
        t.idle.pop_back();
    } else {
        thread = new QThread;
        thread->setObjectName(QStringLiteral("HTTP client"));
        // The manager goes with its thread, on it.
        QObject::connect(thread, &QThread::finished, [] { delete std::exchange(threadManager(), nullptr); });
        thread->start();
        t.all.push_back(thread);
    }
    return std::shared_ptr<QThread>(thread, giveBack);
}

} // namespace ferrovane::platform
