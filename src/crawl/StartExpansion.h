// Turns one start address into the start rows of a crawl: a numeric range in square brackets,
// first and last number joined by a hyphen (page[1-12].html), stands for one address per number;
// several ranges expand depth first. Bounded so that every input ends: at most 16 nested ranges,
// at most 100,000 rows per start (a whole URL-list crawl included) and a bounded number of
// candidates; past a bound the expansion stops and reports that it was cut short.
#pragma once

#include <optional>
#include <vector>

#include <QString>

namespace ferrovane {

struct StartRow {
    QString url;
    bool secure = false; // the address that held the range begins with "https://"
    bool operator==(const StartRow&) const = default;
};

// Shared by every address of one start, so that a URL list cannot exceed the bounds either.
struct ExpansionBudget {
    static constexpr qint64 kMaxRows = 100000;
    static constexpr int kMaxDepth = 16;
    static constexpr qint64 kMaxCandidates = 1000000;

    qint64 rowsLeft = kMaxRows;
    qint64 candidatesLeft = kMaxCandidates;
    bool cutShort = false; // a bound was reached; nothing more is expanded
};

// The first range of an address, as the range grammar reads it.
struct NumericRange {
    QString text;     // between the brackets
    qint64 first = 0; // numbers truncated toward zero, clamped to [0, 2^63 - 1]
    qint64 last = 0;
    int width = 0;      // characters of the trimmed first number, at most 10
    bool valid = false; // both numbers at least 1, and "[" + text + "]" stands in the address
};

// Both "[" and "]" occur, in any order.
bool holdsBrackets(const QString& url);
// The range of an address with brackets whose range text holds "-"; nothing otherwise.
std::optional<NumericRange> firstRange(const QString& url);
bool holdsValidRange(const QString& url);

// The first eight characters are "https://", letters in any case.
bool isSecureURL(const QString& url);

// The rows one address gives. Single-address mode (listMode false): an address without a valid
// range gives none (the pool start queues it as typed). URL-list mode: an address without
// brackets gives itself. A candidate that still holds a valid range is expanded and never
// queued itself.
std::vector<StartRow> expandStartAddress(const QString& url, bool listMode, ExpansionBudget& budget);

} // namespace ferrovane
