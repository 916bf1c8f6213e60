// Whole crawls with a crawl session alone, in a binary that links no Qt Widgets: a fixture site on
// the local test server crawled from the start to its completion message over one and several
// connections, paused and resumed, cancelled, a refused start text, and a generated site on
// nginx. What a window would show is read from the session's signals.
#include <map>
#include <memory>
#include <set>

#include <QSemaphore>
#include <QThreadPool>
#include <QTimer>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include "AppFixture.h"
#include "NginxServer.h"
#include "PauseChecks.h"
#include "QtPrinters.h"
#include "SiteGenerator.h"
#include "TestHttpServer.h"
#include "base/FileIO.h"
#include "crawl/CrawlSession.h"
#include "crawl/CrawlSettingsSnapshot.h"
#include "crawl/QueueModel.h"
#include "engine/HTTP_InterfaceHandler.h"
#include "engine/HTTP_Socket.h"
#include "platform/Activity.h"
#include "platform/Beep.h"
#include "platform/Keyboard.h"

using namespace ferrovane;
using namespace ferrovane::testing;

namespace {

QByteArray html(const QByteArray& title, const QByteArray& body)
{
    return "<html><head><title>" + title + "</title></head><body>\n" + body + "</body></html>\n";
}

// An index linking to eight pages that link on to each other, to themselves with a fragment,
// back through a dot segment and to one of them by its whole address, some answered late; a
// redirect and a missing page; a valid address met on every page (first in other letter case)
// and one invalid address.
QStringList serveSite(TestHttpServer& server, int pages = 8)
{
    QStringList paths{QStringLiteral("/")};
    QByteArray index;
    for (int i = 1; i <= pages; ++i)
        index += "<a href=\"p" + QByteArray::number(i) + ".html\">page</a>\n";
    index += "<a href=\"old.html\">old</a><a href=\"missing.html\">missing</a>\n";
    index += "<p>Sales@Example.com</p><p>bad@example</p>\n";
    server.route("/", route::page(html("Home", index)));
    const QByteArray host = server.url(QStringLiteral("")).toLatin1();
    for (int i = 1; i <= pages; ++i) {
        const QByteArray n = QByteArray::number(i);
        const QByteArray next = QByteArray::number(i % pages + 1);
        const QByteArray page = reply::page(
            html("Page " + n, "<a href=\"p" + next + ".html\">next</a>\n<a href=\"p" + n
                                  + ".html#top\">top</a><a href=\"../p1.html\">first</a><a href=\"" + host
                                  + "/p2.html\">second</a>\n<p>person" + n
                                  + "@example.com</p><p>sales@example.com</p>\n"));
        server.route("/p" + n + ".html", i % 3 == 0 ? route::slow(40, page) : route::fixed(page));
        paths << QStringLiteral("/p%1.html").arg(i);
    }
    server.route("/old.html", route::redirect(301, "/new.html"));
    server.route("/new.html", route::page(html("New", "<a href=\"p1.html\">known</a>")));
    server.route("/missing.html", route::status(404));
    paths << QStringLiteral("/old.html") << QStringLiteral("/new.html") << QStringLiteral("/missing.html");
    return paths;
}

class CrawlSessionTest : public AppFixture {
protected:
    CrawlSessionTest()
        : beepSeam(beeper)
        , keyboardSeam(keyboard)
        , activitySeam(activities)
    {
        useLogFoldersUnderRoot();
        app->Prefs_SetDefaults();
        app->Map_Init();

        QObject::connect(&session, &CrawlSession::stateChanged,
                         [this](CrawlState s) { states.push_back(s); });
        QObject::connect(&session, &CrawlSession::textChanged,
                         [this](CrawlText which, const QString& text) { texts[which] = text; });
        QObject::connect(&session, &CrawlSession::addressesFiled, [this](const QList<FiledAddress>& filed) {
            for (const FiledAddress& a : filed)
                this->filed[a.verdict] << a.email;
        });
        QObject::connect(&session, &CrawlSession::crawlEnded, [this] { ++ends; });
    }

    ~CrawlSessionTest() override { flushDeferredDeletes(); }

    // The settings a window takes from the application's, for n connections and a quick pace,
    // crawling the whole site.
    CrawlSettings settingsFor(int connections) const
    {
        app->Prefs_Connections = connections;
        app->Prefs_Bandwidth = 20;
        app->Prefs_TimeOut = 5;
        app->Prefs_LogTransactions = 0;
        app->Prefs_Download_Path = root.path() + QStringLiteral("/Downloads");
        return crawlSettingsSnapshot(*app, false, 1);
    }

    void start(const QString& text, int connections = 3)
    {
        session.setSettings(settingsFor(connections));
        session.setStartInput(text, QStringLiteral("Untitled"), StringTable(0, 5));
        session.Dump_Start();
    }

    bool waitIdle(int timeoutMs = 20000)
    {
        return waitUntil([this] { return session.crawlState() == CrawlState::Idle; }, timeoutMs);
    }

    QString status() const { return texts.value(CrawlText::GeneralStatus); }

    std::map<QString, int> requestCounts() const
    {
        std::map<QString, int> counts;
        for (const RecordedRequest& r : server.requests())
            counts[QString::fromLatin1(r.path())] += 1;
        return counts;
    }

    // The paths of the queue rows in one lock state (done, or held by a connection).
    QSet<QString> pathsIn(QueueRow::Lock state) const
    {
        QSet<QString> paths;
        for (int r = 0; r < session.queue().count(); ++r)
            if (session.queue().lockState(r) == state)
                paths.insert(QUrl(session.queue().cell(r, QueueRow::URL)).path());
        return paths;
    }

    QSet<QString> donePaths() const { return pathsIn(QueueRow::Lock::Done); }

    // The pages whose reply is complete and whose findings a worker is still working out.
    QSet<QString> pathsBeingAnalysed() const
    {
        QSet<QString> paths;
        for (int i = 0; i <= session.pool().upperBound(); ++i)
            if (const std::shared_ptr<HTTP_Socket>& s = session.pool().at(i); s && s->State().isAnalysing())
                paths.insert(QUrl(session.queue().cell(int(s->PageIndex()), QueueRow::URL)).path());
        return paths;
    }

    bool poolEmpty() const
    {
        for (int i = 0; i <= session.pool().upperBound(); ++i)
            if (session.pool().at(i))
                return false;
        return true;
    }

