// The threads HTTP clients do their network work on: one per client at a time, so that one
// client's reply never waits behind another's. A thread its client lets go waits for the next
// client; the threads end with the application object.
#pragma once

#include <memory>

class QNetworkAccessManager;
class QThread;

namespace ferrovane::platform {

class NetworkThreads {
public:
    static std::shared_ptr<QThread> acquire();
    // The network manager of the calling network thread, made by its first client and kept for
    // the thread's life: a manager destroyed while Qt still looks a host name up for it brings
    // the program down. Null until made.
    static QNetworkAccessManager*& threadManager();
};

} // namespace ferrovane::platform
