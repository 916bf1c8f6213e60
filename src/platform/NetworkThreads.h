// The threads HTTP clients do their network work on, shared round the clients. A thread runs
// while a client holds it and ends when the last one lets go.
#pragma once

#include <memory>

class QThread;

namespace ferrovane::platform {

class NetworkThreads {
public:
    static std::shared_ptr<QThread> acquire();
};

} // namespace ferrovane::platform
