#include "platform/HttpPreparation.h"

#include <utility>

namespace ferrovane::platform {

void HttpPreparation::whenDone(std::function<void(const Result&)> then)
{
    QMutexLocker lock(&m_mutex);
    if (!m_done) {
        m_then = std::move(then);
        return;
    }
    lock.unlock();
    then(m_result);
}

void HttpPreparation::finish(Result result)
{
    QMutexLocker lock(&m_mutex);
    m_result = std::move(result);
    m_done = true;
    std::function<void(const Result&)> then = std::exchange(m_then, nullptr);
    lock.unlock();
    if (then)
        then(m_result);
}

} // namespace ferrovane::platform
