// What an HTTP client and its transfer on a network thread share: the way back to the client,
// cut when the client goes, and the progress of the request not yet handed over. Progress is
// kept here and announced by at most one waiting notice, so a body that arrives in many pieces
// costs the client's thread one call per turn of its event loop, not one per piece. The
// transfer announces progress a moment after it began to pile up (kProgressDelayMs): a reply
// that ends meanwhile hands its progress over with its end, in one call.
#pragma once

#include <memory>

#include <QByteArray>
#include <QMutex>
#include <QString>
#include <QWaitCondition>

#include "platform/HttpHandOver.h"

namespace ferrovane::platform {

class HttpClient;

// Progress of one request since it was last handed over.
struct HttpProgress {
    quint64 id = 0;
    bool sent = false;
    // Bytes of the reply arrived, headers included: the latest counts.
    bool arrived = false;
    qint64 received = 0;
    qint64 total = -1;
    // Pieces of a streamed body, joined, with the counts as of the last piece.
    bool hasPieces = false;
    QByteArray pieces;
    qint64 piecesReceived = 0;
    qint64 piecesTotal = -1;
};

struct HttpCredentials {
    bool answered = false;
    QString user;
    QString password;
};

class HttpLink {
public:
    explicit HttpLink(HttpClient* client) : m_client(client) {}
    HttpLink(const HttpLink&) = delete;
    HttpLink& operator=(const HttpLink&) = delete;

    // The client is going: nothing more reaches it, and a question waiting for it ends.
    void cut();

    // How long progress may wait for the request's end before it is announced on its own.
    static constexpr int kProgressDelayMs = 3;

    // The network thread's side. A report returns true when it has made progress due that no
    // notice carries yet: the transfer then calls announceProgress after the delay.
    void beginRequest(quint64 id);
    bool reportSent(quint64 id);
    bool reportArrived(quint64 id, qint64 received, qint64 total);
    bool reportPiece(quint64 id, qint64 received, qint64 total, const QByteArray& piece);
    void announceProgress();
    // The end of the request, with the progress not yet announced.
    void deliver(HttpOutcome outcome);
    // Asks the client for credentials and waits for its answer; not answered when the client
    // goes or has moved on to another request meanwhile.
    HttpCredentials askCredentials(quint64 id, const QString& realm);

    // The client's side: the progress not yet handed over, the notice spent.
    HttpProgress takeProgress();

private:
    struct Question {
        bool done = false;
        HttpCredentials answer;
    };
    // Called with m_mutex held.
    bool makeDue();
    void announceLocked();
    void answer(const std::shared_ptr<Question>& question, HttpCredentials credentials);

    QMutex m_mutex;
    QWaitCondition m_answered;
    HttpClient* m_client;
    HttpProgress m_progress;
    // Progress that no notice carries yet; a notice posted and not yet taken.
    bool m_noticeDue = false;
    bool m_noticeWaiting = false;
};

} // namespace ferrovane::platform
