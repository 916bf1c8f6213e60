// One row of a crawl window's work queue: sixteen text cells, the tags of cells 2 and 4, the row
// picture, and what the queue keeps beside the cells (the lock state mirrored from the lock mark,
// and the row's transport-retry count). Rows live in QueueModel, which alone writes and reads
// them: a queue holds one row per URL it has met, so a row keeps only what most rows carry.
#pragma once

#include <array>
#include <cstdint>

#include <QString>

struct QueueRow {
    // Column numbers. Column 0 shows only the row picture; 7, 8, 11 and 12 carry nothing.
    enum Column {
        Picture = 0,
        URL = 1,         // the absolute URL to fetch
        ShownURL = 2,    // the same text; its tag is FoundLink
        TypeText = 3,    // MIME type or a reason
        StatusText = 4,  // progress or outcome; its tag is EmailCount
        Depth = 5,       // link depth as decimal text, "" meaning 0
        Redirects = 6,   // redirects that led to the row, "" meaning 0; rare, kept with the rare cells
        Secure = 9,      // "1" for https, else "0"
        Referer = 10,    // the page the link was found on
        ErrorMark = 13,  // the error word after a failed reply
        RetryCount = 14, // time-outs so far
        LockMark = 15,   // "" free, a connection number, the done or the cancelled mark
    };
    static constexpr int ColumnCount = 16;

    enum class Lock { Free, Claimed, Done, Cancelled, Other };

    // The short cells (type, status, depth, secure flag, error mark, retry count, lock mark) as
    // numbers into the queue's table of short texts, 0 being the empty text; kElsewhere: the
    // text is kept with the queue's rare cells.
    enum ShortCell {
        TypeCode,
        StatusCode,
        DepthCode,
        SecureCode,
        ErrorMarkCode,
        RetryCountCode,
        LockMarkCode,
        ShortCellCount
    };
    static constexpr uint16_t kElsewhere = 0xFFFF;

    // The shown URL is this same text unless shownElsewhere; the cells that carry nothing are
    // kept with the queue's rare cells when written.
    QString url;
    QString referer;
    qint64 emailCount = 0; // tag of StatusText; 0 means absent: the first valid address makes it 1
    std::array<uint16_t, ShortCellCount> shortCells{};
    // The tag of ShownURL, set only by NewURL (hasFoundLink): the URL's last foundLinkTail
    // characters, or kept with the queue when foundLinkElsewhere.
    uint16_t foundLinkTail = 0;
    uint32_t picture = 0; // number into the queue's pictures, 0 being none

    // Kept by QueueModel from the text of LockMark.
    Lock lock = Lock::Free;
    bool hasFoundLink = false;
    bool foundLinkElsewhere = false;
    bool shownElsewhere = false;
    int holder = -1; // the connection number while claimed

    // Restarts after transport errors, counted per row so that a row that keeps failing ends.
    int transportRetries = 0;
};
