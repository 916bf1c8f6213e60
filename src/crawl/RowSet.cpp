/*
 * Keeps row numbers as layers of bit words, where a bit in a higher layer says that the word it
 * stands for in the layer below is non-zero. insert and erase carry a change upward only while a
 * word turns from empty to non-empty or back, and next relies on that agreement to skip empty
 * stretches. reserveRows adds layers until the top one is a single word.
 */
#include "crawl/RowSet.h"

#include <bit>

namespace ferrovane {

RowSet::RowSet()
{
    m_levels.emplace_back(1, 0);
}

void RowSet::reserveRows(int64_t size)
{
    if (size <= capacity())
        return;
    // Grow by doubling so that appending rows one by one costs amortised O(1).
    int64_t words = int64_t(m_levels.front().size());
    // Doubling needs at least one word to start from, which the constructor and clear provide;
    // from zero this loop would never end. For 200 rows it goes through 1, 2 and 4 words, a
    // capacity of 256.
    while (words * 64 < size)
        words *= 2;
    m_levels.front().resize(std::size_t(words), 0);
    for (std::size_t level = 1;; ++level) {
        const std::size_t below = m_levels[level - 1].size();
        if (below <= 1) {
            m_levels.resize(level);
            break;
        }
        const std::size_t needed = (below + 63) / 64;
        if (level == m_levels.size())
            m_levels.emplace_back(needed, 0);
        else
            m_levels[level].resize(needed, 0);
    }
    // A new upper level must know about the words that were already in use below it.
    for (std::size_t level = 1; level < m_levels.size(); ++level) {
        const auto& below = m_levels[level - 1];
        for (std::size_t w = 0; w < below.size(); ++w)
            if (below[w] != 0)
                m_levels[level][w / 64] |= uint64_t(1) << (w % 64);
    }
}

void RowSet::clear()
{
    m_levels.clear();
    m_levels.emplace_back(1, 0);
    m_count = 0;
}

void RowSet::insert(int64_t row)
{
    if (row < 0)
        return;
    reserveRows(row + 1);
    uint64_t pos = uint64_t(row);
    uint64_t& word = m_levels[0][pos / 64];
    const uint64_t bit = uint64_t(1) << (pos % 64);
    if (word & bit)
        return;
    ++m_count;
    for (std::size_t level = 0; level < m_levels.size(); ++level) {
        uint64_t& w = m_levels[level][pos / 64];
        const bool wasEmpty = w == 0;
        w |= uint64_t(1) << (pos % 64);
        // A word that already held a member has its bit set in the level above, so nothing higher
        // changes.
        if (!wasEmpty)
            break;
        pos /= 64;
    }
}

void RowSet::erase(int64_t row)
{
    if (!contains(row))
        return;
    --m_count;
    uint64_t pos = uint64_t(row);
    for (std::size_t level = 0; level < m_levels.size(); ++level) {
        uint64_t& w = m_levels[level][pos / 64];
        w &= ~(uint64_t(1) << (pos % 64));
        if (w != 0)
            break;
        pos /= 64;
    }
}

bool RowSet::contains(int64_t row) const
{
    if (row < 0 || row >= capacity())
        return false;
    return (m_levels[0][std::size_t(row) / 64] >> (uint64_t(row) % 64)) & 1;
}

int64_t RowSet::next(int64_t row) const
{
    if (row < 0)
        row = 0;
    if (row >= capacity() || m_count == 0)
        return -1;
    // Climb until a word holds a member at or after the position, then descend to its lowest bit.
    uint64_t pos = uint64_t(row);
    std::size_t level = 0;
    for (;;) {
        if (level == m_levels.size())
            return -1;
        const auto& words = m_levels[level];
        const std::size_t w = pos / 64;
        if (w >= words.size())
            return -1;
        const uint64_t bits = words[w] & (~uint64_t(0) << (pos % 64));
        if (bits != 0) {
            pos = w * 64 + uint64_t(std::countr_zero(bits));
            break;
        }
        // This word has nothing left, so the search moves to the word after it, whose number is a
        // bit position one level up. With members 5 and 200, next(6) leaves word 0, finds bit 3 in
        // level 1 and comes down to 3 * 64 + 8 = 200.
        pos = w + 1;
        ++level;
    }
    while (level > 0) {
        --level;
        pos = pos * 64 + uint64_t(std::countr_zero(m_levels[level][pos]));
    }
    return int64_t(pos);
}

} // namespace ferrovane
