// The per-user channel through which a second launch asks the running program to reopen.
#pragma once

#include <functional>

#include <QObject>
#include <QString>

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

    // Starts taking requests; onRequest receives the event class and ID of each.
    bool listen(std::function<void(const QString& eventClass, const QString& eventID)> onRequest);

    QString socketPath() const;

private:
    QString m_name;
    QLocalServer* m_server = nullptr;
    std::function<void(const QString&, const QString&)> m_onRequest;
};

} // namespace ferrovane::platform
