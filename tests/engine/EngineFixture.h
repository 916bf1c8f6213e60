// The fixture of the engine tests: an application object over a temporary home with the four
// log folders, a local test server and a fake crawl window; and a probe into a connection's
// private members.
#pragma once

#include <QDir>

#include "AppFixture.h"
#include "FakeCrawlWindow.h"
#include "QtPrinters.h"
#include "TestHttpServer.h"
#include "base/FileIO.h"
#include "engine/HTTP_Socket.h"

// Accessors that return a plain reference let a test set a member as well as read it, and the
// other functions pass straight on to the private method. This works only through a friend
// declaration in HTTP_Socket, so the struct's name and its place outside any namespace must agree
// with it.
struct HTTP_SocketProbe {
    static QString& command(HTTP_Socket& s) { return s.CurrentCommand; }
    static QString& protocol(HTTP_Socket& s) { return s.CurrentProtocol; }
    static qint64& port(HTTP_Socket& s) { return s.CurrentPort; }
    static QString& linkReferer(HTTP_Socket& s) { return s.LinkReferer; }
    static QString& startingURL(HTTP_Socket& s) { return s.StartingURL; }
    static QString& contentHeader(HTTP_Socket& s) { return s.CurrentContentHeader; }
    static QString& crlf(HTTP_Socket& s) { return s.crlf; }
    static QString& regexHTML(HTTP_Socket& s) { return s.Regex_HTML; }
    static qint64& depth(HTTP_Socket& s) { return s.CurrentDepthLevel; }
    static qint64& statusCode(HTTP_Socket& s) { return s.HTTP_Status_Code; }
    static qint64& currentError(HTTP_Socket& s) { return s.CurrentError; }
    // Const, so a test can ask whether the pause is running but cannot start or stop it.
    static const QTimer& retryPause(HTTP_Socket& s) { return s.m_retryPause; }
    static QString& pageTitle(HTTP_Socket& s) { return s.CurrentPageTitle; }
    static ferrovane::StringArray& cookies(HTTP_Socket& s) { return s.Cookies; }
    static QDateTime& fileModified(HTTP_Socket& s) { return s.File_ModificationDate; }
    // Puts the connection where a test starts from, by the connection's own rules.
    static bool moveTo(HTTP_Socket& s, ferrovane::engine::ConnectionState::Phase p)
    {
        return s.m_state.moveTo(p);
    }
    static void resolve(HTTP_Socket& s, const QString& url) { s.Link_Resolve(url); }
    static void get(HTTP_Socket& s, const QString& method) { s.HTTP_Get(method); }
    static void retrieve(HTTP_Socket& s) { s.HTTP_Retrieve(); }
    // Just the number is filled in; the text that comes with it stays empty.
    static void error(HTTP_Socket& s, qint64 n) { s.Event_Error({n, QString()}); }
    static void sendingProgressed(HTTP_Socket& s) { s.Event_SendingProgressed(0, 0); }
    static void dataArrived(HTTP_Socket& s) { s.Event_DataArrived(1, 0); }
    static bool authenticate(HTTP_Socket& s, QString& user, QString& password)
    {
        // user and password are passed by reference, so the test sees what the handler writes into
        // them. The realm is fixed.
        return s.Event_AuthenticationRequested(QStringLiteral("realm"), user, password);
    }
    static void contentReceived(HTTP_Socket& s, qint64 status, const QByteArray& content)
    {
        s.Event_ContentReceived(QString(), status, content);
    }
    // As the reply intake calls it: with the parser's line break set.
    static bool status(HTTP_Socket& s, const QString& header)
    {
        // Copies whatever crlf holds at this moment, so crlf must be set before the call.
        s.LineBreak = s.crlf;
        return s.HTTP_HandleHTTPStatusCode(header);
    }
    static QByteArray dechunk(HTTP_Socket& s, const QByteArray& body)
    {
        return s.HTTP_CleanChunkedData(body);
    }
    static QString showStatus(HTTP_Socket& s, qint64 code) { return s.HTTP_ShowStatus(code); }
    static void logLinks(HTTP_Socket& s, const QString& url) { s.HTTP_LogLinks(url); }
    static void logCookies(HTTP_Socket& s, const QString& line) { s.HTTP_LogCookies(line); }
    static void logContents(HTTP_Socket& s, const QByteArray& data) { s.HTTP_LogFullContents(data); }
    static void parseFull(HTTP_Socket& s) { s.HTTP_ReadParseFull(); }
    static void parseHeader(HTTP_Socket& s) { s.HTTP_ReadParseHeader(); }
};

namespace ferrovane::testing {

using Phase = ferrovane::engine::ConnectionState::Phase;

class EngineTest : public AppFixture {
protected:
    // Runs once AppFixture, server and window are built and before the test body, so a connection
    // made in a test finds the log folders set.
    EngineTest() { useLogFoldersUnderRoot(); }
    ~EngineTest() override
    {
        // Connections are let go first and the deferred deletes run after, so that deletions
        // queued by their release are carried out while server and window still exist.
        window.pool.clear();
        flushDeferredDeletes();
    }

    // The stem ends in a space because the date is appended directly: log("Links", "Links ") reads
    // Links/Links 2026-03-07.log. The default date is the day of the fixture's clock when a test
    // does not set it.
    QString log(const char* folder, const char* stem, const char* date = "2026-03-07") const
    {
        return readText(root.path() + u'/' + QLatin1String(folder) + u'/' + QLatin1String(stem)
                        + QLatin1String(date) + QStringLiteral(".log"));
    }
    QString connectionLog() const { return log("Connection Logs", "Connection Log "); }
    QString errorLog() const { return log("Error Logs", "Error Log "); }

    // A connection of the fake window, not in its pool; files it saves go under the test's root.
    std::shared_ptr<HTTP_Socket> connection(const QString& startURL, qint64 id = 0)
    {
        // It shares the window's handler, so its events are recorded there, but the window neither
        // starts nor wakes it. The caller's pointer has to keep it alive.
        auto socket = HTTP_Socket::create(startURL, id, window.handler);
        socket->Prefs_Download_Path = downloads();
        return socket;
    }
    QString downloads() const { return root.path() + QStringLiteral("/Downloads"); }

    // Declared before window, so it is destroyed after it and outlives the connections in the
    // window's pool.
    TestHttpServer server;
    FakeCrawlWindow window;
};

} // namespace ferrovane::testing
