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

    // Hands the result to then, once: at once, on this thread, when the work is done already;
    // otherwise on the worker as it finishes. The result is not kept here, so that whoever
    // takes it decides on which thread it goes.
    void whenDone(std::function<void(Result)> then);
    // The worker's side.
    void finish(Result result);

private:
    QMutex m_mutex;
    bool m_done = false;
    Result m_result;
    std::function<void(Result)> m_then;
};

} // namespace ferrovane::platform
