// A crawl window for engine tests: a work queue as a vector of rows behind the event interface,
// a record of every change the engine asks for, and a small pool that starts connections,
// wakes idle ones when rows become free and sees the crawl's end.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include <QSet>
#include <QStringList>

#include "engine/HTTP_InterfaceHandler.h"
#include "engine/HTTP_Socket.h"

namespace ferrovane::testing {

struct FakeRow {
    std::array<QString, 16> cells;
    Picture picture;
    qint64 emailCount = 0;
    qint64 transportRetries = 0;
};

class FakeCrawlWindow {
public:
    FakeCrawlWindow();
    ~FakeCrawlWindow();

    // Appends a free row for url; returns its index.
    qint64 addRow(const QString& url, const QString& referer = QString());
    const QString& cell(qint64 row, qint64 column) const
    {
        return rows.at(size_t(row)).cells.at(size_t(column));
    }
    QString lock(qint64 row) const { return cell(row, 15); }

    // The recorded changes whose text starts with prefix.
    QStringList eventsStartingWith(const QString& prefix) const;

    // Pool: connections 0 to count - 1 for the start URL (added as row 0 when the queue is
    // empty), each set up by configure, all started at once.
    void startCrawl(const QString& startURL, int count,
                    const std::function<void(HTTP_Socket&)>& configure = {});
    // The crawl has ended: no free row and no connection on a row.
    bool ended = false;
    std::vector<std::shared_ptr<HTTP_Socket>> pool;
    // How often each row's URL was requested, counted by the crawl's own claims.
    int lockCount(qint64 row) const;

    std::shared_ptr<HTTP_InterfaceHandler> handler = std::make_shared<HTTP_InterfaceHandler>();
    std::vector<FakeRow> rows;
    QStringList events;
    qint64 currentIndex = 0;
    qint64 errorCount = 0;
    qint64 filesDone = 0;
    qint64 failedRows = 0;
    qint64 totalBytes = 0;
    bool paused = false;
    QSet<QString> knownURLs;
    int finishes = 0;
    QStringList locks; // "row by id", every lock the window made
    std::function<void()> onFinish;
    // The search index the claim walks back from; moves past the finished rows.
    std::function<qint64()> lastIndex;
    // Marks a free row as connection id's, as the queue's claim does.
    void lockRow(qint64 r, qint64 id);

private:
    qint64 claimByWalk(HTTP_InterfaceHandler& h, qint64 id);
    FakeRow& at(qint64 r, qint64 c);
    void setLock(qint64 r, const QString& mark);
    void finished();
    void wakeLater();
    void wakeIdle();
    bool anyFree() const;
    bool m_crawling = false;
    bool m_wakePending = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace ferrovane::testing
