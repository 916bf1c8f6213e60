// Work a caller does on a finished reply on a worker thread (HttpClient::SetReplyPreparer): the
// reply is handed over at once, and the work's result follows when it is done.
#pragma once

#include <functional>
#include <memory>

#include <QMutex>

#include "platform/HttpTypes.h"

namespace ferrovane::platform {

class HttpPreparation {
public:
    using Result = std::shared_ptr<const HttpPrepared>;

    // Runs then with the result once: at once, on this thread, when the work is done already;
    // otherwise on the worker as it finishes.
    void whenDone(std::function<void(const Result&)> then);
    // The worker's side.
    void finish(Result result);

private:
    QMutex m_mutex;
    bool m_done = false;
    Result m_result;
    std::function<void(const Result&)> m_then;
};

} // namespace ferrovane::platform