    platform::CountingBeeper beeper;
    platform::ScopedSeam<platform::Beeper> beepSeam;
    platform::FixedKeyboard keyboard;
    platform::ScopedSeam<platform::Keyboard> keyboardSeam;
    platform::RecordingActivityService activities;
    platform::ScopedSeam<platform::ActivityService> activitySeam;
    TestHttpServer server;
    CrawlSession session;
    std::vector<CrawlState> states;
    QHash<CrawlText, QString> texts;
    QHash<AddressVerdict, QStringList> filed;
    int ends = 0;
};

class WholeSessionCrawl : public CrawlSessionTest, public ::testing::WithParamInterface<int> {};

} // namespace

TEST_P(WholeSessionCrawl, ASiteIsCrawledToTheCompletionMessageWithEveryPathRequestedOnce)
{
    const QStringList paths = serveSite(server);
    std::set<int> claimers;
    QObject::connect(&session.queue(), &QAbstractItemModel::dataChanged, &session,
                     [&](const QModelIndex& from, const QModelIndex& to) {
                         for (int r = from.row(); r <= to.row(); ++r)
                             if (session.queue().lockState(r) == QueueRow::Lock::Claimed)
                                 claimers.insert(session.queue().holder(r));
                     });
    start(server.url(), GetParam());
    EXPECT_EQ(session.crawlState(), CrawlState::Running);
    EXPECT_EQ(activities.alive(), 1);
    ASSERT_TRUE(waitIdle());

    const int rows = int(paths.size());
    EXPECT_EQ(status(), QStringLiteral("Web site process complete. %1 file(s) processed!").arg(rows));
    EXPECT_EQ(states, (std::vector<CrawlState>{CrawlState::Running, CrawlState::Idle}));
    EXPECT_EQ(ends, 1);
    ASSERT_EQ(session.queue().count(), rows);
    EXPECT_EQ(session.queue().doneCount(), rows);
    QStringList statusTexts;
    for (int r = 0; r < rows; ++r) {
        EXPECT_EQ(session.queue().cell(r, QueueRow::LockMark), QStringLiteral("Done")) << r;
        statusTexts << session.queue().cell(r, QueueRow::StatusText);
    }
    EXPECT_TRUE(statusTexts.contains(QStringLiteral("[Error 404]")));
    std::map<QString, int> expected;
    for (const QString& p : paths)
        expected[p] = 1;
    EXPECT_EQ(requestCounts(), expected);
    if (GetParam() > 1)
        EXPECT_GT(claimers.size(), 1u) << "the starter brought further connections in";
    else
        EXPECT_EQ(claimers, std::set<int>{0}) << "a setting below 1 counts as one connection";

    EXPECT_EQ(texts.value(CrawlText::DownloadCount), QStringLiteral("%1/%1").arg(rows));
    EXPECT_EQ(texts.value(CrawlText::ConnectionStatus), QStringLiteral("Idle..."));
    EXPECT_EQ(session.finishedRows(), rows);
    EXPECT_GT(session.bytesReceived(), 0);
    EXPECT_EQ(session.validCount(), 9);
    EXPECT_EQ(session.duplicateCount(), 8);
    EXPECT_EQ(session.badCount(), 1);
    // Every filed address was published before the end, in filing order.
    EXPECT_EQ(filed.value(AddressVerdict::Valid).size(), 9);
    EXPECT_EQ(filed.value(AddressVerdict::Valid).first(), QStringLiteral("Sales@Example.com"));
    EXPECT_EQ(filed.value(AddressVerdict::Duplicate).size(), 8);
    EXPECT_EQ(filed.value(AddressVerdict::Bad), QStringList{QStringLiteral("bad@example")});
    EXPECT_EQ(activities.alive(), 0);
    EXPECT_EQ(activities.reasons.size(), 1);
    EXPECT_TRUE(poolEmpty());
    EXPECT_EQ(beeper.count, 0) << "the end sound is the window's";
}

INSTANTIATE_TEST_SUITE_P(Connections, WholeSessionCrawl, ::testing::Values(0, 1, 4, 6));

TEST_F(CrawlSessionTest, EachFinishedRowAndTheDocumentPictureShowTheIconOfTheRowsOwnKindOfFile)
{
    // Kinds one after another and again, so that a kind is never answered with the last one's.
    const QStringList pages = {"/a.htm", "/b.html", "/c.htm", "/d.htm", "/e.html", "/f.php", "/g.htm"};
    QByteArray index;
    for (const QString& p : pages)
        index += "<a href=\"" + p.mid(1).toUtf8() + "\">x</a>";
    server.route("/", route::page(html("Home", index)));
    for (const QString& p : pages)
        server.route(p.toUtf8(), route::page(html("Page", "<p>none</p>")));
    QHash<QString, QIcon> icons;
    QHash<QString, int> asked;
    session.setIconSource([&](const QString& type, const QString& url, qint64 mode, qint64, qint64) {
        const QString path = QUrl(url).path();
        const QString kind = type + u' ' + QString::number(mode) + u' ' + path.mid(path.lastIndexOf(u'.') + 1);
        ++asked[kind];
        QPixmap picture(16, 16);
        picture.fill(QColor::fromRgb(quint32(qHash(kind))));
        return icons[kind] = QIcon(picture);
    });
    QStringList documents;
    QObject::connect(&session, &CrawlSession::pictureChanged, [&](CrawlPicture which, const QPixmap& picture) {
        // The end's picture is none.
        if (which == CrawlPicture::Document && !picture.isNull())
            documents << QString::number(picture.toImage().pixel(0, 0), 16);
    });
    start(server.url(), 1);
    ASSERT_TRUE(waitIdle());

    ASSERT_EQ(session.queue().count(), 1 + int(pages.size()));
    QStringList expectedDocuments;
    for (int r = 1; r < session.queue().count(); ++r) {
        const QString path = QUrl(session.queue().cell(r, QueueRow::URL)).path();
        const QString extension = path.mid(path.lastIndexOf(u'.') + 1);
        const QIcon shown = session.queue().picture(r).value<QIcon>();
        EXPECT_EQ(shown.cacheKey(), icons.value("text/html 2 " + extension).cacheKey()) << r;
        expectedDocuments << QString::number(icons.value("text/html 0 " + extension).pixmap(16, 16).toImage().pixel(0, 0), 16);
    }
    for (const QString& d : expectedDocuments)
        EXPECT_TRUE(documents.contains(d));
    for (auto it = asked.cbegin(); it != asked.cend(); ++it)
        EXPECT_EQ(it.value(), 1) << "each kind is made once: " << it.key().toStdString();
}

