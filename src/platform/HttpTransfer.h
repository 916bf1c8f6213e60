// The network side of one HTTP client, living on a network thread: its QNetworkAccessManager,
// the reply's intake, the body's assembly, decoding and limit, interim replies and the
// server's request for credentials. It tells its client through their link: progress as it
// comes, and the request's end in one hand-over.
#pragma once

#include <memory>

#include <QByteArray>
#include <QObject>
#include <QPointer>

#include "platform/HttpHandOver.h"

class QAuthenticator;
class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

namespace ferrovane::platform {

class HttpLink;

class HttpTransfer : public QObject {
    Q_OBJECT
public:
    explicit HttpTransfer(std::shared_ptr<HttpLink> link);
    ~HttpTransfer() override;

    // Both run on the transfer's thread. Start drops a request in flight first, silently.
    void start(HttpRequestOrder order);
    void stop();

private:
    QNetworkAccessManager& manager();
    void send();
    void detachReply();
    void onFinished(QNetworkReply* reply);
    void onMetaDataChanged(QNetworkReply* reply);
    void onReadyRead(QNetworkReply* reply);
    // Takes in what has arrived of the body: passed on at once when streamed, kept otherwise.
    // False when the request has ended (over the limit).
    bool takeBody(QNetworkReply* reply);
    void fail(qint64 errorNumber);
    void finishSync(QNetworkReply* reply);
    void sendAgain();
    void onAuthenticationRequired(QNetworkReply* reply, QAuthenticator* authenticator);
    // After a report that made progress due.
    void noticeLater(bool due);
    void deliver(HttpOutcome outcome);

    std::shared_ptr<HttpLink> m_link;
    QTimer* m_noticeTimer;
    // The thread's, shared with the clients the thread serves after this one.
    QNetworkAccessManager* m_manager = nullptr;
    HttpRequestOrder m_order;
    QPointer<QNetworkReply> m_reply;
    bool m_askedForCredentials = false;
    bool m_streaming = false;
    qint64 m_bytesReceived = 0;
    QByteArray m_body;
    int m_interimReplies = 0;
    // Set while the request is to be asked again; cleared when it is dropped meanwhile.
    std::shared_ptr<bool> m_pendingAgain;
};

} // namespace ferrovane::platform
