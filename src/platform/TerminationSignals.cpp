/*
 * Carries termination signals from the handler to the event loop through a socket pair. The
 * handler writes the signal's number as one byte, and the notifier reads it and emits
 * terminationRequested. The sockets are global to the process, so one object at a time can be
 * installed.
 */
#include "platform/TerminationSignals.h"

#include <csignal>
#include <cerrno>

#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>

namespace ferrovane::platform {

namespace {

// The handler writes to the first and the notifier reads from the second; -1 means not installed.
int g_sockets[2] = {-1, -1};
constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

void onSignal(int number)
{
    // Only async-signal-safe calls here.
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(number);
    [[maybe_unused]] const ssize_t written = ::write(g_sockets[0], &byte, 1);
    // The interrupted code may be about to read errno, which write can change.
    errno = saved;
}

} // namespace

TerminationSignals::TerminationSignals(QObject* parent)
    : QObject(parent)
{
}

TerminationSignals::~TerminationSignals()
{
    if (!m_notifier)
        return;
    // Handlers go before the sockets, so that none writes to a closed descriptor.
    for (int number : kSignals)
        std::signal(number, SIG_DFL);
    ::close(g_sockets[0]);
    ::close(g_sockets[1]);
    g_sockets[0] = g_sockets[1] = -1;
}

bool TerminationSignals::install()
{
    if (m_notifier || g_sockets[0] != -1)
        return false;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_sockets) != 0)
        return false;
    m_notifier = new QSocketNotifier(g_sockets[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        unsigned char byte = 0;
        // Signals may have queued up; the non-blocking read ends the loop once the socket is
        // empty.
        while (::read(g_sockets[1], &byte, 1) == 1)
            emit terminationRequested(byte);
    });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    bool ok = true;
    // sigaction stands before ok so that a failure does not skip the remaining signals.
    for (int number : kSignals)
        ok = ::sigaction(number, &action, nullptr) == 0 && ok;
    return ok;
}

} // namespace ferrovane::platform
