// The HTTP client with a start event: Connect raises Connected at once and does nothing else.
#pragma once

#include "platform/HttpClient.h"

class cHTTPSocket : public ferrovane::platform::HttpClient {
    Q_OBJECT
public:
    explicit cHTTPSocket(QObject* parent = nullptr)
        : HttpClient(parent)
    {
    }

    // Runs the Connected handler to its end before it returns; no network action.
    void Connect() { Event_Connected(); }

    // The error number of the last failed request; 0 when none.
    qint64 LastErrorCode = 0;

protected:
    virtual void Event_Connected() {}
};

// The crawl window's test object: it only beeps when connected.
class TestClass : public cHTTPSocket {
    Q_OBJECT
public:
    using cHTTPSocket::cHTTPSocket;

protected:
    void Event_Connected() override;
};
