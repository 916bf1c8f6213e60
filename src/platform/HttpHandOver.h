// What a client hands the network thread for one request, and what comes back: progress, a
// server's question for credentials, and the request's end.
#pragma once

#include <memory>
#include <utility>

#include <QByteArray>
#include <QList>
#include <QString>

#include "platform/HttpTypes.h"

namespace ferrovane::platform {

// The HTTP proxy a request goes through; none when host is empty.
struct HttpProxySetting {
    QString host;
    quint16 port = 0;
    QString user;
    QString password;
    bool operator==(const HttpProxySetting&) const = default;
};

// A request with everything the client was told for it, copied whole.
struct HttpRequestOrder {
    quint64 id = 0;
    QString method;
    QString url;
    qint64 timeoutSeconds = 0;
    QList<HttpHeader> headers;
    // Certificate authorities (PEM) trusted besides the system's.
    QByteArray extraCaPem;
    HttpProxySetting proxy;
    qint64 bodyLimit = kBodyLimit;
    bool streamsBody = false;
    bool hasContent = false;
    QByteArray content;
    QByteArray contentType;
};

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

    bool any() const { return sent || arrived || hasPieces; }
    // Adds later progress of the same request; progress of another request replaces this.
    void add(HttpProgress later);
    // What has piled up, handed over: the pieces move out and the flags start again; the
    // request and its counts stay.
    HttpProgress take()
    {
        HttpProgress taken = std::move(*this);
        pieces = {};
        sent = arrived = hasPieces = false;
        return taken;
    }
};

// The server asked for credentials; the request waits for the client's answer.
struct HttpQuestion {
    quint64 id = 0;
    QString realm;
};

struct HttpCredentials {
    bool answered = false;
    QString user;
    QString password;
};

// The end of a request: a reply or a failure.
struct HttpOutcome {
    quint64 id = 0;
    bool isReply = false;
    QString url;
    qint64 status = 0;
    QList<HttpHeader> headers;
    QByteArray reason;
    bool lengthKnown = false;
    QByteArray content;
    HttpError error;
};

inline void HttpProgress::add(HttpProgress later)
{
    if (later.id != id) {
        *this = std::move(later);
        return;
    }
    sent = sent || later.sent;
    if (later.arrived) {
        arrived = true;
        received = later.received;
        total = later.total;
    }
    if (later.hasPieces) {
        hasPieces = true;
        pieces += later.pieces;
        piecesReceived = later.piecesReceived;
        piecesTotal = later.piecesTotal;
    }
}

} // namespace ferrovane::platform
