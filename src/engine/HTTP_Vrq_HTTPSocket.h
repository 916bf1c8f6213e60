// A connection's classic-socket companion. It is created with its connection and never asked to
// connect or fetch, so its handlers never run in a crawl.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTcpSocket>

#include "platform/HttpClient.h"

class HTTP_Socket;

class HTTP_Vrq_HTTPSocket : public QTcpSocket {
    Q_OBJECT
public:
    explicit HTTP_Vrq_HTTPSocket(HTTP_Socket* caller);

    // Hands a received page to the connection's reply intake.
    void Event_PageReceived(const QString& url, qint64 httpStatus,
                            const QList<ferrovane::platform::HttpHeader>& headers, const QByteArray& content);
    // Marks the connection's row failed unless a page has been received.
    void Event_Error(qint64 code);

    HTTP_Socket* gCaller = nullptr;
    QString crlf;
    bool PageReceived = false;
};
