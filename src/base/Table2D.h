// A two-dimensional table whose bounds are its last indices: bounds (0, 0) hold one cell.
// Rows and columns used by the program count from 1; row 0 and column 0 are never used.
#pragma once

#include <algorithm>
#include <vector>

#include <QString>

#include "base/Failure.h"

namespace ferrovane {

template <class T>
class Table2D {
public:
    Table2D(int lastRow = 0, int lastColumn = 0) { redim(lastRow, lastColumn); }

    int lastRow() const { return m_lastRow; }
    int lastColumn() const { return m_lastColumn; }

    // Changes the bounds; cells inside both the old and new bounds keep their values.
    void redim(int lastRow, int lastColumn)
    {
        if (lastRow < -1 || lastColumn < -1)
            throw OutOfBoundsException();
        std::vector<T> cells(size_t(lastRow + 1) * size_t(lastColumn + 1));
        for (int r = 0; r <= std::min(lastRow, m_lastRow); ++r)
            for (int c = 0; c <= std::min(lastColumn, m_lastColumn); ++c)
                cells[size_t(r) * size_t(lastColumn + 1) + size_t(c)] = std::move(at(r, c));
        m_cells = std::move(cells);
        m_lastRow = lastRow;
        m_lastColumn = lastColumn;
    }

    T& at(int row, int column)
    {
        check(row, column);
        return m_cells[index(row, column)];
    }
    const T& at(int row, int column) const
    {
        check(row, column);
        return m_cells[index(row, column)];
    }

    // Adds one row after the last, keeping every cell; returns its index.
    int appendRow()
    {
        if (m_lastColumn < 0)
            throw OutOfBoundsException();
        m_cells.resize(m_cells.size() + size_t(m_lastColumn + 1));
        return ++m_lastRow;
    }

    void removeRow(int row)
    {
        check(row, 0);
        const auto first = m_cells.begin() + std::ptrdiff_t(index(row, 0));
        m_cells.erase(first, first + m_lastColumn + 1);
        --m_lastRow;
    }

    bool operator==(const Table2D& other) const = default;

private:
    void check(int row, int column) const
    {
        if (row < 0 || row > m_lastRow || column < 0 || column > m_lastColumn)
            throw OutOfBoundsException();
    }
    size_t index(int row, int column) const
    {
        return size_t(row) * size_t(m_lastColumn + 1) + size_t(column);
    }

    std::vector<T> m_cells;
    int m_lastRow = -1;
    int m_lastColumn = -1;
};

using StringTable = Table2D<QString>;

// A one-dimensional array addressed by index with an upper bound: upper bound 0 holds one element.
template <class T>
class Array1D {
public:
    explicit Array1D(int upperBound = 0) { redim(upperBound); }

    int upperBound() const { return int(m_items.size()) - 1; }
    void redim(int upperBound)
    {
        if (upperBound < -1)
            throw OutOfBoundsException();
        m_items.resize(size_t(upperBound + 1));
    }
    T& at(int i)
    {
        check(i);
        return m_items[size_t(i)];
    }
    const T& at(int i) const
    {
        check(i);
        return m_items[size_t(i)];
    }
    void append(T value) { m_items.push_back(std::move(value)); }
    void insert(int i, T value)
    {
        if (i < 0 || i > int(m_items.size()))
            throw OutOfBoundsException();
        m_items.insert(m_items.begin() + i, std::move(value));
    }
    void remove(int i)
    {
        check(i);
        m_items.erase(m_items.begin() + i);
    }
    bool operator==(const Array1D& other) const = default;

private:
    void check(int i) const
    {
        if (i < 0 || i >= int(m_items.size()))
            throw OutOfBoundsException();
    }
    std::vector<T> m_items;
};

using StringArray = Array1D<QString>;

} // namespace ferrovane
