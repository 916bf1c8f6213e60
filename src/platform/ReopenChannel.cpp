#include "platform/ReopenChannel.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

namespace ferrovane::platform {

namespace {
const QByteArray kReopen = "aevt rapp";
// "GURL GURL", then each address percent-encoded after a blank, then a line end.
const QByteArray kOpen = "GURL GURL";
}

ReopenChannel::ReopenChannel(QString name, QObject* parent)
    : QObject(parent)
    , m_name(std::move(name))
{
}

ReopenChannel::~ReopenChannel() = default;

QString ReopenChannel::socketPath() const
{
    QString dir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (dir.isEmpty() || !QDir(dir).exists())
        dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return QDir(dir).filePath(m_name);
}

bool ReopenChannel::askRunningInstance(int timeoutMs) const
{
    return send(kReopen, timeoutMs);
}

bool ReopenChannel::askToOpen(const QStringList& addresses, int timeoutMs) const
{
    QByteArray request = kOpen;
    for (const QString& address : addresses)
        request += ' ' + address.toUtf8().toPercentEncoding();
    return send(request + '\n', timeoutMs);
}

bool ReopenChannel::send(const QByteArray& request, int timeoutMs) const
{
    QLocalSocket socket;
    socket.connectToServer(socketPath());
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(request);
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    // The server closes the connection once it has read the request.
    socket.waitForDisconnected(timeoutMs);
    return true;
}

bool ReopenChannel::listen(std::function<void(const QString&, const QString&)> onRequest)
{
    m_onRequest = std::move(onRequest);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    const QString path = socketPath();
    if (!m_server->listen(path)) {
        // A socket file left by a run that ended without closing it: nobody answers there.
        QLocalSocket probe;
        probe.connectToServer(path);
        if (probe.waitForConnected(200))
            return false;
        QLocalServer::removeServer(path);
        if (!m_server->listen(path))
            return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            // The request may be buffered already, or come with the end of the connection.
            const auto take = [this, socket] {
                if (socket->property("taken").toBool() || socket->bytesAvailable() < kReopen.size())
                    return;
                // An open request is whole at its line end.
                const QByteArray head = socket->peek(kOpen.size());
                if (head == kOpen && !socket->peek(socket->bytesAvailable()).contains('\n')
                    && socket->state() == QLocalSocket::ConnectedState)
                    return;
                socket->setProperty("taken", true);
                const QByteArray request = socket->readAll().trimmed();
                socket->disconnectFromServer();
                // Only the exact reopen request and well-formed open requests are acted on.
                if (request == kReopen && m_onRequest) {
                    m_onRequest(QStringLiteral("aevt"), QStringLiteral("rapp"));
                } else if (request.startsWith(kOpen + ' ') && m_onOpen) {
                    QStringList addresses;
                    for (const QByteArray& item : request.mid(kOpen.size() + 1).split(' '))
                        if (!item.isEmpty())
                            addresses << QString::fromUtf8(QByteArray::fromPercentEncoding(item));
                    m_onOpen(addresses);
                }
            };
            connect(socket, &QLocalSocket::readyRead, this, take);
            connect(socket, &QLocalSocket::disconnected, this, [socket, take] {
                take();
                socket->deleteLater();
            });
            take();
        }
    });
    return true;
}

} // namespace ferrovane::platform
