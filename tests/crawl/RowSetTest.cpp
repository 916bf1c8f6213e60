/*
 * Checks RowSet, a set of row numbers, in two ways: random inserts, erases and lookups mirrored on
 * a std::set, and a fixed sequence whose members lie far apart. In both, next(from) must give the
 * smallest member at or above from, or -1 when there is none.
 */
#include "crawl/RowSet.h"

#include <random>
#include <set>

#include <gtest/gtest.h>

using ferrovane::RowSet;

namespace {
int64_t referenceNext(const std::set<int64_t>& s, int64_t from)
{
    // A negative start is raised to 0, as RowSet::next(-5) also searches from the beginning.
    const auto it = s.lower_bound(std::max<int64_t>(from, 0));
    return it == s.end() ? -1 : *it;
}
}

TEST(RowSet, AgreesWithAnOrderedSetOverRandomOperations)
{
    // Sizes that cross one, two and three levels of words.
    for (const int64_t size : {1, 63, 64, 65, 4095, 4097, 300000}) {
        std::mt19937_64 random{uint64_t(size)};
        std::uniform_int_distribution<int64_t> row(0, size - 1);
        RowSet set;
        std::set<int64_t> reference;
        // Only 1 row is reserved although rows up to size - 1 follow, so inserts past the
        // reservation must work.
        set.reserveRows(1);
        for (int step = 0; step < 20000; ++step) {
            const int64_t r = row(random);
            switch (random() % 3) {
            case 0:
                set.insert(r);
                reference.insert(r);
                break;
            case 1:
                set.erase(r);
                reference.erase(r);
                break;
            default: {
                ASSERT_EQ(set.next(r), referenceNext(reference, r)) << "size " << size << " from " << r;
                break;
            }
            }
            // Checked after every step, so inserting a present row or erasing an absent one must
            // leave the count unchanged.
            ASSERT_EQ(set.count(), int64_t(reference.size()));
        }
        ASSERT_EQ(set.first(), referenceNext(reference, 0));
        for (int64_t r = 0; r < std::min<int64_t>(size, 5000); ++r)
            ASSERT_EQ(set.contains(r), reference.count(r) == 1) << r;
    }
}

TEST(RowSet, GrowingKeepsMembersAndFindsAcrossEmptyStretches)
{
    RowSet set;
    set.insert(3);
    set.insert(70);
    set.insert(1'000'000); // grows through several levels with members already in place
    EXPECT_EQ(set.next(0), 3);
    EXPECT_EQ(set.next(4), 70);
    EXPECT_EQ(set.next(71), 1'000'000);
    EXPECT_EQ(set.next(1'000'001), -1);
    EXPECT_EQ(set.next(-5), 3);
    EXPECT_EQ(set.next(50'000'000), -1);
    set.erase(70);
    EXPECT_EQ(set.next(4), 1'000'000);
    EXPECT_EQ(set.count(), 2);
    set.clear();
    EXPECT_TRUE(set.empty());
    EXPECT_EQ(set.first(), -1);
    EXPECT_FALSE(set.contains(3));
}
