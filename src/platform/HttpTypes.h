// The values the HTTP client hands over: headers, failures and their numbers.
#pragma once

#include <functional>
#include <memory>

#include <QByteArray>
#include <QList>
#include <QString>

namespace ferrovane::platform {

// Header names are compared with case ignored; names of another length, most of them, are told
// apart without reading them.
inline bool sameHeaderName(QByteArrayView a, QByteArrayView b)
{
    return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0;
}

struct HttpHeader {
    QByteArray name;
    QByteArray value;
    bool operator==(const HttpHeader&) const = default;
    bool isNamed(QByteArrayView other) const { return sameHeaderName(name, other); }
};

// The first header of that name (case ignored); empty when none.
inline QByteArray headerValue(const QList<HttpHeader>& headers, QByteArrayView name)
{
    for (const HttpHeader& h : headers)
        if (h.isNamed(name))
            return h.value;
    return {};
}

// What the error event carries: our own error number (see the table in HttpClient.cpp) and a
// description of the failure.
struct HttpError {
    qint64 ErrorNumber = 0;
    QString Message;
};

// What a request waited for ends with: the reply (any status) or the failure.
struct HttpSyncReply {
    bool received = false;
    qint64 status = 0;
    QByteArray content;
    HttpError error;
};

// The numbers the error event uses. Callers classify failures by these alone.
namespace HttpErrorNumber {
constexpr qint64 TimedOut = 22;
constexpr qint64 RemoteClosed = 103;
constexpr qint64 TemporaryFailure = 104;
constexpr qint64 ConnectionRefused = 1;
constexpr qint64 HostNotFound = 3;
constexpr qint64 TlsHandshakeFailed = 6;
constexpr qint64 TooManyRedirects = 10;
constexpr qint64 ProxyFailure = 199;
constexpr qint64 UnsupportedScheme = 301;
constexpr qint64 InvalidAddress = 302;
constexpr qint64 ProtocolFailure = 399;
// Other failures of the transfer: 500 + libcurl's code.
constexpr qint64 TransferBase = 500;
// Failures of the reply itself, found by the client.
constexpr qint64 BodyTooLarge = 901;
constexpr qint64 UndecodableContent = 902;
// Failures of the network layer itself: 1000 + libcurl's code.
constexpr qint64 SessionBase = 1000;
} // namespace HttpErrorNumber

// The largest body a reply may have; a longer one ends the request (not for streamed bodies).
constexpr qint64 kBodyLimit = qint64(64) * 1024 * 1024;

} // namespace ferrovane::platform
