// One row of a crawl window's work queue: sixteen text cells, the tags of cells 2 and 4, the row
// picture, and what the queue keeps beside the cells (the lock state mirrored from the lock mark,
// and the row's transport-retry count). Rows live in QueueModel, which alone writes them.
#pragma once

#include <array>
#include <optional>

#include <QString>
#include <QVariant>

struct QueueRow {
    // Column numbers. Column 0 shows only the row picture; 6 to 8, 11 and 12 carry nothing.
    enum Column {
        Picture = 0,
        URL = 1,         // the absolute URL to fetch
        ShownURL = 2,    // the same text; its tag is FoundLink
        TypeText = 3,    // MIME type or a reason
        StatusText = 4,  // progress or outcome; its tag is EmailCount
        Depth = 5,       // link depth as decimal text, "" meaning 0
        Secure = 9,      // "1" for https, else "0"
        Referer = 10,    // the page the link was found on
        ErrorMark = 13,  // the error word after a failed reply
        RetryCount = 14, // time-outs so far
        LockMark = 15,   // "" free, a connection number, the done or the cancelled mark
    };
    static constexpr int ColumnCount = 16;

    enum class Lock { Free, Claimed, Done, Cancelled, Other };

    std::array<QString, ColumnCount> cells;
    std::optional<QString> foundLink;  // tag of ShownURL, set only by NewURL
    std::optional<qint64> emailCount;  // tag of StatusText, absent until the first valid address
    QVariant picture;

    // Kept by QueueModel from the text of LockMark.
    Lock lock = Lock::Free;
    int holder = -1; // the connection number while claimed

    // Restarts after transport errors, counted per row so that a row that keeps failing ends.
    int transportRetries = 0;
};
