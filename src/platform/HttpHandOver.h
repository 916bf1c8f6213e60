// What a client hands its transfer on the network thread for one request, and what comes back
// at the request's end.
#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkProxy>
#include <QSslCertificate>
#include <QString>

#include "platform/HttpTypes.h"

namespace ferrovane::platform {

// A request with everything the client was told for it, copied whole.
struct HttpRequestOrder {
    quint64 id = 0;
    QString method;
    QString url;
    qint64 timeoutSeconds = 0;
    QList<HttpHeader> headers;
    QList<QSslCertificate> extraCa;
    QNetworkProxy proxy{QNetworkProxy::NoProxy};
    qint64 bodyLimit = kBodyLimit;
    bool streamsBody = false;
    bool hasContent = false;
    QByteArray content;
    QByteArray contentType;
    // Waited for by SendSync: the body as it came, any status, no progress.
    bool sync = false;
    HttpReplyPreparer prepare;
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
    // What the request's preparer made of the reply; null without one.
    std::shared_ptr<const HttpPrepared> prepared;
};

} // namespace ferrovane::platform