TEST_F(CrawlSessionTest, PauseFreesTheUnfinishedRowsAndResumeCompletesWithoutRefetchingFinishedPages)
{
    const QStringList paths = serveSite(server);
    server.route("/p5.html", route::slow(800, reply::page(html("Slow", "<p>slow@example.com</p>"))));
    start(server.url());
    ASSERT_TRUE(waitUntil([&] { return !server.requestsFor("/p5.html").isEmpty(); }));
    // The rows held when the pause comes have their requests out; the pause drops them, except
    // those whose reply is complete and being analysed: their findings are applied while paused.
    const QSet<QString> heldAtPause = pathsIn(QueueRow::Lock::Claimed);
    const QSet<QString> completeAtPause = pathsBeingAnalysed();

    session.Dump_Pause();
    EXPECT_EQ(session.crawlState(), CrawlState::Paused);
    EXPECT_EQ(status(), QStringLiteral("Process paused!"));
    EXPECT_TRUE(poolEmpty());
    EXPECT_EQ(activities.alive(), 0);
    const QSet<QString> doneAtPause = donePaths();
    EXPECT_FALSE(doneAtPause.contains(QStringLiteral("/p5.html")));
    // The freed rows show nothing of the connection that held them.
    for (int r = 0; r < session.queue().count(); ++r) {
        if (session.queue().lockState(r) == QueueRow::Lock::Done
            || completeAtPause.contains(QUrl(session.queue().cell(r, QueueRow::URL)).path()))
            continue;
        EXPECT_EQ(session.queue().cell(r, QueueRow::LockMark), QString()) << r;
        EXPECT_EQ(session.queue().cell(r, QueueRow::StatusText), QString()) << r;
        EXPECT_EQ(session.queue().cell(r, QueueRow::TypeText), QString()) << r;
    }
    const std::map<QString, int> countsAtPause = requestCounts();
    // A reply to a dropped connection never reaches the paused session, and nothing new is asked
    // for (a request sent just before the pause may reach the server meanwhile).
    spinFor(900);
    EXPECT_EQ(donePaths(), doneAtPause | completeAtPause);
    EXPECT_EQ(ends, 0);
    for (const auto& [path, n] : requestCounts())
        EXPECT_TRUE(doneAtPause.contains(path) || heldAtPause.contains(path)) << path.toStdString();

    session.Dump_Start();
    EXPECT_EQ(session.crawlState(), CrawlState::Running);
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(status(), QStringLiteral("Web site process complete. %1 file(s) processed!").arg(paths.size()));
    expectFetchedOnceMore(requestCounts(), paths, doneAtPause, heldAtPause, completeAtPause, countsAtPause);
    EXPECT_EQ(server.requestsFor("/").size(), 1) << "the start page is not fetched again";
    EXPECT_EQ(states, (std::vector<CrawlState>{CrawlState::Running, CrawlState::Paused, CrawlState::Running,
                                               CrawlState::Idle}));
    EXPECT_EQ(ends, 1);
}

enum class WhileAnalysed { Paused, PausedAndResumed, Cancelled };

class PageAnalysedAtThePause : public CrawlSessionTest,
                               public ::testing::WithParamInterface<WhileAnalysed> {};

// The start page's reply is in and its findings are not applied yet when the user acts: the
// action is posted as the reply is handled, so it runs before the findings are applied.
TEST_P(PageAnalysedAtThePause, ItsFindingsAreAppliedOnceUnlessTheCrawlIsCancelled)
{
    const QStringList paths = serveSite(server);
    bool posted = false;
    bool acted = false;
    QSet<QString> analysedWhenActing;
    auto act = [&] {
        acted = true;
        analysedWhenActing = pathsBeingAnalysed();
        session.Dump_Pause();
        EXPECT_EQ(status(), QStringLiteral("Process paused!"));
        EXPECT_TRUE(poolEmpty());
        EXPECT_EQ(session.queue().lockState(0), QueueRow::Lock::Claimed) << "the page is not given up";
        if (GetParam() == WhileAnalysed::PausedAndResumed) {
            // The resume comes first: the connection goes on from its page.
            session.Dump_Start();
            EXPECT_EQ(session.crawlState(), CrawlState::Running);
            EXPECT_EQ(requestCounts(), (std::map<QString, int>{{QStringLiteral("/"), 1}}));
        } else if (GetParam() == WhileAnalysed::Cancelled) {
            session.Dump_Cancel();
            session.Dump_Finish(QStringLiteral("Process canceled by user."), QPixmap());
        }
    };
    // The reply's media type is shown as the reply is handled.
    QObject::connect(&session.queue(), &QAbstractItemModel::dataChanged, &session, [&] {
        if (posted || session.queue().count() == 0 || session.queue().cell(0, QueueRow::TypeText).isEmpty())
            return;
        posted = true;
        QMetaObject::invokeMethod(&session, act, Qt::QueuedConnection);
    });
    start(server.url(), 1);
    ASSERT_TRUE(waitUntil([&] { return acted; }));
    EXPECT_EQ(analysedWhenActing, QSet<QString>{QStringLiteral("/")});

    switch (GetParam()) {
    case WhileAnalysed::Paused:
        ASSERT_TRUE(waitUntil([&] { return donePaths().contains(QStringLiteral("/")); }));
        // Applied while paused: its links are queued and its addresses filed, nothing is fetched.
        EXPECT_EQ(session.crawlState(), CrawlState::Paused);
        EXPECT_EQ(status(), QStringLiteral("Process paused!"));
        // Every page but the redirect's target, which only the redirect names.
        EXPECT_EQ(session.queue().count(), paths.size() - 1);
        EXPECT_EQ(filed.value(AddressVerdict::Valid), QStringList{QStringLiteral("Sales@Example.com")});
        EXPECT_EQ(filed.value(AddressVerdict::Bad), QStringList{QStringLiteral("bad@example")});
        spinFor(100);
        EXPECT_EQ(requestCounts(), (std::map<QString, int>{{QStringLiteral("/"), 1}}));
        EXPECT_TRUE(poolEmpty());
        session.Dump_Start();
        break;
    case WhileAnalysed::PausedAndResumed:
        break;
    case WhileAnalysed::Cancelled:
        // The page's findings come back from the pool after the cancel, and are dropped.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::sendPostedEvents();
        // A cancel ends as a cancel.
        EXPECT_EQ(session.crawlState(), CrawlState::Idle);
        EXPECT_EQ(status(), QStringLiteral("Process canceled by user."));
        EXPECT_EQ(session.queue().count(), 1);
        EXPECT_EQ(session.queue().cell(0, QueueRow::LockMark), QStringLiteral("Cancelled"));
        EXPECT_TRUE(filed.isEmpty());
        EXPECT_EQ(requestCounts(), (std::map<QString, int>{{QStringLiteral("/"), 1}}));
        EXPECT_EQ(ends, 1);
        return;
    }
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(status(), QStringLiteral("Web site process complete. %1 file(s) processed!").arg(paths.size()));
    std::map<QString, int> once;
    for (const QString& p : paths)
        once[p] = 1;
    EXPECT_EQ(requestCounts(), once);
    EXPECT_EQ(filed.value(AddressVerdict::Valid).size(), 9);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(poolEmpty());
}

