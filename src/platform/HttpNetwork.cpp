#include "platform/HttpNetwork.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <thread>
#include <unordered_set>
#include <utility>
#include <vector>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <QCoreApplication>

#include <curl/curl.h>

#include "platform/HttpInbox.h"
#include "platform/HttpLink.h"
#include "platform/HttpTransfer.h"

namespace ferrovane::platform {

namespace {

// Idle connections kept open for reuse, in each client's own cache.
constexpr long kIdleConnections = 256;

// libcurl's and the TLS library's global set-up (which reads the TLS configuration from disk)
// happens as the program starts, before any other thread, not at a crawl's first request.
const CURLcode gCurlReady = curl_global_init(CURL_GLOBAL_DEFAULT);

struct Command {
    enum class Kind { Start, Stop, Answer, Drop };
    Kind kind = Kind::Start;
    std::shared_ptr<HttpTransfer> transfer;
    HttpRequestOrder order;
    quint64 id = 0;
    HttpCredentials credentials;
};

// The network threads. One thread's libcurl and kernel work per request caps a crawl at about
// 40,000 pages a second, below what six connections to a near server ask for; two share the
// transfers, each transfer on the same one for its whole life.
constexpr unsigned kNetworkThreads = 2;

class Network {
public:
    static Network& of(const HttpTransfer& transfer) { return *all()[transfer.serial() % kNetworkThreads]; }

    // Never destroyed: a client may still go after the program's globals.
    static Network* const* all()
    {
        static const std::array<Network*, kNetworkThreads> networks = [] {
            std::array<Network*, kNetworkThreads> made{};
            for (Network*& n : made)
                n = new Network;
            return made;
        }();
        return networks.data();
    }

    void submit(Command command)
    {
        std::lock_guard lock(m_mutex);
        if (!m_running) {
            // A client gone after the thread ended has nothing left to drop.
            if (command.kind != Command::Kind::Start)
                return;
            launch();
        }
        m_commands.push_back(std::move(command));
        // A thread at work takes the command before it waits again.
        if (m_sleeping && !m_wakeupDue) {
            m_wakeupDue = true;
            wakeUp();
        }
    }

private:
    // Called with m_mutex held.
    void launch()
    {
        m_multi = curl_multi_init();
        m_wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        // The idle connections each client's cache may keep. Left to itself, libcurl allows four
        // per handle added at the moment, a figure that changes as handles are taken off
        // between requests.
        curl_multi_setopt(m_multi, CURLMOPT_MAXCONNECTS, kIdleConnections);
        curl_multi_setopt(m_multi, CURLMOPT_SOCKETFUNCTION, &Network::onSocket);
        curl_multi_setopt(m_multi, CURLMOPT_SOCKETDATA, this);
        m_polled.clear();
        m_ready.clear();
        if (m_wakeFd >= 0)
            m_polled.push_back({m_wakeFd, POLLIN, 0});
        m_quit = false;
        m_running = true;
        m_thread = std::thread([this] { run(); });
        if (QCoreApplication::instance())
            qAddPostRoutine([] {
                for (unsigned i = 0; i < kNetworkThreads; ++i)
                    all()[i]->shutDown();
            });
    }

    // With the application object: the thread ends, every transfer with it.
    void shutDown()
    {
        {
            std::lock_guard lock(m_mutex);
            if (!m_running)
                return;
            m_quit = true;
            wakeUp();
        }
        m_thread.join();
        std::lock_guard lock(m_mutex);
        m_commands.clear();
        curl_multi_cleanup(std::exchange(m_multi, nullptr));
        if (m_wakeFd >= 0)
            close(std::exchange(m_wakeFd, -1));
        m_running = false;
    }

    // Without an eventfd the thread looks for commands every millisecond instead.
    void wakeUp()
    {
        if (m_wakeFd >= 0)
            eventfd_write(m_wakeFd, 1);
    }

