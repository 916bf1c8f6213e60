// The threads HTTP clients do their network work on: one per client, so that one client's
// reply never waits behind another's. A thread runs while its client holds it.
#pragma once

#include <memory>

class QThread;

namespace ferrovane::platform {

class NetworkThreads {
public:
    static std::shared_ptr<QThread> acquire();
};

} // namespace ferrovane::platform
