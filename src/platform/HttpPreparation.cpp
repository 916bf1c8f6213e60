/*
 * Joins a worker's result with the callback waiting for it, whichever of the two comes first.
 */
#include "platform/HttpPreparation.h"

#include <utility>

namespace ferrovane::platform {

void HttpPreparation::whenDone(std::function<void(Result)> then)
{
    QMutexLocker lock(&m_mutex);
    if (!m_done) {
        m_then = std::move(then);
        return;
    }
    Result result = std::move(m_result);
    lock.unlock();
    then(std::move(result));
}

void HttpPreparation::finish(Result result)
{
    QMutexLocker lock(&m_mutex);
    m_done = true;
    std::function<void(Result)> then = std::exchange(m_then, nullptr);
    if (!then) {
        m_result = std::move(result);
        return;
    }
    // Unlocked first, so that then may call back into this object without deadlocking on m_mutex.
    lock.unlock();
    then(std::move(result));
}

} // namespace ferrovane::platform
