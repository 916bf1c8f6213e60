/*
 * Plays the crawl window for the engine by filling the event handler with closures that record
 * requests as text and apply them to a vector of rows. Cell 15 of a row steers everything: empty
 * is free, a number is the connection holding it, and the done word means finished. A connection
 * claims a row, reports its result and at last sends Finish, which either ends the crawl and drops
 * the pool or plans a wake. Rows added or freed during a crawl plan one too. Wakes run later from
 * the event loop, not inside the event that caused them.
 */
#include "FakeCrawlWindow.h"

#include <QTimer>

#include "base/Failure.h"
#include "text/Catalogue.h"

namespace ferrovane::testing {

namespace {
// Case is ignored, so "done" counts as well as "Done".
bool isDone(const QString& mark)
{
    return mark.compare(Multilingua::kDone(), Qt::CaseInsensitive) == 0;
}
} // namespace

FakeRow& FakeCrawlWindow::at(qint64 r, qint64 c)
{
    // Cells run from 0 to 15. A bad index, such as the -1 of a claim that found nothing, throws
    // instead of reading outside the vector.
    if (r < 0 || r >= qint64(rows.size()) || c < 0 || c > 15)
        throw OutOfBoundsException();
    return rows[size_t(r)];
}

FakeCrawlWindow::FakeCrawlWindow()
{
    // The closures capture this, so a connection that outlives the window must not send events any
    // more.
    auto& h = *handler;
    h.FileDownloadDone = [this](auto&, qint64 r, const QString& type, const QString& file, qint64 bytes) {
        events << QStringLiteral("done %1 %2 %3 %4").arg(r).arg(type, file).arg(bytes);
        FakeRow& row = at(r, 0);
        // The first result of a row stands. A later report is still recorded in events but changes
        // no cell and is not counted in filesDone again.
        if (isDone(row.cells[15]))
            return;
        setLock(r, Multilingua::kDone());
        row.cells[3] = type;
        row.cells[4] = QString::number(row.emailCount);
        ++filesDone;
    };
    h.UpdateProgress = [this](auto&, const QString& text) { events << QStringLiteral("progress ") + text; };
    h.NewURL = [this](auto&, const QString& link, const QString& url, const QString&, const QString& referer,
                      qint64 secure) {
        events << QStringLiteral("new %1 %2 %3").arg(url, link, QString::number(secure));
        // addRow at most plans a wake, so the cells below are filled before an idle connection can
        // claim the row.
        const qint64 r = addRow(url, referer);
        rows[size_t(r)].cells[9] = QString::number(secure);
        rows[size_t(r)].cells[4] = Multilingua::kQueued();
    };
    h.SelectionRelease = [this](auto&, qint64 id, qint64 r) {
        events << QStringLiteral("release %1 %2").arg(id).arg(r);
        // Frees this connection's marks from 25 rows before the search index to 25 after r. With
        // currentIndex 40 and r 42 these are rows 15 to 67; a mark outside that range stays.
        for (qint64 i = std::max<qint64>(currentIndex - 25, 0); i <= r + 25 && i < qint64(rows.size()); ++i) {
            if (rows[size_t(i)].cells[15] == QString::number(id)) {
                rows[size_t(i)].cells[3].clear();
                rows[size_t(i)].cells[4].clear();
                setLock(i, QString());
            }
        }
    };
    h.Finish = [this](auto&, const QString& message, const Picture& icon) {
        events << QStringLiteral("finish ") + message + u' ' + icon.name;
        ++finishes;
        // Runs before onFinish, so that callback already sees ended set and the pool dropped when
        // this was the last Finish.
        finished();
        if (onFinish)
            onFinish();
    };
    h.UpdateListRow = [this](auto&, qint64 r, qint64 c, const QString& text) {
        events << QStringLiteral("cell %1,%2=").arg(r).arg(c) + text;
        // The lock column goes through setLock, because emptying it must also plan a wake.
        if (c == 15)
            setLock(r, text);
        else
            at(r, c).cells[size_t(c)] = text;
    };
    h.GetListCount = [this](auto&) { return qint64(rows.size()); };
    h.GetListData = [this](auto&, qint64 r, qint64 c) { return at(r, c).cells[size_t(c)]; };
    h.UpdateDocumentIcon = [this](auto&, const QString& type, const QString& file) {
        events << QStringLiteral("icon ") + type + u'|' + file;
    };
    h.SetListRowPicture = [this](auto&, qint64 r, const Picture& icon) {
        events << QStringLiteral("picture %1=").arg(r) + icon.name;
        at(r, 0).picture = icon;
    };
    h.UpdateTotalDownloaded = [this](auto&, qint64 bytes) {
        events << QStringLiteral("bytes %1").arg(bytes);
        totalBytes += bytes;
    };
    h.CancelDump = [this](auto&) { events << QStringLiteral("cancel"); };
    h.IncrementErrorCount = [this](auto&) {
        events << QStringLiteral("errors+1");
        ++errorCount;
    };
    h.isURLDuplicate = [this](auto&, const QString& url) {
        const QString key = url.toCaseFolded();
        if (knownURLs.contains(key))
            return true;
        knownURLs.insert(key);
        return false;
    };
    h.FileDownloadError = [this](auto&, qint64 r, qint64 code, const QString& text, qint64 kind) {
        events << QStringLiteral("fail %1 %2 %3 %4").arg(r).arg(code).arg(text).arg(kind);
        FakeRow& row = at(r, 0);
        if (isDone(row.cells[15]))
            return;
        setLock(r, Multilingua::kDone());
        row.picture = pictures::IconAlert();
        row.cells[3] = text;
        row.cells[4] = u'[' + GenericStrings::kError() + u' ' + QString::number(code) + u']';
        row.cells[13] = GenericStrings::kError();
        row.cells[14] = QString::number(kind);
        ++filesDone;
    };
    h.isPaused = [this](auto&) { return paused; };
    h.RowFailed = [this](auto&, qint64 r) {
        events << QStringLiteral("failed %1").arg(r);
        // Only the counters move; the row's cells and its lock are left alone.
        ++filesDone;
        ++failedRows;
    };
    h.CountRetry = [this](auto&, qint64 r) {
        events << QStringLiteral("count retry %1").arg(r);
        // Returns the count with this retry included, so the first call gives 1.
        return ++at(r, 0).transportRetries;
    };
    h.ClaimNext = [this](HTTP_InterfaceHandler& s, qint64 id) { return claimByWalk(s, id); };
    lastIndex = [this] {
        // Steps over finished rows and stores the index just before the first unfinished one: with
        // rows 0 to 2 done and row 3 open it becomes 2. When no unfinished row is found, the index
        // stays as it was.
        qint64 i = currentIndex;
        while (i < qint64(rows.size()) && isDone(rows[size_t(i)].cells[15]))
            ++i;
        if (i < qint64(rows.size()))
            currentIndex = std::max<qint64>(i - 1, 0);
        return currentIndex;
    };
}

void FakeCrawlWindow::lockRow(qint64 r, qint64 id)
{
    events << QStringLiteral("lock %1 by %2").arg(r).arg(id);
    FakeRow& row = at(r, 0);
    // A marked row keeps its holder. The attempt is in events by now, while locks lists only those
    // that succeeded.
    if (!row.cells[15].isEmpty())
        return;
    locks << QStringLiteral("%1 by %2").arg(r).arg(id);
    row.cells[15] = QString::number(id);
    row.cells[3].clear();
    row.cells[4] = u'[' + QString::number(id) + QStringLiteral("] ") + GenericLabels::kActivated();
}

// The claim the window's queue makes with its index, made here by walking the rows through the
// window's own events: from 25 rows before the search index the first free row, or a row of the
// connection's own stepped onto; else its own lowest mark; else the lowest free row. Every
// other mark of the connection is freed.
qint64 FakeCrawlWindow::claimByWalk(HTTP_InterfaceHandler& h, qint64 id)
{
    const QString own = QString::number(id);
    const qint64 start = std::max<qint64>(lastIndex() - 25, 0);
    const qint64 count = h.Send_GetListCount();
    const auto mark = [&](qint64 row) { return h.Send_GetListData(row, 15); };
    qint64 chosen = -1;
    // An own row exactly at start is passed over here, so the connection moves on if it can:
    // holding row 5 as start with row 6 free, it takes 6. The next loop returns to row 5 if this
    // one finds nothing.
    for (qint64 row = start; row < count && chosen < 0; ++row)
        if (mark(row).isEmpty() || (row > start && mark(row) == own))
            chosen = row;
    for (qint64 row = 0; row < count && chosen < 0; ++row)
        if (mark(row) == own)
            chosen = row;
    for (qint64 row = 0; row < std::min(start, count) && chosen < 0; ++row)
        if (mark(row).isEmpty())
            chosen = row;
    // Frees the chosen row as well if it was the connection's own, since lockRow refuses a row
    // that is marked. The wakes this plans run later, so no other connection can step in before
    // the lock.
    for (qint64 row = 0; row < count; ++row) {
        if (mark(row) == own) {
            h.Send_UpdateListRow(row, 3, QString());
            h.Send_UpdateListRow(row, 4, QString());
            h.Send_UpdateListRow(row, 15, QString());
        }
    }
    if (chosen >= 0)
        lockRow(chosen, id);
    return chosen;
}

FakeCrawlWindow::~FakeCrawlWindow()
{
    // Cleared first, so a Finish or a freed row during the teardown neither ends the crawl again
    // nor plans a wake.
    m_crawling = false;
    pool.clear();
}

qint64 FakeCrawlWindow::addRow(const QString& url, const QString& referer)
{
    FakeRow row;
    row.cells[1] = url;
    row.cells[2] = url;
    row.cells[10] = referer.isEmpty() ? url : referer;
    rows.push_back(row);
    if (m_crawling)
        wakeLater();
    return qint64(rows.size()) - 1;
}

QStringList FakeCrawlWindow::eventsStartingWith(const QString& prefix) const
{
    QStringList found;
    for (const QString& e : events)
        if (e.startsWith(prefix))
            found << e;
    return found;
}

int FakeCrawlWindow::lockCount(qint64 row) const
{
    // The text after the number keeps row 1 from matching "11 by 0".
    const QString prefix = QString::number(row) + QStringLiteral(" by ");
    return int(
        std::count_if(locks.begin(), locks.end(), [&](const QString& l) { return l.startsWith(prefix); }));
}

void FakeCrawlWindow::setLock(qint64 r, const QString& mark)
{
    at(r, 15).cells[15] = mark;
    if (mark.isEmpty() && m_crawling)
        wakeLater();
}

bool FakeCrawlWindow::anyFree() const
{
    return std::any_of(rows.begin(), rows.end(), [](const FakeRow& r) { return r.cells[15].isEmpty(); });
}

void FakeCrawlWindow::startCrawl(const QString& startURL, int count,
                                 const std::function<void(HTTP_Socket&)>& configure)
{
    if (rows.empty())
        addRow(startURL);
    for (int i = 0; i < count; ++i) {
        auto socket = HTTP_Socket::create(startURL, i, handler);
        // Runs before Init, so Init already works with the changed settings.
        if (configure)
            configure(*socket);
        socket->Init();
        pool.push_back(socket);
    }
    // Set only when the pool is complete; rows added before this plan no wake.
    m_crawling = true;
    ended = false;
    // Walks a copy, because Start can lead to Finish and so to finished(), which clears the pool.
    // The copy also keeps the connections alive during the loop.
    for (const auto& socket : std::vector(pool)) {
        socket->Start();
    }
}

void FakeCrawlWindow::finished()
{
    if (!m_crawling)
        return;
    const bool working = std::any_of(pool.begin(), pool.end(),
                                     [](const auto& s) { return s->State().holdsRow(); });
    // A connection that still holds a row may add new rows or free its own, so an empty queue
    // alone does not end the crawl.
    if (!anyFree() && !working) {
        m_crawling = false;
        ended = true;
        // A test may hold the connections beyond the pool, so their timers are stopped here
        // instead of being left to the destructor.
        for (const auto& s : pool)
            if (s->HTTPTimeOut)
                s->HTTPTimeOut->stop();
        pool.clear();
        return;
    }
    if (anyFree())
        wakeLater();
}

void FakeCrawlWindow::wakeLater()
{
    // Many rows freed in one go lead to a single wake.
    if (m_wakePending)
        return;
    m_wakePending = true;
    QTimer::singleShot(0, [this, alive = std::weak_ptr<bool>(m_alive)] {
        // The timer can fire after the window is gone. The weak pointer is tested before any
        // member is touched.
        if (alive.expired())
            return;
        m_wakePending = false;
        wakeIdle();
    });
}

void FakeCrawlWindow::wakeIdle()
{
    if (!m_crawling)
        return;
    // A copy again, since Wake can end the crawl and clear the pool. The loop stops as soon as no
    // free row is left.
    for (const auto& socket : std::vector(pool)) {
        if (!anyFree())
            break;
        socket->Wake();
    }
}

} // namespace ferrovane::testing
