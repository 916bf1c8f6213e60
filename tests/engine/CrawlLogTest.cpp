// The four crawl logs and the status reason texts.
#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "EngineFixture.h"

using namespace ferrovane;
using namespace ferrovane::testing;
using P = HTTP_SocketProbe;

namespace {
// Tests here compare a whole log file with the expected text, so each one relies on starting with
// empty log folders. GoogleTest builds a new fixture object for every test.
class CrawlLog : public EngineTest {};
} // namespace

// Every case writes one line to the same file, and the file is compared once at the end, so the
// order of lines and the absence of extra ones are checked too. The id is padded to two digits (3
// gives [03], 123 stays [123]), month and day are not padded, and a port shows whenever the URL
// spells it out, even 443 for https. An empty message gives a bare line break without the prefix.
TEST_F(CrawlLog, ConnectionLogLinesOverATable)
{
    struct Case {
        qint64 id;
        const char* url;
        QTime time;
        const char* message;
        const char* line;
    };
    const Case cases[] = {
        {3, "http://h/a.html", QTime(9, 5, 3), "Not Found", "[03] 3/7 09:05:03 [h] Not Found"},
        {3, "http://h:8080/a.html", QTime(9, 5, 3), "Not Found", "[03] 3/7 09:05:03 [h:8080] Not Found"},
        {0, "https://h:443/", QTime(0, 0, 0), "x", "[00] 3/7 00:00:00 [h:443] x"},
        {12, "http://h/", QTime(23, 59, 59), "+++ Socket #12 has timed out.",
         "[12] 3/7 23:59:59 [h] +++ Socket #12 has timed out."},
        {123, "http://h/", QTime(9, 5, 13), "y", "[123] 3/7 09:05:13 [h] y"},
        {5, "http://h/", QTime(9, 5, 13), "", ""},
    };
    QString expected;
    for (const Case& k : cases) {
        // The connection starts at another host, so [h] in the line can only come from the URL
        // resolved just below.
        auto c = connection(QStringLiteral("http://start/"), k.id);
        P::resolve(*c, QLatin1String(k.url));
        clock.set(QDateTime(QDate(2026, 3, 7), k.time));
        c->HTTP_Log(QLatin1String(k.message));
        expected += QLatin1String(k.line) + u'\n';
    }
    EXPECT_EQ(connectionLog(), expected);
    const QFileInfo info(root.path() + QStringLiteral("/Connection Logs/Connection Log 2026-03-07.log"));
    // The mask 0x7077 keeps the owner, group and other bits and drops 0x0700, Qt's bits for the
    // current user. Exactly owner read and write may remain, so execute bits or access for group
    // or others fail the test.
    EXPECT_EQ(info.permissions() & 0x7077, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST_F(CrawlLog, EachEntryGoesToTheFileOfItsDay)
{
    // One connection writes on both sides of midnight, two seconds apart. The file must be picked
    // by the clock at each entry, not when the connection is made. The links log is checked as
    // well because its lines carry no date, so only the file name tells the day.
    auto c = connection(QStringLiteral("http://h/"));
    clock.set(QDateTime(QDate(2026, 3, 7), QTime(23, 59, 59)));
    c->HTTP_Log(QStringLiteral("before"));
    P::logLinks(*c, QStringLiteral("http://h/a"));
    clock.set(QDateTime(QDate(2026, 3, 8), QTime(0, 0, 1)));
    c->HTTP_Log(QStringLiteral("after"));
    P::logLinks(*c, QStringLiteral("http://h/b"));
    EXPECT_EQ(connectionLog(), u"[00] 3/7 23:59:59 [h] before\n");
    EXPECT_EQ(log("Connection Logs", "Connection Log ", "2026-03-08"), u"[00] 3/8 00:00:01 [h] after\n");
    EXPECT_EQ(log("Links", "Links "), u"http://h/a\n");
    EXPECT_EQ(log("Links", "Links ", "2026-03-08"), u"http://h/b\n");
}

TEST_F(CrawlLog, EachLineTakesItsOwnTimeAndTheFolderAsItIsThen)
{
    auto c = connection(QStringLiteral("http://h/"));
    // The order matters: a and b share a second but not the millisecond, d moves to the next day,
    // and e goes back. A file or time text kept from the line before would put e in the wrong
    // place.
    const std::pair<QDateTime, const char*> lines[] = {
        {QDateTime(QDate(2026, 3, 7), QTime(9, 5, 2, 100)), "a"},
        {QDateTime(QDate(2026, 3, 7), QTime(9, 5, 2, 900)), "b"},
        {QDateTime(QDate(2026, 3, 7), QTime(9, 5, 3)), "c"},
        {QDateTime(QDate(2026, 3, 8), QTime(9, 5, 3)), "d"},
        {QDateTime(QDate(2026, 3, 7), QTime(9, 5, 3)), "e"},
    };
    for (const auto& [when, message] : lines) {
        clock.set(when);
        c->HTTP_Log(QLatin1String(message));
    }
    EXPECT_EQ(connectionLog(), u"[00] 3/7 09:05:02 [h] a\n[00] 3/7 09:05:02 [h] b\n[00] 3/7 09:05:03 [h] c\n"
                               u"[00] 3/7 09:05:03 [h] e\n");
    EXPECT_EQ(log("Connection Logs", "Connection Log ", "2026-03-08"), u"[00] 3/8 09:05:03 [h] d\n");

    // The logs' folder moved: the next line goes to the new one.
    ASSERT_TRUE(QDir(root.path()).mkdir(QStringLiteral("Moved")));
    // The folder changes while the connection lives and the clock stands still, so the new file
    // must hold f alone.
    app->Folder_ConnectionLogs = FolderItem(root.path() + QStringLiteral("/Moved"));
    c->HTTP_Log(QStringLiteral("f"));
    EXPECT_EQ(readText(root.path() + QStringLiteral("/Moved/Connection Log 2026-03-07.log")),
              u"[00] 3/7 09:05:03 [h] f\n");
}

TEST_F(CrawlLog, LoggedURLsAndHostsKeepControlCharactersOffTheLine)
{
    auto c = connection(QStringLiteral("http://h/"));
    // One record must stay one line: CR and LF are written as %0D%0A, while the plain space is
    // kept.
    P::logLinks(*c, QStringLiteral("https://h/a b\r\nX-Injected: 1"));
    // The tab survives here although it is a control character too; just the CR and LF are
    // escaped.
    P::logCookies(*c, QStringLiteral("h\r\nx\tsid=1; path=/"));
    P::resolve(*c, QStringLiteral("http://h\x01x/"));
    c->HTTP_Log(QStringLiteral("m"));
    EXPECT_EQ(log("Links", "Links "), u"https://h/a b%0D%0AX-Injected: 1\n");
    EXPECT_EQ(log("Cookies", "Cookies "), u"h%0D%0Ax\tsid=1; path=/\n");
    EXPECT_EQ(connectionLog(), u"[00] 3/7 09:05:02 [h%01x] m\n");
}

TEST_F(CrawlLog, ContentsLogRecordsFollowEachOtherUnchanged)
{
    auto c = connection(QStringLiteral("http://h/"));
    P::logContents(*c, QByteArray("first\r\n", 7));
    // The length is given because the data begins with a zero byte; without it the array would end
    // there and be empty.
    P::logContents(*c, QByteArray("\x00second", 7));
    QFile file(root.path() + QStringLiteral("/Contents/Contents 2026-03-07.log"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // 7 + 7 = 14 bytes: no separator, line break or escaping is added between the records.
    EXPECT_EQ(file.readAll(), QByteArray("first\r\n\x00second", 14));
}

TEST_F(CrawlLog, AMissingOrUnsetFolderLosesTheEntryAndTheCrawlGoesOn)
{
    auto c = connection(QStringLiteral("http://h/"));
    QDir(root.path() + QStringLiteral("/Links")).removeRecursively();
    P::logLinks(*c, QStringLiteral("http://h/a"));
    app->Folder_Cookies = FolderItem();
    P::logCookies(*c, QStringLiteral("h\tc=1"));
    // The removed folder must not be created again by the write, and neither lost entry may turn
    // up in the error log.
    EXPECT_FALSE(QFileInfo::exists(root.path() + QStringLiteral("/Links")));
    EXPECT_EQ(errorLog(), u"");
}

TEST_F(CrawlLog, WithEveryLogSwitchedOffAFetchWritesNoLogFile)
{
    // The reply brings both a cookie and a page, so the fetch has something to log if the switch
    // were ignored.
    server.route("/", route::withCookies({"a=1"}, "<html>x</html>"));
    window.addRow(server.url());
    auto c = connection(server.url());
    c->Prefs_LogTransactions = 0;
    c->Connect();
    // The folders are looked at after Finish, so a line written late in the fetch would still be
    // caught.
    ASSERT_TRUE(waitUntil([&] { return window.finishes == 1; }));
    for (const char* folder : {"Connection Logs", "Contents", "Links", "Cookies"})
        EXPECT_TRUE(QDir(root.path() + u'/' + QLatin1String(folder)).isEmpty()) << folder;
}

TEST_F(CrawlLog, StatusReasonTextsOverATable)
{
    // Codes 0, 100 and 200 share one text. A code outside the engine's list gives an empty text
    // rather than a general one; that covers 307, 308 and 429 as well as the invalid -1.
    auto c = connection(QStringLiteral("http://h/"));
    const std::pair<qint64, const char*> cases[] = {
        {0, "Ok - Continue..."},
        {100, "Ok - Continue..."},
        {200, "Ok - Continue..."},
        {101, "Switching Protocols"},
        {203, "Non-Authoritative Information"},
        {206, "Partial Content"},
        {302, "Moved Temporarily"},
        {305, "Use Proxy"},
        {404, "Not Found"},
        {407, "Proxy Authentication Required"},
        {408, "Request Time-out"},
        {414, "Request-URI Too Large"},
        {415, "Unsupported Media Type"},
        {504, "Gateway Time-out"},
        {505, "HTTP Version not supported"},
        {102, ""},
        {207, ""},
        {307, ""},
        {308, ""},
        {416, ""},
        {418, ""},
        {429, ""},
        {999, ""},
        {-1, ""},
    };
    for (const auto& [code, text] : cases)
        EXPECT_EQ(P::showStatus(*c, code), QLatin1String(text)) << code;
}
