// What an HTTP client and the network thread share: what the network has for the client and not
// handed over yet (the request's progress, a server's question for credentials, the request's
// end), and the way to the client, cut when the client goes. The network side adds to it and
// queues the link in the client thread's inbox, once until the client takes it; the links of one
// turn of the network thread go to their inbox together.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>


#include "platform/HttpHandOver.h"

namespace ferrovane::platform {

class HttpClient;
class HttpInbox;

class HttpLink : public std::enable_shared_from_this<HttpLink> {
public:
    explicit HttpLink(HttpClient* client)
        : m_client(client)
    {
    }
    HttpLink(const HttpLink&) = delete;
    HttpLink& operator=(const HttpLink&) = delete;

    // The client's side. Cut: nothing more reaches the client.
    void cut();
    void setInbox(std::shared_ptr<HttpInbox> inbox);
    // The request the client waits for (0: none). What comes for any other is dropped, so that
    // a late end of an earlier request cannot take the place of the current one's.
    void expect(quint64 id);
    struct Taken {
        HttpProgress progress;
        std::optional<HttpOutcome> outcome;
        std::optional<HttpQuestion> question;
    };
    Taken take();
    // Called by the inbox on the client's thread.
    void dispatch();
    // Blocks the calling thread until a request's end or a question waits to be taken, at most
    // timeoutMs; for tests that keep the client's thread busy meanwhile.
    bool waitForEnd(int timeoutMs);

    // The network side. Adds what came for the request; the answer is the inbox the link is to
    // be queued in now (null when it waits there already, or nothing reaches the client). A
    // request's end or question is shown to waitForEnd by ended(), once the link is queued.
    std::shared_ptr<HttpInbox> hand(HttpProgress progress, std::optional<HttpOutcome> outcome = {},
                                    std::optional<HttpQuestion> question = {});
    void ended();

private:
    std::mutex m_mutex;
    std::condition_variable m_ended;
    HttpClient* m_client;
    std::shared_ptr<HttpInbox> m_inbox;
    quint64 m_expected = 0;
    HttpProgress m_progress;
    std::optional<HttpOutcome> m_outcome;
    std::optional<HttpQuestion> m_question;
    bool m_queued = false;
    // An end or a question held is queued: what waitForEnd waits for.
    bool m_endQueued = false;
};

} // namespace ferrovane::platform
