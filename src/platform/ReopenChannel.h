// The per-user channel through which a second launch asks the running program to reopen.
#pragma once

#include <functional>

#include <QObject>
#include <QString>
#include <QStringList>

class QLocalServer;

namespace ferrovane::platform {

class ReopenChannel : public QObject {
    Q_OBJECT
public:
    // name: the socket's file name in the user's runtime folder.
    explicit ReopenChannel(QString name = QStringLiteral("ferrovane-reopen"), QObject* parent = nullptr);
    ~ReopenChannel() override;

    // Asks a running program to reopen; true when one took the request.
    bool askRunningInstance(int timeoutMs = 1000) const;
    // Asks a running program to open the addresses (start texts, in order); true when one took
    // the request.
    bool askToOpen(const QStringList& addresses, int timeoutMs = 1000) const;

    // Starts taking requests; onRequest receives the event class and ID of each.
    bool listen(std::function<void(const QString& eventClass, const QString& eventID)> onRequest);
    // What receives the addresses of an open request.
    void onOpen(std::function<void(const QStringList& addresses)> onOpen) { m_onOpen = std::move(onOpen); }

    QString socketPath() const;

private:
    bool send(const QByteArray& request, int timeoutMs) const;

    QString m_name;
    QLocalServer* m_server = nullptr;
    std::function<void(const QString&, const QString&)> m_onRequest;
    std::function<void(const QStringList&)> m_onOpen;
};

} // namespace ferrovane::platform