INSTANTIATE_TEST_SUITE_P(Acts, PageAnalysedAtThePause,
                         ::testing::Values(WhileAnalysed::Paused, WhileAnalysed::PausedAndResumed,
                                           WhileAnalysed::Cancelled));

namespace {

// Takes every worker of the pool until released: pages handed over meanwhile wait for analysis.
class PoolHold {
public:
    PoolHold()
    {
        QThreadPool& pool = *QThreadPool::globalInstance();
        pool.waitForDone();
        for (int i = 0; i < m_workers; ++i)
            pool.start([this] {
                m_taken.release();
                m_gate.acquire();
            });
        m_taken.acquire(m_workers);
    }
    ~PoolHold()
    {
        release();
        QThreadPool::globalInstance()->waitForDone();
    }
    void release()
    {
        if (!std::exchange(m_released, true))
            m_gate.release(m_workers);
    }

private:
    const int m_workers = QThreadPool::globalInstance()->maxThreadCount();
    QSemaphore m_gate;
    QSemaphore m_taken;
    bool m_released = false;
};

} // namespace

enum class WhileAhead { Runs, Paused, Cancelled };

class RequestAhead : public CrawlSessionTest, public ::testing::WithParamInterface<WhileAhead> {};

// One connection, four start rows and no analysis for now: the second row is asked for while the
// first page waits, and its reply waits for that page. Nothing else is asked meanwhile.
TEST_P(RequestAhead, TheNextRowIsAskedForWhileThePageWaitsAndPagesAreAppliedInTheirOrder)
{
    QStringList valid;
    for (int i = 1; i <= 4; ++i) {
        const QByteArray n = QByteArray::number(i);
        server.route("/p" + n + ".html", route::page(html("Page " + n, "<p>person" + n + "@example.com</p>")));
        valid << QStringLiteral("person%1@example.com").arg(i);
    }
    auto row = [&](int page) {
        for (int r = 0; r < session.queue().count(); ++r)
            if (QUrl(session.queue().cell(r, QueueRow::URL)).path() == QStringLiteral("/p%1.html").arg(page))
                return r;
        return -1;
    };
    const auto firstTwo = std::map<QString, int>{{QStringLiteral("/p1.html"), 1}, {QStringLiteral("/p2.html"), 1}};
    {
        PoolHold hold;
        start(server.url(QStringLiteral("/p[1-4].html")), 1);
        ASSERT_TRUE(waitUntil([&] { return requestCounts().size() == 2; }));
        spinFor(100);
        EXPECT_EQ(requestCounts(), firstTwo);
        EXPECT_EQ(session.queue().lockState(row(1)), QueueRow::Lock::Claimed);
        EXPECT_EQ(session.queue().lockState(row(2)), QueueRow::Lock::Claimed);
        EXPECT_TRUE(session.queue().cell(row(2), QueueRow::TypeText).isEmpty())
            << "its reply waits for the page before it";
        EXPECT_TRUE(filed.isEmpty());
        switch (GetParam()) {
        case WhileAhead::Runs:
            break;
        case WhileAhead::Paused:
            session.Dump_Pause();
            EXPECT_EQ(status(), QStringLiteral("Process paused!"));
            EXPECT_TRUE(poolEmpty());
            EXPECT_EQ(session.queue().lockState(row(1)), QueueRow::Lock::Claimed) << "the page is kept";
            EXPECT_EQ(session.queue().lockState(row(2)), QueueRow::Lock::Free) << "the request ahead is dropped";
            break;
        case WhileAhead::Cancelled:
            session.Dump_Cancel();
            session.Dump_Finish(QStringLiteral("Process canceled by user."), QPixmap());
            break;
        }
    }
    QCoreApplication::sendPostedEvents();
    switch (GetParam()) {
    case WhileAhead::Runs:
        break;
    case WhileAhead::Paused:
        // The kept page is applied while paused, and nothing is asked for.
        ASSERT_TRUE(waitUntil([&] { return session.queue().lockState(row(1)) == QueueRow::Lock::Done; }));
        spinFor(50);
        EXPECT_EQ(session.crawlState(), CrawlState::Paused);
        EXPECT_EQ(filed.value(AddressVerdict::Valid), QStringList{valid.front()});
        EXPECT_EQ(requestCounts(), firstTwo);
        session.Dump_Start();
        break;
    case WhileAhead::Cancelled:
        spinFor(50);
        EXPECT_EQ(session.crawlState(), CrawlState::Idle);
        EXPECT_EQ(status(), QStringLiteral("Process canceled by user."));
        for (int r = 0; r < session.queue().count(); ++r)
            EXPECT_EQ(session.queue().cell(r, QueueRow::LockMark), QStringLiteral("Cancelled")) << r;
        EXPECT_TRUE(filed.isEmpty());
        EXPECT_EQ(requestCounts(), firstTwo);
        EXPECT_EQ(ends, 1);
        return;
    }
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(status(), QStringLiteral("Web site process complete. 4 file(s) processed!"));
    EXPECT_EQ(filed.value(AddressVerdict::Valid), valid);
    std::map<QString, int> once;
    for (int i = 1; i <= 4; ++i)
        once[QStringLiteral("/p%1.html").arg(i)] = 1;
    // A request ahead dropped by the pause is asked again after the resume.
    if (GetParam() == WhileAhead::Paused)
        once[QStringLiteral("/p2.html")] = 2;
    EXPECT_EQ(requestCounts(), once);
    for (int r = 0; r < session.queue().count(); ++r)
        EXPECT_EQ(session.queue().lockState(r), QueueRow::Lock::Done) << r;
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(poolEmpty());
}

INSTANTIATE_TEST_SUITE_P(Acts, RequestAhead,
                         ::testing::Values(WhileAhead::Runs, WhileAhead::Paused, WhileAhead::Cancelled));

