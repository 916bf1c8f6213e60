#include "platform/HttpLink.h"

#include <utility>

#include <QMetaObject>

#include "platform/HttpClient.h"

namespace ferrovane::platform {

void HttpLink::cut()
{
    QMutexLocker lock(&m_mutex);
    m_client = nullptr;
    m_answered.wakeAll();
}

void HttpLink::beginRequest(quint64 id)
{
    QMutexLocker lock(&m_mutex);
    m_progress = HttpProgress{};
    m_progress.id = id;
    m_noticeDue = false;
}

bool HttpLink::makeDue()
{
    if (m_noticeDue || m_noticeWaiting)
        return false;
    m_noticeDue = true;
    return true;
}

void HttpLink::announceLocked()
{
    if (!m_noticeDue || m_noticeWaiting || !m_client)
        return;
    m_noticeDue = false;
    m_noticeWaiting = true;
    QMetaObject::invokeMethod(m_client, [client = m_client] { client->takeProgressNotice(); }, Qt::QueuedConnection);
}

void HttpLink::announceProgress()
{
    QMutexLocker lock(&m_mutex);
    announceLocked();
}

bool HttpLink::reportSent(quint64 id)
{
    QMutexLocker lock(&m_mutex);
    if (m_progress.id != id)
        return false;
    m_progress.sent = true;
    return makeDue();
}

bool HttpLink::reportArrived(quint64 id, qint64 received, qint64 total)
{
    QMutexLocker lock(&m_mutex);
    if (m_progress.id != id)
        return false;
    m_progress.arrived = true;
    m_progress.received = received;
    m_progress.total = total;
    return makeDue();
}

bool HttpLink::reportPiece(quint64 id, qint64 received, qint64 total, const QByteArray& piece)
{
    QMutexLocker lock(&m_mutex);
    if (m_progress.id != id)
        return false;
    m_progress.hasPieces = true;
    m_progress.pieces += piece;
    m_progress.piecesReceived = received;
    m_progress.piecesTotal = total;
    return makeDue();
}

// The client takes the progress first when it takes the outcome.
void HttpLink::deliver(HttpOutcome outcome)
{
    QMutexLocker lock(&m_mutex);
    m_noticeDue = false;
    if (!m_client)
        return;
    QMetaObject::invokeMethod(
        m_client, [client = m_client, outcome = std::move(outcome)]() mutable { client->takeOutcome(std::move(outcome)); },
        Qt::QueuedConnection);
}

HttpCredentials HttpLink::askCredentials(quint64 id, const QString& realm)
{
    auto question = std::make_shared<Question>();
    QMutexLocker lock(&m_mutex);
    if (!m_client)
        return {};
    // The progress so far comes before the question.
    announceLocked();
    QMetaObject::invokeMethod(
        m_client,
        [client = m_client, link = this, question, id, realm] { link->answer(question, client->credentialsFor(id, realm)); },
        Qt::QueuedConnection);
    while (!question->done && m_client)
        m_answered.wait(&m_mutex);
    return question->done ? question->answer : HttpCredentials{};
}

void HttpLink::answer(const std::shared_ptr<Question>& question, HttpCredentials credentials)
{
    QMutexLocker lock(&m_mutex);
    question->answer = std::move(credentials);
    question->done = true;
    m_answered.wakeAll();
}

HttpProgress HttpLink::takeProgress()
{
    QMutexLocker lock(&m_mutex);
    m_noticeDue = false;
    m_noticeWaiting = false;
    HttpProgress taken = m_progress;
    taken.pieces = std::exchange(m_progress.pieces, {});
    m_progress.sent = false;
    m_progress.arrived = false;
    m_progress.hasPieces = false;
    return taken;
}

} // namespace ferrovane::platform
