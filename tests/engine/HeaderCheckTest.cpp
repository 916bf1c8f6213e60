// The header pre-check, which crawl windows keep off: its rules alone, then one connection
// that runs with it forced on.
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/HeaderCheck.h"

using namespace ferrovane;
using namespace ferrovane::testing;
using engine::HeadFacts;
using engine::HeadRules;
using engine::SizeRule;
using P = HTTP_SocketProbe;

// Both rules must pass, and the first that fails supplies the reason. The edges are exact: 10
// bytes fail "smaller than 10" and "larger than 10", while 200 * 1024 passes "at least 200 KB" and
// 1048576 passes "at most 1 MB". A size of 0 is judged like any other.
TEST(HeaderCheckRules, SizeRulesOverATable)
{
    struct Case {
        qint64 size;
        SizeRule one;
        SizeRule two;
        bool fetch;
        const char* reason;
    };
    // The fields are: switched on, comparison, number, unit. Comparisons 0 to 5 are smaller, at
    // most, larger, at least, equal and not equal; units 0 to 2 are bytes, KB and MB. This one
    // therefore demands 200 * 1024 bytes or more.
    const SizeRule atLeast200K{1, 3, 200, 1};
    const SizeRule atMost1M{1, 1, 1, 2};
    // The last two cases pin down the limit that rule 2 keeps. Its unit 9 is unknown, so rule 1's
    // limit of 1 byte stays: 5 is larger than 1 and passes, but 5 is not smaller than 1 and fails.
    // A limit of 7 would turn both results round.
    const Case cases[] = {
        {0, atLeast200K, {}, false, "[Too small]"},
        {0, {1, 0, 1, 2}, {}, true, ""},
        {100 * 1024, atLeast200K, atMost1M, false, "[Too small]"},
        {200 * 1024, atLeast200K, atMost1M, true, ""},
        {1048576, atLeast200K, atMost1M, true, ""},
        {2 * 1048576, atLeast200K, atMost1M, false, "[Too big]"},
        {10, {0, 3, 200, 1}, {1, 2, 100, 0}, true, ""}, // rule 2 alone is never tested
        {10, {1, 0, 10, 0}, {}, false, "[Too big]"},
        {10, {1, 2, 10, 0}, {}, false, "[Too small]"},
        {10, {1, 4, 11, 0}, {}, false, "[Size <>]"},
        {10, {1, 5, 10, 0}, {}, false, "[Size =]"},
        {10, {1, 4, 10, 0}, {}, true, ""},
        {10, {1, 7, 10, 0}, {}, false, ""},        // an unknown comparison fails without a reason
        {5, {1, 3, 1, 9}, {}, true, ""},           // an unknown unit keeps the limit at 0
        {5, {1, 3, 1, 0}, {1, 2, 7, 9}, true, ""}, // and rule 2 keeps rule 1's limit
        {5, {1, 3, 1, 0}, {1, 0, 7, 9}, false, "[Too big]"},
    };
    for (const Case& k : cases) {
        HeadRules rules;
        rules.size1 = k.one;
        rules.size2 = k.two;
        // An image type is used because HTML pages are exempt from the rules, as the end of the
        // next test shows.
        const auto verdict = engine::judgeHead(HeadFacts{QStringLiteral("image/png"), QString(), k.size},
                                               rules);
        EXPECT_EQ(verdict.fetch, k.fetch) << k.size << " rule " << k.one.rule;
        EXPECT_EQ(verdict.reason, QLatin1String(k.reason)) << k.size << " rule " << k.one.rule;
    }
}