    // The thread waits on the sockets libcurl names through onSocket, and runs only the transfers
    // of a socket that is ready and those whose time has come: nothing is asked of the others, nor
    // of sockets libcurl would look at itself.
    void run()
    {
        std::vector<Command> batch;
        for (;;) {
            {
                std::lock_guard lock(m_mutex);
                if (m_quit)
                    break;
                batch.swap(m_commands);
            }
            HttpTransfer::startTurn(HttpTransfer::nowMs());
            for (Command& command : batch)
                apply(command);
            batch.clear();
            int running = 0;
            for (const pollfd& ready : m_ready)
                curl_multi_socket_action(m_multi, ready.fd, readiness(ready), &running);
            m_ready.clear();
            if (curlWait() == 0)
                curl_multi_socket_action(m_multi, CURL_SOCKET_TIMEOUT, 0, &running);
            readEnds();
            int wait = handOverProgress();
            flushHandOvers();
            // With commands waiting the sockets are only looked at, so that replies already in
            // are taken with the next turn rather than after every command.
            bool waits = false;
            {
                std::lock_guard lock(m_mutex);
                if (m_quit)
                    continue;
                waits = m_commands.empty();
                m_sleeping = waits;
            }
            if (!waits)
                wait = 0;
            else if (m_wakeFd < 0)
                wait = std::min(wait, 1);
            if (poll(m_polled.data(), nfds_t(m_polled.size()), wait) > 0) {
                for (const pollfd& p : m_polled)
                    if (p.revents != 0 && p.fd != m_wakeFd)
                        m_ready.push_back(p);
                if (m_wakeFd >= 0 && m_polled.front().revents != 0) {
                    eventfd_t count = 0;
                    eventfd_read(m_wakeFd, &count);
                }
            }
            if (waits) {
                std::lock_guard lock(m_mutex);
                m_sleeping = false;
                m_wakeupDue = false;
            }
        }
        for (const std::shared_ptr<HttpTransfer>& t : m_active)
            curl_multi_remove_handle(m_multi, t->handle());
        m_active.clear();
        for (const std::shared_ptr<HttpTransfer>& t : m_known) {
            t->clear();
            t->releaseHandle();
        }
        m_known.clear();
    }

    // libcurl's interest in a socket: what to wait for, or nothing more.
    static int onSocket(CURL*, curl_socket_t socket, int what, void* self, void*)
    {
        static_cast<Network*>(self)->watch(socket, what);
        return 0;
    }

    void watch(curl_socket_t socket, int what)
    {
        const auto it = std::find_if(m_polled.begin(), m_polled.end(),
                                     [&](const pollfd& p) { return p.fd == socket; });
        if (what == CURL_POLL_REMOVE) {
            if (it != m_polled.end()) {
                *it = m_polled.back();
                m_polled.pop_back();
            }
            return;
        }
        short events = 0;
        if (what == CURL_POLL_IN || what == CURL_POLL_INOUT)
            events |= POLLIN;
        if (what == CURL_POLL_OUT || what == CURL_POLL_INOUT)
            events |= POLLOUT;
        if (it == m_polled.end())
            m_polled.push_back({socket, events, 0});
        else
            it->events = events;
    }

    // What a socket's poll result tells libcurl, read as libcurl reads its own polls.
    static int readiness(const pollfd& p)
    {
        int bits = 0;
        if ((p.events & POLLIN) != 0) {
            if ((p.revents & (POLLIN | POLLERR | POLLHUP)) != 0)
                bits |= CURL_CSELECT_IN;
            if ((p.revents & (POLLPRI | POLLNVAL)) != 0)
                bits |= CURL_CSELECT_ERR;
        }
        if ((p.events & POLLOUT) != 0) {
            if ((p.revents & POLLOUT) != 0)
                bits |= CURL_CSELECT_OUT;
            if ((p.revents & (POLLERR | POLLHUP | POLLPRI | POLLNVAL)) != 0)
                bits |= CURL_CSELECT_ERR;
        }
        return bits;
    }

