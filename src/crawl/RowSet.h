// A set of queue row numbers kept as a tree of 64-bit words, so that the work queue can find
// the first free or unfinished row at or after a given row without walking the queue: insert,
// erase and the search each touch one word per level (four levels cover 16 million rows).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ferrovane {

class RowSet {
public:
    RowSet();

    // Makes room for rows 0 to size - 1; existing members stay.
    void reserveRows(int64_t size);
    void clear();

    void insert(int64_t row);
    void erase(int64_t row);
    bool contains(int64_t row) const;
    int64_t count() const { return m_count; }
    bool empty() const { return m_count == 0; }

    // The lowest member at or after row, or -1 when there is none.
    int64_t next(int64_t row) const;
    int64_t first() const { return next(0); }

private:
    int64_t capacity() const { return int64_t(m_levels.front().size()) * 64; }

    // m_levels[0] holds one bit per row; each higher level one bit per non-empty word below.
    std::vector<std::vector<uint64_t>> m_levels;
    int64_t m_count = 0;
};

} // namespace ferrovane