// Handling 1 fetches over an existing copy only when the reply is strictly newer, so an equal date
// gives [Older] and a reply without a date is fetched. Handling 3 rejects any existing copy
// whatever its date, while 0 and 2 fetch regardless.
TEST(HeaderCheckRules, ExistingFileRulesOverATable)
{
    const QDateTime saved(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
    struct Case {
        qint64 handling;
        bool exists;
        QDateTime reply;
        const char* modified;
        bool fetch;
        const char* reason;
    };
    const Case cases[] = {
        {1, true, saved.addSecs(1), "x", true, ""},
        {1, true, saved, "x", false, "[Older]"},
        {1, true, saved.addDays(-1), "x", false, "[Older]"},
        {1, true, {}, "", true, ""}, // no Last-Modified
        {1, false, saved.addDays(-1), "x", true, ""},
        {3, true, {}, "", false, "[Exists]"},
        {3, false, {}, "", true, ""},
        {0, true, saved.addDays(-1), "x", true, ""},
        {2, true, saved.addDays(-1), "x", true, ""},
    };
    for (const Case& k : cases) {
        HeadRules rules;
        rules.fileHandling = k.handling;
        rules.fileExists = k.exists;
        rules.fileModified = saved;
        rules.replyModified = k.reply;
        // The header text is just "x" or empty. The date that is compared comes from
        // replyModified, which the caller has already parsed.
        const auto verdict = engine::judgeHead(
            HeadFacts{QStringLiteral("application/pdf"), QLatin1String(k.modified), 10}, rules);
        EXPECT_EQ(verdict.fetch, k.fetch) << k.handling << k.exists;
        EXPECT_EQ(verdict.reason, QLatin1String(k.reason)) << k.handling << k.exists;
    }
    // Both rules would reject this reply: the copy exists, and 99 bytes are not smaller than 1.
    // The HTML type lets it through all the same, and the charset behind the semicolon must not
    // hide that type.
    HeadRules rejecting;
    rejecting.fileHandling = 3;
    rejecting.fileExists = true;
    rejecting.size1 = {1, 0, 1, 0};
    const auto page = engine::judgeHead(HeadFacts{QStringLiteral("text/html;charset=x"), QString(), 99},
                                        rejecting);
    EXPECT_TRUE(page.fetch);
    EXPECT_EQ(page.reason, u"");
}

TEST(HeaderCheckRules, FactsAreReadFromTheWholeTextWithLineEndsNormalised)
{
    // Mixes a lone LF, a lone CR and a CRLF. Each becomes one CRLF, so the closing pair of LFs
    // turns into the blank line that ends the header block.
    const QString text = engine::withLineBreaks(
        QStringLiteral("HTTP/1.1 200 OK\ncontent-type: text/html; charset=x\rContent-Length: 1234.7\r\n"
                       "Last-Modified:  Sat, 07 Mar 2026 09:00:00 GMT \n\n"),
        QStringLiteral("\r\n"));
    EXPECT_TRUE(text.contains(u"\r\n\r\n"));
    const HeadFacts f = engine::readHeadFacts(text, QStringLiteral("\r\n"));
    // The header name is matched without regard to case, the type is cut at the semicolon, 1234.7
    // is cut to 1234, and the spaces around the date go.
    EXPECT_EQ(f.type, u"text/html");
    EXPECT_EQ(f.size, 1234);
    EXPECT_EQ(f.lastModified, u"Sat, 07 Mar 2026 09:00:00 GMT");
    // Without a space after the colon neither header is recognised, so the facts keep their empty
    // values.
    const HeadFacts glued = engine::readHeadFacts(
        QStringLiteral("Content-Type:text/html\r\nContent-Length:55\r\n"), QStringLiteral("\r\n"));
    EXPECT_EQ(glued.type, u"");
    EXPECT_EQ(glued.size, 0);
}

TEST(HeaderCheckRules, HeadersTakenApartGiveTheFactsOfTheirText)
{
    using platform::HttpHeader;
    // Besides the plain set, the cases cover no headers at all and a repeated Content-Type with a
    // length that is no number. The two readers must agree on which type counts and what size
    // results.
    const QList<QList<HttpHeader>> cases = {
        {},
        {{"content-type", "text/html; charset=x"},
         {"Content-Length", "1234.7"},
         {"Last-Modified", "Sat, 07 Mar 2026 09:00:00 GMT"}},
        {{"Content-Type", "application/pdf"}, {"Content-Type", "image/png"}, {"content-length", "abc"}},
    };
    for (const QList<HttpHeader>& headers : cases) {
        // The same headers are written out as text, with a colon and a space because the text
        // reader needs both, and then read by each overload.
        QString text = QStringLiteral("HTTP/1.1 200 OK");
        for (const HttpHeader& h : headers)
            text += QStringLiteral("\r\n") + QString::fromUtf8(h.name + ": " + h.value);
        const HeadFacts fromText = engine::readHeadFacts(text + QStringLiteral("\r\n\r\n"),
                                                         QStringLiteral("\r\n"));
        const HeadFacts fromParts = engine::readHeadFacts(headers);
        EXPECT_EQ(fromParts.type, fromText.type) << text.toStdString();
        EXPECT_EQ(fromParts.size, fromText.size) << text.toStdString();
        EXPECT_EQ(fromParts.lastModified, fromText.lastModified) << text.toStdString();
    }
}

namespace {
// The rule tests above call plain functions and need no fixture. They carry another suite name
// because GoogleTest does not allow TEST and TEST_F under one name.
class HeaderCheck : public EngineTest {};
} // namespace

TEST_F(HeaderCheck, APageIsFetchedAfterItsHeadersAndAFileFailingARuleIsSkipped)
{
    server.route("/page.html", route::page("<html>page</html>"));
    // 5000 bytes are more than the 1024 allowed below, so this file has to fail the size rule.
    server.route("/big.pdf", route::page(QByteArray(5000, 'p'), "application/pdf"));
    window.addRow(server.url(QStringLiteral("/page.html")));
    window.addRow(server.url(QStringLiteral("/big.pdf")));
    auto c = connection(server.url(QStringLiteral("/page.html")));
    c->Prefs_HeadBeforeGet = 1;
    c->Prefs_FileSize1 = 1;
    c->Prefs_FileSize1Rule = 0;
    c->Prefs_FileSize1Size = 1;
    c->Prefs_FileSize1Unit = 1; // smaller than 1 KB
    c->Init();
    // A single connection works through both rows and finishes once, so finishes == 1 means that
    // the second row has been decided too.
    c->Connect();
    ASSERT_TRUE(waitUntil([&] { return window.finishes == 1; }));
    QStringList methods;
    for (const RecordedRequest& r : server.requests())
        methods << QString::fromLatin1(r.method + ' ' + r.path());
    // The order shows the page's headers asked for before its body, and the missing GET for
    // big.pdf shows that a rejected file is never downloaded.
    EXPECT_EQ(methods, (QStringList{"HEAD /page.html", "GET /page.html", "HEAD /big.pdf"}));
    EXPECT_EQ(window.cell(0, 3), u"text/html");
    EXPECT_EQ(window.lock(1), u"Done");
    EXPECT_EQ(window.cell(1, 3), u"[Too big]");
    EXPECT_EQ(window.cell(1, 4), u"Skipped");
}

TEST_F(HeaderCheck, AnIncompleteHeaderBlockChangesNothing)
{
    window.addRow(QStringLiteral("http://h/"));
    auto c = connection(QStringLiteral("http://h/"));
    P::command(*c) = QStringLiteral("HEAD");
    // The block breaks off after a complete line but without the blank line that ends it, so
    // nothing in it may be judged yet.
    c->HTTP_Buffer = "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\n";
    // Init is not called in this test, so the line break is set by hand.
    P::crlf(*c) = QStringLiteral("\r\n");
    // The empty array adds nothing; the call has only the buffer to work on. The buffer and the
    // HEAD command must both survive, so that more data can complete the block.
    c->HTTP_ProcessData(QByteArray());
    EXPECT_EQ(window.eventsStartingWith(QStringLiteral("cell ")), QStringList());
    EXPECT_EQ(c->HTTP_Buffer, "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\n");
    EXPECT_EQ(P::command(*c), u"HEAD");
}

// The saved copy is looked for where saving would put it: downloads/h/f.pdf.
TEST_F(HeaderCheck, ExistingFileRulesLookAtTheSavedCopyOnlyWhileSavingIsOn)
{
    QDir().mkpath(downloads() + QStringLiteral("/h"));
    QFile copy(downloads() + QStringLiteral("/h/f.pdf"));
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    copy.write("old");
    copy.flush(); // a later flush would set the time again
    // Exactly the date in sameDate, so the two replies test the boundary: equal is rejected, one
    // second later is accepted.
    copy.setFileTime(QDateTime(QDate(2026, 3, 7), QTime(9, 0), Qt::UTC), QFileDevice::FileModificationTime);
    copy.close();
    window.addRow(QStringLiteral("http://h/f.pdf"));
    const QByteArray sameDate = "HTTP/1.1 200 OK\r\nContent-Type: application/pdf\r\n"
                                "Last-Modified: Sat, 07 Mar 2026 09:00:00 GMT\r\n\r\n";
    const QByteArray newer = "HTTP/1.1 200 OK\r\nContent-Type: application/pdf\r\n"
                             "Last-Modified: Sat, 07 Mar 2026 09:00:01 GMT\r\n\r\n";
    struct Case {
        qint64 handling;
        bool saving;
        QByteArray reply;
        const char* type;
    };
    const Case cases[] = {
        {1, true, sameDate, "[Older]"}, // the same date counts as older
        {1, true, newer, ""},           {3, true, newer, "[Exists]"},
        {3, false, newer, ""}, // with saving off there is never a copy
        {1, false, sameDate, ""},
    };
    for (const Case& k : cases) {
        // Gives the row back to connection 0, the default id of connection(), and clears the type
        // cell, so no reason from the case before can satisfy the check.
        window.rows[0].cells[15] = QStringLiteral("0");
        window.rows[0].cells[3].clear();
        auto c = connection(QStringLiteral("http://h/f.pdf"));
        c->Prefs_HeadBeforeGet = 1;
        c->Prefs_SaveFile = k.saving;
        c->Prefs_FileHandling = k.handling;
        // The map is filled from index 1 and the list from 0, hence column - 1 below.
        c->Prefs_etx_map.redim(1, 9);
        const QStringList row = {"PDF", "application/pdf", ".pdf", "pdf", "", "", "1", "0", "0"};
        for (int column = 1; column <= 9; ++column)
            c->Prefs_etx_map.at(1, column) = row[column - 1];
        c->Init();
        // The reply is handed in directly, so the local server plays no part and host h is not
        // needed for the verdict.
        c->HTTP_ProcessData(k.reply);
        // An empty cell means that no rule rejected the file.
        EXPECT_EQ(window.cell(0, 3), QLatin1String(k.type)) << k.handling << k.saving;
        // A reply that passes leads on to a GET, so the connection is stopped before the next case
        // uses the same row.
        c->Disconnect();
    }
}