// The page is worked out as it arrives with the rules of its request; rules changed meanwhile
// are those its links are judged by.
TEST_F(CrawlSessionTest, ASkipRuleGivenWhileThePageIsOnItsWayAppliesToItsLinks)
{
    const QStringList paths = serveSite(server);
    server.route(
        "/",
        route::slow(300, reply::page(html("Home", "<a href=\"p1.html\">1</a><a href=\"p3.html\">3</a>"))));
    start(server.url(), 1);
    ASSERT_TRUE(waitUntil([&] { return !server.requestsFor("/").isEmpty(); }));
    StringTable rules(1, 3);
    rules.at(1, 1) = QStringLiteral("2"); // the address contains
    rules.at(1, 2) = QStringLiteral("p3.html");
    rules.at(1, 3) = QStringLiteral("1");
    session.pool().at(0)->Prefs_URL_Skip = rules;
    ASSERT_TRUE(waitIdle());
    EXPECT_TRUE(server.requestsFor("/p1.html").size() == 1);
    EXPECT_TRUE(server.requestsFor("/p3.html").isEmpty());
    EXPECT_FALSE(pathsIn(QueueRow::Lock::Done).contains(QStringLiteral("/p3.html")));
}

TEST_F(CrawlSessionTest, CancelMarksTheUnfinishedRowsCancelledAndEndsIdle)
{
    serveSite(server);
    server.route("/p2.html", route::silent());
    start(server.url());
    ASSERT_TRUE(waitUntil([&] { return !server.requestsFor("/p2.html").isEmpty(); }));
    const QSet<QString> doneAtCancel = donePaths();
    // The rows held when the cancel comes are the only ones with requests out.
    const QSet<QString> heldAtCancel = pathsIn(QueueRow::Lock::Claimed);

    session.Dump_Cancel();
    EXPECT_EQ(session.crawlState(), CrawlState::Cancelling);
    session.Dump_Finish(QStringLiteral("Process canceled by user."), QPixmap());
    EXPECT_EQ(session.crawlState(), CrawlState::Idle);
    EXPECT_EQ(status(), QStringLiteral("Process canceled by user."));
    EXPECT_TRUE(session.isCancelled());
    EXPECT_EQ(donePaths(), doneAtCancel);
    for (int r = 0; r < session.queue().count(); ++r) {
        if (session.queue().lockState(r) == QueueRow::Lock::Done)
            continue;
        EXPECT_EQ(session.queue().cell(r, QueueRow::LockMark), QStringLiteral("Cancelled")) << r;
        EXPECT_EQ(session.queue().cell(r, QueueRow::StatusText), QStringLiteral("Cancelled")) << r;
    }
    EXPECT_TRUE(poolEmpty());
    EXPECT_EQ(activities.alive(), 0);
    QStringList marks;
    for (int r = 0; r < session.queue().count(); ++r)
        marks << session.queue().cell(r, QueueRow::LockMark);
    // Nothing is asked for after the cancel, and no connection works on; a request sent just
    // before it may reach the server meanwhile.
    spinFor(300);
    for (int r = 0; r < session.queue().count(); ++r)
        EXPECT_EQ(session.queue().cell(r, QueueRow::LockMark), marks.value(r)) << r;
    for (const auto& [path, n] : requestCounts()) {
        EXPECT_EQ(n, 1) << path.toStdString();
        EXPECT_TRUE(doneAtCancel.contains(path) || heldAtCancel.contains(path))
            << path.toStdString() << " was fetched after the cancel";
    }
}

namespace {

// Requests of one path that the server holds at once, counted from their arrival to their answer.
struct OpenRequests {
    std::map<QByteArray, int> open;
    std::map<QByteArray, int> most;
    void arrive(const QByteArray& path) { most[path] = std::max(most[path], ++open[path]); }
    void leave(const QByteArray& path) { --open[path]; }
};

// A page whose server resets the connection a moment after each request, a page answered after
// a 103, and plain pages; all linked from the index, the failing ones first.
std::shared_ptr<OpenRequests> serveFailingAmongPlain(TestHttpServer& server, int plainPages)
{
    auto requests = std::make_shared<OpenRequests>();
    QByteArray index = "<a href=\"reset.html\">reset</a><a href=\"early.html\">early</a>\n";
    for (int i = 1; i <= plainPages; ++i) {
        const QByteArray n = QByteArray::number(i);
        index += "<a href=\"plain" + n + ".html\">plain</a>\n";
        server.route("/plain" + n + ".html",
                     route::page(html("Plain " + n, "<p>plain" + n + "@example.com</p>")));
    }
    server.route("/", route::page(html("Home", index)));
    server.route("/reset.html", [&server, requests](const RecordedRequest&, Responder& r) {
        requests->arrive("/reset.html");
        QTimer::singleShot(20, &server, [requests, r]() mutable {
            requests->leave("/reset.html");
            r.reset();
        });
    });
    server.route("/early.html", [&server, requests](const RecordedRequest&, Responder& r) {
        requests->arrive("/early.html");
        r.write("HTTP/1.1 103 Early Hints\r\nLink: </style.css>; rel=preload\r\n\r\n");
        QTimer::singleShot(20, &server, [requests, r]() mutable {
            requests->leave("/early.html");
            r.send(reply::page(html("Early", "<p>early@example.com</p>")));
        });
    });
    return requests;
}

class FailingRowCrawl : public CrawlSessionTest, public ::testing::WithParamInterface<int> {};

} // namespace