    // The milliseconds until libcurl's next timer is due; -1 for none.
    long curlWait()
    {
        long wants = -1;
        curl_multi_timeout(m_multi, &wants);
        return wants;
    }

    void apply(Command& command)
    {
        const std::shared_ptr<HttpTransfer>& t = command.transfer;
        switch (command.kind) {
        case Command::Kind::Start:
            leave(*t);
            m_known.insert(t);
            if (!t->begin(std::move(command.order), HttpTransfer::nowMs())) {
                end(*t, t->failure(HttpErrorNumber::SessionBase + CURLE_FAILED_INIT));
                return;
            }
            enter(t);
            return;
        case Command::Kind::Stop:
            leave(*t);
            t->clear();
            return;
        case Command::Kind::Answer: {
            if (t->requestId() != command.id || !t->question())
                return;
            std::optional<HttpOutcome> outcome;
            if (t->answer(command.credentials, outcome))
                enter(t);
            else if (outcome)
                end(*t, std::move(*outcome));
            return;
        }
        case Command::Kind::Drop:
            leave(*t);
            t->clear();
            t->releaseHandle();
            m_known.erase(t);
            return;
        }
    }

    void enter(const std::shared_ptr<HttpTransfer>& t)
    {
        curl_multi_add_handle(m_multi, t->handle());
        m_active.push_back(t);
    }

    // Takes the transfer off the multi handle: a transfer under way ends, its connection closed.
    // The transfer, held; null when it was not on it.
    std::shared_ptr<HttpTransfer> leave(const HttpTransfer& t)
    {
        const auto it = std::find_if(m_active.begin(), m_active.end(),
                                     [&](const auto& a) { return a.get() == &t; });
        if (it == m_active.end())
            return nullptr;
        std::shared_ptr<HttpTransfer> held = std::move(*it);
        m_active.erase(it);
        curl_multi_remove_handle(m_multi, held->handle());
        return held;
    }

    void readEnds()
    {
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(m_multi, &left)) {
            if (message->msg != CURLMSG_DONE)
                continue;
            const CURLcode code = message->data.result;
            char* data = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &data);
            const std::shared_ptr<HttpTransfer> held = leave(*reinterpret_cast<HttpTransfer*>(data));
            if (!held)
                continue;
            if (std::optional<HttpOutcome> outcome = held->finish(code))
                end(*held, std::move(*outcome));
            else
                give(held->link(), held->takeProgress(), std::nullopt, held->question());
        }
    }

    // The request is over: its end goes to the client with the progress not handed over yet.
    void end(HttpTransfer& t, HttpOutcome outcome)
    {
        HttpProgress progress = t.takeProgress();
        std::shared_ptr<HttpLink> link = t.link();
        t.clear();
        give(link, std::move(progress), std::move(outcome));
    }

    // What came for a client goes to its link now, and the link to its inbox with the others of
    // this turn.
    void give(const std::shared_ptr<HttpLink>& link, HttpProgress progress,
              std::optional<HttpOutcome> outcome = {}, std::optional<HttpQuestion> question = {})
    {
        if (outcome || question)
            m_ended.push_back(link);
        if (std::shared_ptr<HttpInbox> inbox = link->hand(std::move(progress), std::move(outcome),
                                                          std::move(question)))
            m_handed.push_back({std::move(inbox), link});
    }

    // One call per inbox for the links of the turn, in the order they came.
    void flushHandOvers()
    {
        for (std::size_t i = 0; i < m_handed.size(); ++i) {
            const std::shared_ptr<HttpInbox> inbox = std::move(m_handed[i].inbox);
            if (!inbox)
                continue;
            m_batch.push_back(std::move(m_handed[i].link));
            for (std::size_t j = i + 1; j < m_handed.size(); ++j) {
                if (m_handed[j].inbox == inbox) {
                    m_handed[j].inbox.reset();
                    m_batch.push_back(std::move(m_handed[j].link));
                }
            }
            inbox->add(m_batch);
            m_batch.clear();
        }
        m_handed.clear();
        for (const std::shared_ptr<HttpLink>& link : m_ended)
            link->ended();
        m_ended.clear();
    }

