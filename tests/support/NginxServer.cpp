/*
 * Runs a real nginx as a child process for a test. start() writes a configuration into the
 * object's temporary folder, spawns the program and returns once the port accepts a connection.
 * stop() ends the child and collects its exit status, and the destructor calls it as well. m_pid
 * ties these together: it is above zero only while there is a child still to be reaped, so each
 * path that reaps one sets it back to 0. The access log in the same folder is what requests()
 * reads.
 */
#include "NginxServer.h"

#include <cerrno>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

extern char** environ;

namespace ferrovane::testing {

namespace {

// Waits up to timeoutMs for the child to end and reaps it; false when it still runs.
bool reaped(pid_t pid, int timeoutMs)
{
    int status = 0;
    const int fd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (fd >= 0) {
        // A pidfd becomes readable when its process ends, so the poll returns at that moment
        // instead of using up the whole timeout.
        pollfd ended{fd, POLLIN, 0};
        ::poll(&ended, 1, timeoutMs);
        ::close(fd);
        // The answer comes from waitpid, not from poll: with WNOHANG it returns 0 for a child that
        // still runs, and the pid once the child is reaped.
        return ::waitpid(pid, &status, WNOHANG) == pid;
    }
    // A kernel without pidfds: ask again every few milliseconds.
    for (int waited = 0;; waited += 10) {
        if (::waitpid(pid, &status, WNOHANG) == pid)
            return true;
        // Tested after the first waitpid, so a timeout of 0 still asks once and never sleeps.
        if (waited >= timeoutMs)
            return false;
        QThread::msleep(10);
    }
}

} // namespace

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
        // The probe closes its socket when this block ends, which must come before the spawn:
        // nginx could not bind the port while the probe listens on it.
        probe.listen(QHostAddress::LocalHost, 0);
        m_port = probe.serverPort();
    }
    const QString dir = m_dir.path();
    // With the daemon and the master process off, nginx stays the one process that m_pid names, so
    // signals and waitpid reach the server itself. Its logs and temporary paths lie in the
    // object's folder, so it needs no rights to system folders. The last arg() call fills %3 and
    // %4 together, so a "%4" inside root is not taken for a placeholder.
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
    // Closing writes out the buffered text; nginx must find the file complete when it starts.
    file.close();

    // Spawned, not started through QProcess: Qt starts a child with a clone that shares this
    // process's memory, and ThreadSanitizer's handling of that clone breaks its own state.
    const QByteArray program = nginx.toLocal8Bit();
    const QByteArray prefix = dir.toLocal8Bit();
    const QByteArray config = (dir + QStringLiteral("/nginx.conf")).toLocal8Bit();
    const QByteArray output = (dir + QStringLiteral("/output.log")).toLocal8Bit();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.constData(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Follows the redirection of standard output, so that both streams end in output.log, the text
    // quoted when nginx stops early.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    char* argv[] = {const_cast<char*>(program.constData()), const_cast<char*>("-p"),
                    const_cast<char*>(prefix.constData()),  const_cast<char*>("-c"),
                    const_cast<char*>(config.constData()),  nullptr};
    const int spawned = posix_spawn(&m_pid, program.constData(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number itself, so strerror gets that value and not errno.
    if (spawned != 0) {
        m_pid = 0;
        m_error = QStringLiteral("nginx did not start: ") + QString::fromLocal8Bit(std::strerror(spawned));
        return false;
    }
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 5000) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, m_port);
        if (socket.waitForConnected(200))
            return true;
        if (reaped(m_pid, 0)) {
            // The child is already reaped, and its number may be given to another process;
            // clearing it keeps stop() from signalling that one.
            m_pid = 0;
            QFile said(QString::fromLocal8Bit(output));
            said.open(QIODevice::ReadOnly);
            m_error = QStringLiteral("nginx stopped: ") + QString::fromLocal8Bit(said.readAll());
            return false;
        }
        QThread::msleep(20);
    }
    // m_pid stays set here, so stop() or the destructor still ends the silent child.
    m_error = QStringLiteral("nginx did not listen on port %1").arg(m_port);
    return false;
}

void NginxServer::stop()
{
    if (m_pid <= 0)
        return;
    ::kill(m_pid, SIGTERM);
    if (!reaped(m_pid, 3000)) {
        ::kill(m_pid, SIGKILL);
        reaped(m_pid, 1000);
    }
    m_pid = 0;
}

QStringList NginxServer::requests() const
{
    QFile file(m_dir.path() + QStringLiteral("/access.log"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

} // namespace ferrovane::testing