// A row that fails and retries is held by one connection at a time, and by its connection alone
// during its pauses; the other connections fetch the other rows meanwhile, so the plain pages
// are all fetched before the failing row is given up: among many rows, and on a site too small
// for the starter to start more connections than the first.
TEST_P(FailingRowCrawl, AFailingRowHasOneConnectionAtATimeAndTheOthersGoOnMeanwhile)
{
    const int plainPages = GetParam();
    const std::shared_ptr<OpenRequests> requests = serveFailingAmongPlain(server, plainPages);
    // The pool's connections fetching the row of a path, seen at each request for it.
    std::map<QByteArray, int> mostFetching;
    const auto fetching = [this](const QByteArray& path) {
        int n = 0;
        for (int i = 0; i <= session.pool().upperBound(); ++i) {
            const std::shared_ptr<HTTP_Socket>& s = session.pool().at(i);
            if (s && s->State().holdsRow()
                && QUrl(session.queue().cell(int(s->QueueIndex), QueueRow::URL)).path().toLatin1() == path)
                ++n;
        }
        return n;
    };
    QObject::connect(&session.queue(), &QAbstractItemModel::dataChanged, &session, [&] {
        for (const QByteArray& path : {QByteArray("/reset.html"), QByteArray("/early.html")})
            mostFetching[path] = std::max(mostFetching[path], fetching(path));
    });
    start(server.url(), 6);
    for (int i = 0; i <= session.pool().upperBound(); ++i) {
        session.pool().at(i)->RetryPauseMs = 20;
        session.pool().at(i)->RetryPauseLimitMs = 100;
    }
    ASSERT_TRUE(waitIdle(60000));

    EXPECT_EQ(requests->most["/reset.html"], 1) << "two requests for the resetting row at once";
    EXPECT_EQ(mostFetching["/reset.html"], 1);
    EXPECT_EQ(mostFetching["/early.html"], 1) << "two connections on the 103 row at once";
    // Each plain page once, and every one of them before the resetting row's last try.
    qsizetype lastReset = -1;
    int resets = 0;
    std::map<QByteArray, qsizetype> firstPlain;
    for (qsizetype i = 0; i < server.requests().size(); ++i) {
        const QByteArray path = server.requests()[i].path();
        if (path == "/reset.html") {
            lastReset = i;
            ++resets;
        } else if (path.startsWith("/plain") && !firstPlain.count(path)) {
            firstPlain[path] = i;
        }
    }
    EXPECT_GE(resets, 2) << "the resetting row is retried";
    const std::map<QString, int> counts = requestCounts();
    for (int i = 1; i <= plainPages; ++i) {
        const QByteArray path = "/plain" + QByteArray::number(i) + ".html";
        EXPECT_EQ(counts.at(QString::fromLatin1(path)), 1) << path.constData();
        EXPECT_LT(firstPlain[path], lastReset) << path.constData() << " waited for the failing row";
    }
    EXPECT_TRUE(donePaths().contains(QStringLiteral("/reset.html")));
    EXPECT_GE(session.queue().failedCount(), 1);
    EXPECT_EQ(status(),
              QStringLiteral("Web site process complete. %1 file(s) processed!").arg(plainPages + 3));
}

INSTANTIATE_TEST_SUITE_P(PlainPages, FailingRowCrawl, ::testing::Values(20, 4));

// What the interim reply needs of the HTTP client itself: the page behind a 103 is filed after one
// request, and a resetting row is asked once and then 30 times more at most.
TEST_F(CrawlSessionTest, TheRowBehindA103IsFiledAfterOneRequestAndAResetRowIsAskedAtMost31Times)
{
    const std::shared_ptr<OpenRequests> requests = serveFailingAmongPlain(server, 20);
    start(server.url(), 6);
    for (int i = 0; i <= session.pool().upperBound(); ++i) {
        session.pool().at(i)->RetryPauseMs = 20;
        session.pool().at(i)->RetryPauseLimitMs = 100;
    }
    ASSERT_TRUE(waitIdle(60000));
    EXPECT_EQ(server.requestsFor("/early.html").size(), 1);
    EXPECT_EQ(requests->most["/early.html"], 1) << "two requests for the 103 row at once";
    EXPECT_TRUE(filed.value(AddressVerdict::Valid).contains(QStringLiteral("early@example.com")));
    EXPECT_LE(server.requestsFor("/reset.html").size(), 31);
    EXPECT_EQ(session.queue().failedCount(), 1);
}

// An endless chain of distinct redirects ends after 20 of them: 21 requests, the last row a failed
// one that says why, and the crawl goes on to its end.
TEST_F(CrawlSessionTest, AnEndlessRedirectChainEndsAfterTwentyRedirectsWithAFailedRow)
{
    server.route("/",
                 route::page(html("Home", "<a href=\"redir/0\">chain</a><a href=\"after.html\">after</a>")));
    server.route("/after.html", route::page(html("After", "<p>after@example.com</p>")));
    server.setFallback([](const RecordedRequest& request, Responder& r) {
        if (!request.path().startsWith("/redir/")) {
            r.send(reply::status(404));
            return;
        }
        const int n = request.path().mid(7).toInt();
        r.send(reply::redirect(302, "/redir/" + QByteArray::number(n + 1)));
    });
    start(server.url(), 2);
    ASSERT_TRUE(waitIdle());

    int chain = 0;
    for (const RecordedRequest& r : server.requests())
        chain += r.path().startsWith("/redir/") ? 1 : 0;
    EXPECT_EQ(chain, 21);
    EXPECT_EQ(server.requestsFor("/redir/20").size(), 1);
    EXPECT_TRUE(server.requestsFor("/redir/21").isEmpty());
    int last = -1;
    for (int r = 0; r < session.queue().count(); ++r)
        if (QUrl(session.queue().cell(r, QueueRow::URL)).path() == QStringLiteral("/redir/20"))
            last = r;
    ASSERT_GE(last, 0);
    EXPECT_EQ(session.queue().cell(last, QueueRow::StatusText),
              QStringLiteral("[Error 302: too many redirects]"));
    EXPECT_EQ(session.queue().lockState(last), QueueRow::Lock::Done);
    EXPECT_EQ(session.queue().failedCount(), 1);
    EXPECT_EQ(server.requestsFor("/after.html").size(), 1);
    EXPECT_EQ(status(), QStringLiteral("Web site process complete. 23 file(s) processed!"));
}

// What the engine's connections are told when they ask whether the crawl is paused or cancelled.
TEST_F(CrawlSessionTest, TheConnectionsAreToldPausedFromThePauseToTheResumeAndCancelledAfterACancel)
{
    server.route("/", route::silent());
    start(server.url(), 1);
    HTTP_InterfaceHandler& h = session.InterfaceHandler();
    ASSERT_TRUE(waitUntil([&] { return !server.requests().isEmpty(); }));
    EXPECT_FALSE(h.Send_isPaused());
    session.Dump_Pause();
    EXPECT_TRUE(h.Send_isPaused());
    session.Dump_Start();
    EXPECT_EQ(session.crawlState(), CrawlState::Running);
    EXPECT_FALSE(h.Send_isPaused());
    EXPECT_FALSE(h.Send_isCancelled());
    session.Dump_Cancel();
    EXPECT_FALSE(h.Send_isPaused());
    EXPECT_TRUE(h.Send_isCancelled());
    session.Dump_Finish(QStringLiteral("Process canceled by user."), QPixmap());
    EXPECT_EQ(session.crawlState(), CrawlState::Idle);
}

