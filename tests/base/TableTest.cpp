/*
 * Pins down the index rules of StringTable and StringArray. Sizes are given as last indices, not
 * counts, so StringTable(0, 3) has one row and four columns. An index outside the bounds throws
 * OutOfBoundsException, also after redim, insert or remove has moved them.
 */
#include <gtest/gtest.h>

#include "base/Table2D.h"

using namespace ferrovane;

TEST(Table2D, BoundsAreLastIndices)
{
    StringTable t(0, 3);
    EXPECT_EQ(t.lastRow(), 0);
    EXPECT_EQ(t.lastColumn(), 3);
    EXPECT_NO_THROW(t.at(0, 3));
    EXPECT_THROW(t.at(1, 0), OutOfBoundsException);
    EXPECT_THROW(t.at(0, 4), OutOfBoundsException);
    EXPECT_THROW(t.at(-1, 0), OutOfBoundsException);
    EXPECT_THROW(t.at(0, -1), OutOfBoundsException);
}

TEST(Table2D, GrowingAndShrinkingKeepsCellsInsideBothBounds)
{
    StringTable t(2, 2);
    for (int r = 0; r <= 2; ++r)
        for (int c = 0; c <= 2; ++c)
            t.at(r, c) = QStringLiteral("%1,%2").arg(r).arg(c);
    // Rows grow from three cells to four, yet each value must stay at its own row and column. The
    // added cells start empty.
    t.redim(4, 3);
    EXPECT_EQ(t.at(2, 2), QStringLiteral("2,2"));
    EXPECT_EQ(t.at(1, 0), QStringLiteral("1,0"));
    EXPECT_TRUE(t.at(4, 3).isEmpty());
    EXPECT_TRUE(t.at(2, 3).isEmpty());
    t.redim(1, 1);
    EXPECT_EQ(t.at(1, 1), QStringLiteral("1,1"));
    EXPECT_THROW(t.at(2, 0), OutOfBoundsException);
}

TEST(Table2D, AppendAndRemoveRows)
{
    StringTable t(0, 3);
    const int r1 = t.appendRow();
    t.at(r1, 2) = QStringLiteral("a");
    const int r2 = t.appendRow();
    t.at(r2, 2) = QStringLiteral("b");
    EXPECT_EQ(r1, 1);
    EXPECT_EQ(r2, 2);
    // Row 2 moves up to 1, so the index kept in r2 is no longer valid.
    t.removeRow(1);
    EXPECT_EQ(t.lastRow(), 1);
    EXPECT_EQ(t.at(1, 2), QStringLiteral("b"));
    EXPECT_THROW(t.removeRow(2), OutOfBoundsException);
}

TEST(Array1D, UpperBoundAndCheckedAccess)
{
    StringArray a(0);
    EXPECT_EQ(a.upperBound(), 0);
    a.append(QStringLiteral("x"));
    a.insert(1, QStringLiteral("y"));
    EXPECT_EQ(a.upperBound(), 2);
    EXPECT_EQ(a.at(1), QStringLiteral("y"));
    EXPECT_EQ(a.at(2), QStringLiteral("x"));
    EXPECT_THROW(a.at(3), OutOfBoundsException);
    EXPECT_THROW(a.insert(5, QString()), OutOfBoundsException);
    a.remove(1);
    EXPECT_EQ(a.at(1), QStringLiteral("x"));
    // An upper bound of -1 means an array with no elements.
    a.redim(-1);
    EXPECT_EQ(a.upperBound(), -1);
    EXPECT_THROW(a.at(0), OutOfBoundsException);
}