    // Ends the requests past their time-out and hands over the progress that has waited long
    // enough for its request's end; the milliseconds until the next of these is due.
    int handOverProgress()
    {
        const qint64 now = HttpTransfer::nowMs();
        qint64 next = now + 1000;
        for (std::size_t i = 0; i < m_active.size();) {
            const std::shared_ptr<HttpTransfer> t = m_active[i];
            if (t->isOverdue(now)) {
                leave(*t);
                end(*t, t->failure(HttpErrorNumber::TimedOut));
                continue;
            }
            ++i;
            next = std::min(next, t->overdueAt());
            if (const qint64 due = t->progressDueSince(); due >= 0) {
                if (now - due >= HttpNetwork::kProgressDelayMs)
                    give(t->link(), t->takeProgress());
                else
                    next = std::min(next, due + HttpNetwork::kProgressDelayMs);
            }
        }
        const long curlWants = curlWait();
        qint64 wait = std::clamp<qint64>(next - now, 0, 1000);
        if (curlWants >= 0)
            wait = std::min<qint64>(wait, curlWants);
        return int(wait);
    }

    std::mutex m_mutex;
    std::vector<Command> m_commands;
    // The thread waits for its sockets, and whether it has been woken since it began to.
    bool m_sleeping = false;
    bool m_wakeupDue = false;
    bool m_running = false;
    bool m_quit = false;
    CURLM* m_multi = nullptr;
    int m_wakeFd = -1;
    std::thread m_thread;
    // The network thread's own. The sockets to wait on, the wake-up first when there is one, and
    // those found ready by the last wait.
    std::vector<pollfd> m_polled;
    std::vector<pollfd> m_ready;
    // The links handed something this turn, with the inbox each is to be queued in; those whose
    // request ended or asked a question.
    struct Handed {
        std::shared_ptr<HttpInbox> inbox;
        std::shared_ptr<HttpLink> link;
    };
    std::vector<Handed> m_handed;
    std::vector<std::shared_ptr<HttpLink>> m_batch;
    std::vector<std::shared_ptr<HttpLink>> m_ended;
    std::vector<std::shared_ptr<HttpTransfer>> m_active;
    std::unordered_set<std::shared_ptr<HttpTransfer>> m_known;
};

Command command(Command::Kind kind, std::shared_ptr<HttpTransfer> transfer)
{
    Command c;
    c.kind = kind;
    c.transfer = std::move(transfer);
    return c;
}

} // namespace

void HttpNetwork::start(std::shared_ptr<HttpTransfer> transfer, HttpRequestOrder order)
{
    Command c = command(Command::Kind::Start, std::move(transfer));
    c.order = std::move(order);
    Network::of(*c.transfer).submit(std::move(c));
}

void HttpNetwork::stop(std::shared_ptr<HttpTransfer> transfer)
{
    Network& network = Network::of(*transfer);
    network.submit(command(Command::Kind::Stop, std::move(transfer)));
}

void HttpNetwork::answer(std::shared_ptr<HttpTransfer> transfer, quint64 id, HttpCredentials credentials)
{
    Command c = command(Command::Kind::Answer, std::move(transfer));
    c.id = id;
    c.credentials = std::move(credentials);
    Network::of(*c.transfer).submit(std::move(c));
}

void HttpNetwork::drop(std::shared_ptr<HttpTransfer> transfer)
{
    Network& network = Network::of(*transfer);
    network.submit(command(Command::Kind::Drop, std::move(transfer)));
}

} // namespace ferrovane::platform
