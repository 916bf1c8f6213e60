/*
 * Starts nginx in a temporary folder, generates a small site there and reads one page of it over a
 * bare socket, to check the test tools themselves.
 */
#include <QTcpSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "NginxServer.h"
#include "SiteGenerator.h"
#include "platform/HttpClient.h"

using namespace ferrovane::testing;

TEST(NginxFixture, ServesAGeneratedSite)
{
    if (NginxServer::program().isEmpty())
        GTEST_SKIP() << "nginx is not installed; `make test` installs it";
    QTemporaryDir dir;
    NginxServer nginx;
    ASSERT_TRUE(nginx.start(dir.path())) << nginx.error().toStdString();
    const GeneratedSite site = generateSite(dir.path(), 2, 3, nginx.host());
    EXPECT_EQ(site.pages.size(), 7);
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, nginx.port());
    ASSERT_TRUE(socket.waitForConnected(2000));
    socket.write("GET /f1/p2.html HTTP/1.0\r\nHost: localhost\r\n\r\n");
    QByteArray reply;
    // An HTTP/1.0 request without keep-alive makes nginx close the connection after its reply,
    // which ends this loop without the last wait running out its 2000 ms.
    while (socket.waitForReadyRead(2000))
        reply += socket.readAll();
    EXPECT_TRUE(reply.startsWith("HTTP/1.1 200")) << reply.left(100).toStdString();
    EXPECT_TRUE(reply.contains("person1.2@example.com"));
    nginx.stop();
    EXPECT_TRUE(nginx.requests().contains(QStringLiteral("GET /f1/p2.html 200")));
}
