/*
 * Pins how a start address with bracketed number ranges becomes queue rows. firstRange and
 * holdsValidRange are checked for what they read from an address, then expandStartAddress for the
 * rows it returns, their order and their secure flag. The expansion takes an ExpansionBudget that
 * it uses up across calls, and sets cutShort when a bound stops it. Independent cases therefore
 * need a fresh budget each, while the addresses of one list crawl share a single one.
 */
#include "crawl/StartExpansion.h"

#include <gtest/gtest.h>

using namespace ferrovane;

namespace {

std::vector<QString> urls(const std::vector<StartRow>& rows)
{
    std::vector<QString> out;
    for (const StartRow& r : rows)
        out.push_back(r.url);
    return out;
}

// Expands with a fresh budget and fails the test if a bound was hit, so a case expecting no rows
// shows that the address itself gives none.
std::vector<QString> expand(const char* url, bool listMode = false)
{
    ExpansionBudget budget;
    const std::vector<StartRow> rows = expandStartAddress(QString::fromUtf8(url), listMode, budget);
    EXPECT_FALSE(budget.cutShort) << url;
    return urls(rows);
}

std::vector<QString> texts(std::initializer_list<const char*> list)
{
    std::vector<QString> out;
    for (const char* s : list)
        out.push_back(QString::fromUtf8(s));
    return out;
}

} // namespace

