// The credential store called from a thread of its own: a store that asks the user to unlock it,
// or hangs, holds the program up for at most a bound (a second) per call, and a window's close
// never waits longer. A call not answered by then goes on by itself; its answer is dropped, but
// a read's answer is handed on when it comes.
#pragma once

#include <chrono>
#include <functional>

#include <QString>

#include "platform/CredentialStore.h"

namespace ferrovane::platform {

class CredentialCalls {
public:
    using Status = CredentialStore::Status;
    static constexpr std::chrono::milliseconds kBound{1000};

    // The store's read; NoAnswer when it has not answered within bound. Then lateAnswer, when
    // given, runs on the GUI thread once the store has answered.
    static Status read(QString& secret, std::function<void(Status, const QString&)> lateAnswer = {},
                       std::chrono::milliseconds bound = kBound);
    static Status write(const QString& secret, std::chrono::milliseconds bound = kBound);
    static Status remove(std::chrono::milliseconds bound = kBound);

    // Waits until every call handed to the store has ended, at most timeout; true when they have.
    static bool waitUntilIdle(std::chrono::milliseconds timeout);
};

} // namespace ferrovane::platform
