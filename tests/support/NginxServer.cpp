#include "NginxServer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

namespace ferrovane::testing {

QString NginxServer::program()
{
    QString path = QStandardPaths::findExecutable(QStringLiteral("nginx"));
    if (path.isEmpty())
        path = QStandardPaths::findExecutable(QStringLiteral("nginx"),
                                              {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
    return path;
}

NginxServer::~NginxServer()
{
    stop();
}

bool NginxServer::start(const QString& root, const QString& serverRules)
{
    const QString nginx = program();
    if (nginx.isEmpty()) {
        m_error = QStringLiteral("nginx is not installed");
        return false;
    }
    {
        // A free port: the system picks one, nginx takes it right after.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        m_port = probe.serverPort();
    }
    const QString dir = m_dir.path();
    const QString conf =
        QStringLiteral(
            "daemon off;\nmaster_process off;\nworker_processes 1;\nerror_log %1/error.log warn;\npid %1/nginx.pid;\n"
            "events { worker_connections 256; }\n"
            "http {\n  access_log %1/access.log;\n  client_body_temp_path %1/body;\n  proxy_temp_path %1/proxy;\n"
            "  fastcgi_temp_path %1/fastcgi;\n  uwsgi_temp_path %1/uwsgi;\n  scgi_temp_path %1/scgi;\n"
            "  types { text/html html htm; image/png png; text/plain txt; }\n  default_type application/octet-stream;\n"
            "  log_format plain '$request_method $request_uri $status';\n"
            "  server {\n    listen 127.0.0.1:%2;\n    root %3;\n    access_log %1/access.log plain;\n%4  }\n}\n")
            .arg(dir)
            .arg(m_port)
            .arg(root, serverRules);
    QFile file(dir + QStringLiteral("/nginx.conf"));
    if (!file.open(QIODevice::WriteOnly)) {
        m_error = QStringLiteral("cannot write the nginx configuration");
        return false;
    }
    file.write(conf.toUtf8());
    file.close();

    m_process = std::make_unique<QProcess>();
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    m_process->start(nginx,
                     {QStringLiteral("-p"), dir, QStringLiteral("-c"), dir + QStringLiteral("/nginx.conf")});
    if (!m_process->waitForStarted(5000)) {
        m_error = QStringLiteral("nginx did not start: ") + m_process->errorString();
        return false;
    }
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 5000) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, m_port);
        if (socket.waitForConnected(200))
            return true;
        if (m_process->state() == QProcess::NotRunning) {
            m_error = QStringLiteral("nginx stopped: ") + QString::fromLocal8Bit(m_process->readAll());
            return false;
        }
        QThread::msleep(20);
    }
    m_error = QStringLiteral("nginx did not listen on port %1").arg(m_port);
    return false;
}

void NginxServer::stop()
{
    if (!m_process)
        return;
    m_process->terminate();
    if (!m_process->waitForFinished(3000))
        m_process->kill();
    m_process->waitForFinished(1000);
    m_process.reset();
}

QStringList NginxServer::requests() const
{
    QFile file(m_dir.path() + QStringLiteral("/access.log"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

} // namespace ferrovane::testing