// The engine reports progress several times per page: a running crawl shows the first report of
// a frame at once and the last one by the frame's end, and a pause shows the last one before its
// own status.
TEST_F(CrawlSessionTest, TheLastProgressReportShowsByTheFramesEndAndBeforeAPausesStatus)
{
    server.route("/", route::silent());
    start(server.url(), 1);
    HTTP_InterfaceHandler& h = session.InterfaceHandler();
    auto shown = [this] { return texts.value(CrawlText::ConnectionStatus); };
    // The connection's own reports end once its request waits for the reply that never comes.
    ASSERT_TRUE(waitUntil([&] { return shown() == QStringLiteral("[00] Waiting for Reply..."); }));
    h.Send_UpdateProgress(QStringLiteral("[01] Waiting: /one.html"));
    h.Send_UpdateProgress(QStringLiteral("[01] Waiting: /two.html"));
    ASSERT_TRUE(waitUntil([&] { return shown() == QStringLiteral("[01] Waiting: /two.html"); }));
    EXPECT_EQ(status(), QStringLiteral("two.html"));
    h.Send_UpdateProgress(QStringLiteral("[01] Waiting: /three.html"));
    EXPECT_EQ(shown(), QStringLiteral("[01] Waiting: /three.html")) << "the first of a frame shows at once";
    h.Send_UpdateProgress(QStringLiteral("[01] Waiting: /four.html"));
    session.Dump_Pause();
    EXPECT_EQ(shown(), QStringLiteral("[01] Waiting: /four.html"));
    EXPECT_EQ(status(), QStringLiteral("Process paused!"));
    session.Dump_Cancel();
    session.Dump_Finish(QStringLiteral("Process canceled by user."), QPixmap());
    EXPECT_EQ(session.crawlState(), CrawlState::Idle);
}

TEST_F(CrawlSessionTest, ARefusedStartTextBeepsAndEndsIdleWithItsMessage)
{
    const QStringList refused{QString(), QStringLiteral("   "), QStringLiteral("ftp://127.0.0.1/"),
                              QStringLiteral("mailto:a@example.com")};
    for (const QString& text : refused) {
        states.clear();
        start(text);
        EXPECT_EQ(session.crawlState(), CrawlState::Idle) << text.toStdString();
        EXPECT_EQ(states, (std::vector<CrawlState>{CrawlState::Cancelling, CrawlState::Idle}))
            << text.toStdString();
        EXPECT_TRUE(session.startRefused()) << text.toStdString();
        EXPECT_EQ(status(), QStringLiteral("Your URL address is not valid!")) << text.toStdString();
        EXPECT_EQ(session.queue().count(), 0) << text.toStdString();
    }
    EXPECT_EQ(beeper.count, int(refused.size()));
    EXPECT_EQ(ends, int(refused.size()));
    spinFor(50);
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_EQ(activities.alive(), 0);
}

TEST_F(CrawlSessionTest, AGeneratedSiteOnNginxIsCrawledWithEveryPageRequestedOnce)
{
    if (NginxServer::program().isEmpty())
        GTEST_SKIP() << "nginx is not installed; `make test` installs it";
    QTemporaryDir dir;
    NginxServer nginx;
    ASSERT_TRUE(nginx.start(dir.path())) << nginx.error().toStdString();
    const GeneratedSite site = generateSite(dir.path(), 5, 20, nginx.host());

    start(QStringLiteral("http://%1/").arg(nginx.host()), 4);
    ASSERT_TRUE(waitIdle(60000));
    nginx.stop();

    std::map<QString, int> counts;
    for (const QString& line : nginx.requests())
        counts[line] += 1;
    EXPECT_EQ(counts[QStringLiteral("GET / 200")], 1);
    for (const QString& page : site.pages)
        EXPECT_EQ(counts[QStringLiteral("GET %1 200").arg(page)], 1) << page.toStdString();
    for (const auto& [line, n] : counts)
        EXPECT_EQ(n, 1) << line.toStdString();
    EXPECT_EQ(
        status(),
        QStringLiteral("Web site process complete. %1 file(s) processed!").arg(session.queue().count()));
    QSet<QString> valid;
    for (const QString& a : filed.value(AddressVerdict::Valid))
        valid.insert(a.toLower());
    EXPECT_EQ(valid, site.validAddresses);
    EXPECT_EQ(session.validCount(), site.validAddresses.size());
    EXPECT_EQ(session.queue().doneCount(), session.queue().count());
    // Every invalid address is filed as bad (in the pieces the address search cuts it into).
    const QString bad = filed.value(AddressVerdict::Bad).join(u' ');
    for (const QString& a : site.invalidAddresses)
        EXPECT_TRUE(bad.contains(a.left(a.indexOf(u'@') + 1))) << a.toStdString();
    EXPECT_EQ(session.badCount(), filed.value(AddressVerdict::Bad).size());
    EXPECT_EQ(session.duplicateCount(), filed.value(AddressVerdict::Duplicate).size());
    EXPECT_GE(session.duplicateCount(), site.repeatedAddresses);
}

