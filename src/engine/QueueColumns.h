// The work-queue columns the engine reads and writes, counted from 0.
#pragma once

#include <QtGlobal>

namespace ferrovane::QueueColumn {
constexpr qint64 URL = 1;
constexpr qint64 ShownURL = 2;
constexpr qint64 TypeText = 3;
constexpr qint64 StatusText = 4;
// The row's link depth as decimal text; empty counts as 0.
constexpr qint64 Depth = 5;
// How many redirects led to the row, as decimal text; empty counts as 0.
constexpr qint64 Redirects = 6;
constexpr qint64 Secure = 9;
constexpr qint64 Referer = 10;
constexpr qint64 ErrorMark = 13;
constexpr qint64 RetryCount = 14;
constexpr qint64 LockMark = 15;
} // namespace ferrovane::QueueColumn
