// The network threads of the program: every HTTP transfer runs on one of them for its whole life,
// over that thread's libcurl multi handle (so connections are kept open and reused across
// requests). Clients hand a thread work through a queue and wake it while it waits (an eventfd);
// it hands progress and ends back through each client's link, in one call per thread for all that
// came in one turn of its loop. A thread starts with the first request given to it and ends with
// the application object.
#pragma once

#include <memory>

#include "platform/HttpHandOver.h"

namespace ferrovane::platform {

class HttpTransfer;

namespace HttpNetwork {

// From the client's thread. Start drops the transfer's request in flight first, silently.
void start(std::shared_ptr<HttpTransfer> transfer, HttpRequestOrder order);
void stop(std::shared_ptr<HttpTransfer> transfer);
void answer(std::shared_ptr<HttpTransfer> transfer, quint64 id, HttpCredentials credentials);
// The client is gone: its request ends and its handle is closed.
void drop(std::shared_ptr<HttpTransfer> transfer);

// How long progress may wait for the request's end before it is handed over on its own.
constexpr qint64 kProgressDelayMs = 3;

} // namespace HttpNetwork

} // namespace ferrovane::platform
