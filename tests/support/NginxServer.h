// nginx serving a folder on 127.0.0.1, started for a test and stopped with it.
#pragma once

#include <sys/types.h>

#include <QString>
#include <QTemporaryDir>

namespace ferrovane::testing {

class NginxServer {
public:
    // Path of the nginx program, or empty when it is not installed.
    static QString program();

    NginxServer() = default;
    ~NginxServer();

    // Serves root on a free port of 127.0.0.1; false (with error()) when nginx cannot start.
    // serverRules go into the server block as they stand (location blocks, redirects).
    bool start(const QString& root, const QString& serverRules = QString());
    void stop();

    quint16 port() const { return m_port; }
    QString host() const { return QStringLiteral("127.0.0.1:%1").arg(m_port); }
    QString error() const { return m_error; }
    // Lines of the access log so far, each request as it was asked for ("GET /f1/p1.html 200").
    QStringList requests() const;

private:
    QTemporaryDir m_dir;
    pid_t m_pid = 0;
    quint16 m_port = 0;
    QString m_error;
};

} // namespace ferrovane::testing
