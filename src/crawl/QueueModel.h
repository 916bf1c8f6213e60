// The work queue of a crawl window: the rows that its connections claim, fetch and finish, shown
// by the queue list. A table model over a vector of rows; every cell read and write is O(1), and
// the lock state of each row is mirrored into indexes (free rows, unfinished rows, rows held per
// connection) so that claiming a row, the search index and the end-of-crawl test never walk the
// queue. Every write of a lock mark goes through one function that keeps those indexes.
//
// Out-of-range rows and columns raise OutOfBoundsException, as the list control would. Nothing
// here processes pending events.
#pragma once

#include <array>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include <QAbstractTableModel>
#include <QHash>

#include "crawl/QueueRow.h"
#include "crawl/QueueTexts.h"
#include "crawl/RowSet.h"

namespace ferrovane {

struct StartRow;

class QueueModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Roles beside Qt::DisplayRole (cell text) and Qt::DecorationRole (row picture, column 0).
    enum Role { FoundLinkRole = Qt::UserRole + 1, EmailCountRole };

    // Rows from which a connection's search starts before the search index.
    static constexpr int SearchBack = 25;

    explicit QueueModel(QueueTexts texts, QObject* parent = nullptr);

    const QueueTexts& texts() const { return m_texts; }

    // Qt model interface.
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The plain list operations (AddRowToList, SetListRowPicture, GetListData, GetListCount,
    // UpdateListRow). setCell on LockMark keeps the lock indexes.
    int count() const { return int(m_rows.size()); }
    int appendRow();
    void setPicture(int row, const QVariant& picture);
    QVariant picture(int row) const;
    QString cell(int row, int column) const;
    void setCell(int row, int column, const QString& text);
    // The FoundLink tag of a row: absent but for rows of found links.
    std::optional<QString> foundLink(int row) const;

    // A fresh start: no rows, search index 0, no finished rows.
    void clear();

    // Start rows. The expansion's rows: URL, shown URL and referer the address, status Queued.
    // The pool's start row: URL and shown URL, referer as given, no status text.
    void appendStartRows(const std::vector<StartRow>& rows,
                         const std::function<QVariant(const QString&)>& pictureFor);
    int appendPoolStartRow(const QString& url, const QString& referer, bool secure, const QVariant& picture);

    // NewURL: a free, queued row for a link found on a page (depth: that page's depth + 1) or a
    // redirect target (its row's depth). The host argument of the event is not needed.
    int newURL(const QString& link, const QString& url, const QString& referer, qint64 secure, int depth = 0);

    // SelectionLock: claims a free row for the connection; true when it did.
    bool selectionLock(int row, int connection);
    // SelectionRelease: frees the connection's marks in rows max(search index - 25, 0) to row + 25.
    void selectionRelease(int connection, int row);
    // Frees every row the connection holds, wherever it lies.
    void releaseRowsOf(int connection);

    // The claim: moves the search index (getLastIndex), then takes the first free row at or
    // after the index - 25, or the connection's own stale mark after that row, whichever comes
    // first; failing both, its lowest own mark, then the lowest free row. Every other mark of the
    // connection is freed. Never takes a row held by another connection, done or cancelled.
    // Returns the row, now claimed, or -1 when nothing is left for it.
    int claimNext(int connection);
    // The claim of a connection that goes on holding its rows: the first free row at or after
    // the index - 25, else the lowest free row; -1, and nothing changed, when none is free.
    int claimFree(int connection);

    // FileDownloadDone / FileDownloadError. Both ignore a done row and then return false; when
    // they act they mark the row done, count it in totalFilesDumped and return true.
    bool fileDownloadDone(int row, const QString& mimeType, const QVariant& picture);
    bool fileDownloadError(int row, qint64 statusCode, const QString& reason, qint64 retries,
                           const QVariant& picture);
    // The row the list selects after an outcome: the next one, or the row itself when last.
    int rowToSelectAfter(int row) const;

    // GetLastIndex: the row before the first unfinished row at or after the search index
    // (0 when that is row 0), kept as the new search index; unchanged when every row from the
    // index on is done.
    int getLastIndex();
    int currentIndex() const { return m_currentIndex; }
    qint64 totalFilesDumped() const { return m_totalFilesDumped; }
    // Rows that failed: by an error status (fileDownloadError) or by the transport, as the
    // engine reports with countFailedRow.
    qint64 failedCount() const { return m_failedRows; }
    void countFailedRow() { ++m_failedRows; }
    // Rows the server refused with 401: it asks for a user name and password.
    qint64 authRefusedCount() const { return m_authRefusedRows; }
    // Every row of a non-empty queue failed.
    bool everyRowFailed() const { return !m_rows.empty() && m_failedRows >= qint64(m_rows.size()); }

    // isEmailValid: one more valid address on the row's page; shows and returns the new count.
    qint64 countEmail(int row);

    // The end marks. Pause: every row not done gets its type, status and lock mark emptied.
    // Cancel: every row not done reads cancelled in status and lock mark with the given picture;
    // a done row still showing the processing text shows the done text. A pause leaves the rows in
    // `kept` as they are.
    void freeUnfinished(const std::set<int>& kept = {});
    void cancelUnfinished(const QVariant& stopPicture);

    // Index queries.
    bool anyRowFree() const { return !m_free.empty(); }
    int freeCount() const { return int(m_free.count()); }
    bool anyRowClaimed() const { return m_heldCount > 0; }
    std::vector<int> rowsHeldBy(int connection) const;
    qint64 doneCount() const { return qint64(m_rows.size()) - m_notDone.count(); }
    QueueRow::Lock lockState(int row) const;
    int holder(int row) const;

    // Depth of a row (decimal text of column Depth, "" meaning 0).
    int depth(int row) const;

    // Transport restarts of a row: the count so far, and one more (returns the new count).
    int transportRetries(int row) const;
    int addTransportRetry(int row);

signals:
    // One or more rows became free (appended, released or unmarked). Wake idle connections with
    // a deferred call; do not claim inside the slot.
    void rowsFreed();

private:
    QueueRow& at(int row);
    const QueueRow& at(int row) const;
    void checkColumn(int column) const;
    int appendRowUnannounced(QueueRow row, const QVariant& picture = {});
    // The one writer of LockMark; returns true when the row became free.
    bool writeLockMark(int row, const QString& mark);
    // The same with the mark's classification known.
    bool writeLockMark(int row, const QString& mark, QueueRow::Lock after, int holder);
    // What a claim by a connection writes: its lock mark, classified, and its status text. Made
    // once per connection number, as every claim of a crawl asks for one of a few.
    struct ClaimTexts {
        QString mark;
        QString status;
        QueueRow::Lock lock = QueueRow::Lock::Free;
        int holder = -1;
    };
    ClaimTexts claimTexts(int connection) const;
    ClaimTexts claimTextsOf(int connection);
    QueueRow::Lock classify(const QString& mark, int* holder) const;
    void writeCell(int row, int column, const QString& text);
    void freeRow(int row); // type, status and lock mark emptied
    void announce(int row, int column, const QList<int>& roles = {});
    void announceRows(int first, int last, int firstColumn, int lastColumn);

    // The text of any cell, and the one place that stores a cell's text (LockMark's indexes
    // aside).
    QString textOf(int row, int column) const;
    void store(int row, int column, const QString& text);
    // The number of a short text in the table, or kElsewhere when it is too long or the table
    // is full. Most rows carry the same few type, status, depth and flag texts, and each copy
    // of its own would cost a block per cell.
    uint16_t shortCode(const QString& text);
    // The number of a picture; rows showing one picture share one copy of it.
    uint32_t pictureNumber(const QVariant& picture);
    static qint64 rareKey(int row, int column) { return qint64(row) * QueueRow::ColumnCount + column; }

    QueueTexts m_texts;
    // The classification of the done mark every finished row gets.
    QueueRow::Lock m_doneLock = QueueRow::Lock::Done;
    int m_doneHolder = -1;
    std::vector<std::optional<ClaimTexts>> m_claimTexts; // by connection number
    // Rows in blocks, so that a growing queue never copies itself whole.
    std::deque<QueueRow> m_rows;
    std::vector<QString> m_shortTexts; // [0] is the empty text
    QHash<QString, uint16_t> m_shortCodes;
    // The code last found for a text, by where its characters lie (0 for none).
    std::array<uint16_t, 64> m_sharedCodes{};
    // Cells few rows fill: the columns that carry nothing, a shown URL other than the URL, and
    // short cells too long for the table.
    QHash<qint64, QString> m_rareCells;
    QHash<int, QString> m_foundLinks; // found links that are not the end of their row's URL
    std::vector<QVariant> m_pictures; // [0] is no picture
    QHash<QByteArray, uint32_t> m_pictureNumbers;
    RowSet m_free;
    RowSet m_notDone;
    // Connection -> the rows it holds, in order: one or two at a time. An entry stays once made,
    // so that a claim and its row's end allocate nothing.
    std::map<int, std::vector<int>> m_held;
    qint64 m_heldCount = 0;
    int m_currentIndex = 0;
    qint64 m_totalFilesDumped = 0;
    qint64 m_failedRows = 0;
    qint64 m_authRefusedRows = 0;
};

} // namespace ferrovane
