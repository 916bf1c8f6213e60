/*
 * Holds what the network has for a client until the client takes it, dropping whatever belongs to
 * another request. The network side calls hand(), queues the link in the inbox it returns, then
 * calls ended(). On the client's thread dispatch() leads the client to collect the rest.
 */
#include "platform/HttpLink.h"

#include <chrono>
#include <utility>

#include "platform/HttpClient.h"
#include "platform/HttpInbox.h"

namespace ferrovane::platform {

void HttpLink::cut()
{
    std::lock_guard lock(m_mutex);
    m_client = nullptr;
    m_inbox.reset();
    m_outcome.reset();
    m_question.reset();
    m_progress = {};
}

void HttpLink::expect(quint64 id)
{
    std::lock_guard lock(m_mutex);
    m_expected = id;
    m_outcome.reset();
    m_question.reset();
    m_progress = {};
    // With the id set, the first progress is merged by add() instead of replacing the whole
    // record.
    m_progress.id = id;
}

void HttpLink::setInbox(std::shared_ptr<HttpInbox> inbox)
{
    std::lock_guard lock(m_mutex);
    m_inbox = std::move(inbox);
}

std::shared_ptr<HttpInbox> HttpLink::hand(HttpProgress progress, std::optional<HttpOutcome> outcome,
                                          std::optional<HttpQuestion> question)
{
    std::lock_guard lock(m_mutex);
    // An end's id outranks a question's, and both outrank the progress's: an end for 8 with
    // progress for 7 keeps only the end.
    const quint64 id = outcome ? outcome->id : question ? question->id : progress.id;
    if (!m_client || !m_inbox || id == 0 || id != m_expected)
        return nullptr;
    if (progress.id == id)
        m_progress.add(std::move(progress));
    if (outcome)
        m_outcome = std::move(outcome);
    if (question)
        m_question = std::move(question);
    if (m_queued)
        return nullptr;
    m_queued = true;
    return m_inbox;
}

HttpLink::Taken HttpLink::take()
{
    std::lock_guard lock(m_mutex);
    m_queued = false;
    m_endQueued = false;
    Taken taken;
    taken.progress = m_progress.take();
    // Exchanged, not just moved: a moved-from optional still counts as holding a value, which
    // would mislead ended().
    taken.outcome = std::exchange(m_outcome, std::nullopt);
    taken.question = std::exchange(m_question, std::nullopt);
    return taken;
}

void HttpLink::dispatch()
{
    // Only the client's thread sets or clears the client.
    if (HttpClient* client = m_client)
        client->takeHandOver();
}

void HttpLink::ended()
{
    std::lock_guard lock(m_mutex);
    // The client may already have taken the end between the queueing and this call.
    if (!m_outcome && !m_question)
        return;
    m_endQueued = true;
    m_ended.notify_all();
}

bool HttpLink::waitForEnd(int timeoutMs)
{
    std::unique_lock lock(m_mutex);
    return m_ended.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return m_endQueued; });
}

} // namespace ferrovane::platform