TEST(StartExpansion, ReadsTheFirstRangeByTheGrammar)
{
    struct Case {
        const char* url;
        bool found;
        // The text between the brackets as written, blanks included: "[ 7 - 9 ]" keeps all of its
        // spaces.
        const char* text;
        qint64 first;
        // An end too large for qint64 is read as the largest qint64, so "1-1e400" is still a valid
        // range; text that is no number, or is missing, reads as 0.
        qint64 last;
        // The length of the first number without its surrounding blanks, at most 10: "08" gives 2,
        // " 7 " gives 1 and "000000000001" gives 10.
        int width;
        // False when an end is below 1, as in "0-4" or "4-", or when the text in its brackets does
        // not stand in the address.
        bool valid;
    };
    const Case cases[] = {
        {"page[1-12].html", true, "1-12", 1, 12, 1, true},
        {"p[08-11]", true, "08-11", 8, 11, 2, true},
        {"p[ 7 - 9 ]", true, " 7 - 9 ", 7, 9, 1, true},
        {"p[1.9-3]", true, "1.9-3", 1, 3, 3, true}, // truncated toward zero; width counts every character
        {"p[1e1-2E1]", true, "1e1-2E1", 10, 20, 3, true},
        {"p[3-5-9]", true, "3-5-9", 3, 5, 1, true}, // the last number ends at the second hyphen
        {"p[000000000001-2]", true, "000000000001-2", 1, 2, 10, true},
        {"p[0-4]", true, "0-4", 0, 4, 1, false},
        {"p[a-4]", true, "a-4", 0, 4, 1, false},
        {"p[4-]", true, "4-", 4, 0, 1, false},
        {"p[-4]", true, "-4", 0, 4, 0, false},
        {"p[1-1e400]", true, "1-1e400", 1, std::numeric_limits<qint64>::max(), 1, true},
        {"p[1-99999999999999999999]", true, "1-99999999999999999999", 1, std::numeric_limits<qint64>::max(),
         1, true},
        {"a[1-2[3]", true, "1-2", 1, 2, 1, false}, // "[1-2]" does not stand in the address
        {"x]y[1-3", true, "1-3", 1, 3, 1, false},
        {"p]1-3[", false, "", 0, 0, 0, false}, // brackets in the wrong order hold no hyphen
        {"p[5]", false, "", 0, 0, 0, false},
        {"p[1-3", false, "", 0, 0, 0, false}, // no "]": no brackets
        {"plain", false, "", 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        const std::optional<NumericRange> r = firstRange(QString::fromUtf8(c.url));
        if (!c.found) {
            EXPECT_FALSE(r) << c.url;
            EXPECT_FALSE(holdsValidRange(QString::fromUtf8(c.url))) << c.url;
            continue;
        }
        // ASSERT ends the test here, because the lines below dereference r and that is undefined
        // for an empty optional.
        ASSERT_TRUE(r) << c.url;
        EXPECT_EQ(r->text, QString::fromUtf8(c.text)) << c.url;
        EXPECT_EQ(r->first, c.first) << c.url;
        EXPECT_EQ(r->last, c.last) << c.url;
        EXPECT_EQ(r->width, c.width) << c.url;
        EXPECT_EQ(r->valid, c.valid) << c.url;
        EXPECT_EQ(holdsValidRange(QString::fromUtf8(c.url)), c.valid) << c.url;
    }
}

// The leftmost range varies slowest: "a[1-2]b[1-2]" gives a1b1, a1b2, a2b1, a2b2. Numbers are
// filled with leading zeros up to the width of the first number as typed, so [08-11] starts with
// 08 and [8-11] with 8.
TEST(StartExpansion, ExpandsRangesWithTheirWidthsInOrder)
{
    struct Case {
        const char* url;
        std::vector<QString> rows;
    };
    const Case cases[] = {
        {"http://h/page[1-3].html",
         texts({"http://h/page1.html", "http://h/page2.html", "http://h/page3.html"})},
        {"p[08-11]", texts({"p08", "p09", "p10", "p11"})},
        {"p[8-11]", texts({"p8", "p9", "p10", "p11"})},
        {"p[001-3]", texts({"p001", "p002", "p003"})},
        {"p[ 7 - 9 ]", texts({"p7", "p8", "p9"})},
        {"p[000000000001-2]", texts({"p0000000001", "p0000000002"})},
        {"p[98-101]", texts({"p98", "p99", "p100", "p101"})}, // more digits than the width: all kept
        {"p[5-5]", texts({"p5"})},
        {"a[1-2]b[1-2]", texts({"a1b1", "a1b2", "a2b1", "a2b2"})},
        {"a[1-2]b[1-2]c[1-2]",
         texts({"a1b1c1", "a1b1c2", "a1b2c1", "a1b2c2", "a2b1c1", "a2b1c2", "a2b2c1", "a2b2c2"})},
        // A hyphen before the brackets: intermediate candidates are never queued.
        {"http://my-host.example/a[1-2]b[1-2]",
         texts({"http://my-host.example/a1b1", "http://my-host.example/a1b2", "http://my-host.example/a2b1",
                "http://my-host.example/a2b2"})},
        {"http://a-b-c.example/x-[1-2]", texts({"http://a-b-c.example/x-1", "http://a-b-c.example/x-2"})},
        // Brackets left after the range that hold no valid range stay in the address.
        {"a[1-2]b[x]", texts({"a1b[x]", "a2b[x]"})},
        {"a[1-2]b[0-3]", texts({"a1b[0-3]", "a2b[0-3]"})},
        // Invalid ranges and unending patterns give nothing.
        {"p[3-1]", {}},
        {"p[0-4]", {}},
        {"p[a-4]", {}},
        {"p[5]", {}},
        {"a[1-2[3]", {}},
        {"x]y[1-3", {}},
        {"http://h/index.html", {}}, // single-address mode: the pool start queues it
    };
    for (const Case& c : cases)
        EXPECT_EQ(expand(c.url), c.rows) << c.url;
}

TEST(StartExpansion, ANumberPlacedInsideAnEarlierBracketMakesANewRange)
{
    // "[1-3]" stands at the second "[": each number extends the first bracket's range.
    const std::vector<QString> rows = expand("a[1-3[1-3]]");
    // Putting 1, 2 and 3 in place of the inner "[1-3]" leaves "a[1-31]", "a[1-32]" and "a[1-33]",
    // which are expanded in turn: 96 rows in all.
    ASSERT_EQ(rows.size(), 31u + 32u + 33u);
    EXPECT_EQ(rows[0], "a1");
    EXPECT_EQ(rows[30], "a31");
    // The second batch begins here with a1 again: repeated addresses are not removed by the
    // expansion.
    EXPECT_EQ(rows[31], "a1");
    EXPECT_EQ(rows.back(), "a33");
}

TEST(StartExpansion, InListModeAnAddressWithoutBracketsIsOneRowAndOthersAsInSingleMode)
{
    EXPECT_EQ(expand("http://h/a.html", true), texts({"http://h/a.html"}));
    EXPECT_EQ(expand("http://h/a[1-2].html", true), texts({"http://h/a1.html", "http://h/a2.html"}));
    EXPECT_EQ(expand("a[1-2]b[1-2]", true), texts({"a1b1", "a1b2", "a2b1", "a2b2"}));
    EXPECT_EQ(expand("a[1-2]b[x]", true), texts({"a1b[x]", "a2b[x]"}));
    EXPECT_EQ(expand("http://h/a[0-2].html", true), texts({}));
    EXPECT_EQ(expand("http://h/a[5].html", true), texts({}));
}

TEST(StartExpansion, EveryCandidateTakesTheSecureFlagOfItsAddress)
{
    struct Case {
        const char* url;
        bool listMode;
        bool secure;
    };
    const Case cases[] = {
        {"https://h/p[1-2]", false, true}, {"HTTPS://h/p[1-2]", false, true},
        {"http://h/p[1-2]", false, false}, {"h/p[1-2]", false, false},
        {"Https://h/a.html", true, true},  {"http://h/a.html", true, false},
    };
    for (const Case& c : cases) {
        ExpansionBudget budget;
        const std::vector<StartRow> rows = expandStartAddress(QString::fromUtf8(c.url), c.listMode, budget);
        // An empty result would let the loop below pass without checking a single flag.
        ASSERT_FALSE(rows.empty()) << c.url;
        for (const StartRow& r : rows)
            EXPECT_EQ(r.secure, c.secure) << c.url;
    }
    // The prefix alone is enough, in any letter case, but both slashes are needed.
    EXPECT_TRUE(isSecureURL(QStringLiteral("https://")));
    EXPECT_TRUE(isSecureURL(QStringLiteral("hTTpS://x")));
    EXPECT_FALSE(isSecureURL(QStringLiteral("https:/")));
    EXPECT_FALSE(isSecureURL(QStringLiteral("http://x")));
    EXPECT_FALSE(isSecureURL(QString()));
}

TEST(StartExpansion, StopsAtTheRowBoundAndSaysSo)
{
    {
        // Exactly 100000 rows fill the bound without passing it, so nothing is cut short; one more
        // number in the range sets the flag and the rows stay at 100000.
        ExpansionBudget budget;
        const auto rows = expandStartAddress(QStringLiteral("p[1-100000]"), false, budget);
        EXPECT_EQ(rows.size(), 100000u);
        EXPECT_FALSE(budget.cutShort);
    }
    for (const char* url : {"p[1-100001]", "p[1-99999999999999]", "p[1-1e400]"}) {
        ExpansionBudget budget;
        const auto rows = expandStartAddress(QString::fromUtf8(url), false, budget);
        EXPECT_EQ(rows.size(), 100000u) << url;
        EXPECT_EQ(rows.back().url, "p100000") << url;
        EXPECT_TRUE(budget.cutShort) << url;
    }
}

TEST(StartExpansion, ARowBoundIsSharedByEveryAddressOfAListCrawl)
{
    ExpansionBudget budget;
    std::vector<StartRow> all;
    for (const char* url :
         {"http://h/a.html", "http://h/p[1-60000]", "http://h/q[1-60000]", "http://h/z.html"}) {
        const auto rows = expandStartAddress(QString::fromUtf8(url), true, budget);
        all.insert(all.end(), rows.begin(), rows.end());
    }
    EXPECT_EQ(all.size(), 100000u);
    EXPECT_EQ(all.front().url, "http://h/a.html");
    // a.html takes one row and p takes 60000, which leaves 39999 of the 100000 for q; z.html then
    // gets none.
    EXPECT_EQ(all.back().url, "http://h/q39999");
    EXPECT_TRUE(budget.cutShort);
}

TEST(StartExpansion, EveryInputEndsEvenWhenItWouldYieldNothingForEver)
{
    // Sixteen nested ranges expand; a seventeenth is past the depth bound.
    QString sixteen;
    // Each "[1-1]" gives a single number, so the nesting grows while the result stays one row,
    // which keeps the row bound out of play.
    for (int i = 0; i < 16; ++i)
        sixteen += QStringLiteral("[1-1]");
    ExpansionBudget deepEnough;
    EXPECT_EQ(urls(expandStartAddress(sixteen, false, deepEnough)), texts({"1111111111111111"}));
    EXPECT_FALSE(deepEnough.cutShort);
    ExpansionBudget tooDeep;
    // One level too many yields no row at all, and cutShort is what tells this from an address
    // that holds nothing to expand.
    EXPECT_TRUE(expandStartAddress(sixteen + QStringLiteral("[1-1]"), false, tooDeep).empty());
    EXPECT_TRUE(tooDeep.cutShort);

    // Every candidate holds an empty inner range: nothing can ever be queued, and the expansion
    // ends at once without being cut short.
    ExpansionBudget empty;
    EXPECT_TRUE(expandStartAddress(QStringLiteral("a[1-999999999999]b[3-1]"), false, empty).empty());
    EXPECT_FALSE(empty.cutShort);

    // Past the bound on candidates the expansion stops too, and once cut short a start queues
    // nothing more.
    ExpansionBudget few;
    // Intermediate candidates count as well as finished rows: "a1b[1-9]" takes one of the five and
    // a1b1 to a1b4 take the rest, so four rows come out.
    few.candidatesLeft = 5;
    EXPECT_EQ(urls(expandStartAddress(QStringLiteral("a[1-2]b[1-9]"), false, few)),
              texts({"a1b1", "a1b2", "a1b3", "a1b4"}));
    EXPECT_TRUE(few.cutShort);
    EXPECT_TRUE(expandStartAddress(QStringLiteral("http://h/a.html"), true, few).empty());
}