namespace {

void writePage(const QString& root, const QString& path, const QByteArray& body)
{
    const QString file = root + path;
    QDir().mkpath(QFileInfo(file).path());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << file.toStdString();
    f.write(html(QFileInfo(file).fileName().toUtf8(), body));
}

// A small tree whose links are written as real pages write them: names with non-ASCII letters
// and blanks linked raw and escaped, query-only pagination, dot segments, a base, a page
// without an extension, and a url( and a link to a page on another port of the same host.
// Returns each page's path as requested, with the address it holds ("" for a repeat).
std::map<QString, QString> writeLinkSite(const QString& r, const QString& otherRoot,
                                         const QByteArray& otherSite)
{
    writePage(otherRoot, QStringLiteral("/bg.html"),
              "<a href=\"more.html\">more</a> <p>other@example.org</p>");
    writePage(otherRoot, QStringLiteral("/more.html"), "<p>more@example.org</p>");
    writePage(r, QStringLiteral("/index.html"),
              "<a href=\"caf%C3%A9.html\">escaped</a> <a href='Stra\xc3\x9f"
              "e/'>raw</a>\n"
              "<a href=\"%E4%B8%AD%E6%96%87.html\">cjk</a> <a href=\"my page.html\">blank</a>\n"
              "<a href=\"list.html\">list</a> <a href=\"blog/post\">post</a>\n"
              "<a href=\"./sub/../sub/deep/./page.html\">deep</a>\n"
              "<div style=\"background:url("
                  + otherSite
                  + "/bg.html)\">x</div>\n"
                    "<a href=\""
                  + otherSite
                  + "/bg.html\">other port</a>\n"
                    "<p>index@example.com</p>");
    writePage(r, QStringLiteral("/caf\u00e9.html"), "<a href=\"a/../b.html\">b</a> <p>cafe@example.com</p>");
    writePage(
        r, QStringLiteral("/Stra\u00dfe/index.html"),
        "<a href=\"../caf\xc3\xa9.html\">raw</a> <a href=\"./../\">home</a> <p>strasse@example.com</p>");
    writePage(r, QStringLiteral("/\u4e2d\u6587.html"), "<p>cjk@example.com</p>");
    writePage(r, QStringLiteral("/my page.html"),
              "<a href=\"my%20page.html\">again</a> <p>blank@example.com</p>");
    writePage(r, QStringLiteral("/list.html"),
              "<a href=\"?page=2\">2</a> <a href=\"?page=3#top\">3</a> <a href=\"list.html?page=2\">2</a>"
              " <p>list@example.com</p>");
    writePage(r, QStringLiteral("/blog/post"), "<a href=\"../b.html\">b</a> <p>post@example.com</p>");
    writePage(r, QStringLiteral("/sub/deep/page.html"),
              "<base href=\"/sub/\"><a href=\"../top.html\">top</a> <a href=\"/root.html\">root</a>"
              " <a href=\"x/../other.html\">other</a> <p>deep@example.com</p>");
    writePage(r, QStringLiteral("/b.html"), "<p>b@example.com</p>");
    writePage(r, QStringLiteral("/top.html"), "<p>top@example.com</p>");
    writePage(r, QStringLiteral("/root.html"), "<p>root@example.com</p>");
    writePage(r, QStringLiteral("/sub/other.html"), "<p>sub@example.com</p>");
    return {
        {QStringLiteral("/"), QStringLiteral("index@example.com")},
        {QStringLiteral("/caf%C3%A9.html"), QStringLiteral("cafe@example.com")},
        {QStringLiteral("/Stra%C3%9Fe/"), QStringLiteral("strasse@example.com")},
        {QStringLiteral("/%E4%B8%AD%E6%96%87.html"), QStringLiteral("cjk@example.com")},
        {QStringLiteral("/my%20page.html"), QStringLiteral("blank@example.com")},
        {QStringLiteral("/list.html"), QStringLiteral("list@example.com")},
        {QStringLiteral("/list.html?page=2"), QString()},
        {QStringLiteral("/list.html?page=3"), QString()},
        {QStringLiteral("/blog/post"), QStringLiteral("post@example.com")},
        {QStringLiteral("/sub/deep/page.html"), QStringLiteral("deep@example.com")},
        {QStringLiteral("/b.html"), QStringLiteral("b@example.com")},
        {QStringLiteral("/top.html"), QStringLiteral("top@example.com")},
        {QStringLiteral("/root.html"), QStringLiteral("root@example.com")},
        {QStringLiteral("/sub/other.html"), QStringLiteral("sub@example.com")},
    };
}

QStringList sortedRequests(const std::map<QString, QString>& pages)
{
    QStringList lines;
    for (const auto& [path, address] : pages)
        lines << QStringLiteral("GET %1 200").arg(path);
    lines.sort();
    return lines;
}

} // namespace

class LinkSiteCrawl : public CrawlSessionTest {
protected:
    // Crawls the tree of writeLinkSite on nginx, with a second nginx on another port.
    void crawl(qint64 allowExternal, const QString& startPath = QStringLiteral("/"))
    {
        if (NginxServer::program().isEmpty())
            GTEST_SKIP() << "nginx is not installed; `make test` installs it";
        ASSERT_TRUE(nginx.start(dir.path(), QStringLiteral("location /blog/ { default_type text/html; }")))
            << nginx.error().toStdString();
        ASSERT_TRUE(other.start(otherDir.path())) << other.error().toStdString();
        pages = writeLinkSite(dir.path(), otherDir.path(), "http://" + other.host().toUtf8());
        QObject::connect(&session, &CrawlSession::addressesFiled, [this](const QList<FiledAddress>& filed) {
            for (const FiledAddress& a : filed)
                if (a.verdict == AddressVerdict::Valid)
                    filedAt[a.email] = a.url;
        });
        app->Prefs_External_Links = allowExternal;
        session.setSettings(settingsFor(3));
        session.setStartInput(QStringLiteral("http://%1").arg(nginx.host()) + startPath,
                              QStringLiteral("Untitled"), StringTable(0, 5));
        session.Dump_Start();
        ASSERT_TRUE(waitIdle(60000));
        nginx.stop();
        other.stop();
        requested = nginx.requests();
        requested.sort();
        for (const auto& [path, address] : pages)
            if (!address.isEmpty())
                expectedFiled[address] = QStringLiteral("http://%1").arg(nginx.host()) + path;
    }

    QTemporaryDir dir, otherDir;
    NginxServer nginx, other;
    std::map<QString, QString> pages;
    std::map<QString, QString> filedAt, expectedFiled;
    QStringList requested;
};

// Each page is requested once at its real path, nothing goes to the other port, and every
// page's address is filed with the URL as it was requested.
TEST_F(LinkSiteCrawl, LinksOnNginxAreRequestedAsABrowserRequestsThem)
{
    crawl(0);
    if (IsSkipped())
        return;
    EXPECT_EQ(requested, sortedRequests(pages));
    EXPECT_EQ(other.requests(), QStringList());
    EXPECT_EQ(filedAt, expectedFiled);
    EXPECT_EQ(
        status(),
        QStringLiteral("Web site process complete. %1 file(s) processed!").arg(session.queue().count()));
}

// With external links queued but not searched, the page on the other port is fetched once and
// its addresses taken, but its links are not followed: it is another site.
TEST_F(LinkSiteCrawl, APageOnAnotherPortIsAnotherSite)
{
    crawl(1);
    if (IsSkipped())
        return;
    EXPECT_EQ(requested, sortedRequests(pages));
    EXPECT_EQ(other.requests(), QStringList({QStringLiteral("GET /bg.html 200")}));
    expectedFiled[QStringLiteral("other@example.org")] = QStringLiteral("http://%1/bg.html")
                                                             .arg(other.host());
    EXPECT_EQ(filedAt, expectedFiled);
}

// A start address typed with raw letters is queued, requested and filed as the links to it are,
// so the index's raw link back to it is a known link.
TEST_F(LinkSiteCrawl, AStartAddressTypedRawIsQueuedAsItIsRequested)
{
    crawl(0, QStringLiteral("/Stra\u00dfe/"));
    if (IsSkipped())
        return;
    EXPECT_EQ(session.queue().cell(0, QueueRow::URL),
              QStringLiteral("http://%1/Stra%C3%9Fe/").arg(nginx.host()));
    EXPECT_EQ(requested, sortedRequests(pages));
    EXPECT_EQ(filedAt, expectedFiled);
}
