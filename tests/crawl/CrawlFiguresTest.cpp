#include "crawl/CrawlFigures.h"

#include <gtest/gtest.h>

using namespace ferrovane;

TEST(CrawlFigures, FinishedRowsCounterGroupsBothNumbers)
{
    EXPECT_EQ(downloadCountText(12, 1234), "12/1,234");
    EXPECT_EQ(downloadCountText(1000000, 1234567), "1,000,000/1,234,567");
    EXPECT_EQ(downloadCountText(0, 0), "0/0");
    EXPECT_EQ(countText(999), "999");
}

TEST(CrawlFigures, GeneralStatusIsTheLastPartOfTheProgressLine)
{
    struct Case {
        const char* line;
        const char* status;
    };
    const Case cases[] = {
        {"[03] Receiving: h:8080/docs/a.html", "a.html"},
        {"[03] Receiving: h/docs/", "/"}, // a URL ending in "/"
        {"Timeout", "/"},                 // no "/" at all
        {"[01] Receiving: h/x/  b.html  ", "b.html"},
        {"a/   ", "/"},
        {"", "/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(generalStatusText(QString::fromUtf8(c.line)), QString::fromUtf8(c.status)) << c.line;
}

TEST(CrawlFigures, AddressCountersTurnColouredWithTheirFirstRow)
{
    EXPECT_EQ(validCountColour(0), 0x000000u);
    EXPECT_EQ(validCountColour(1), 0x0000FFu);
    EXPECT_EQ(alertCountColour(0), 0x000000u);
    EXPECT_EQ(alertCountColour(1), 0xFF0000u);
    EXPECT_EQ(alertCountColour(250), 0xFF0000u);
    EXPECT_EQ(errorCountText(2), "2");
    EXPECT_EQ(errorCountText(1234), "1234"); // plain decimal, no grouping
}

TEST(CrawlFigures, ProgressBarOnlyMovesForward)
{
    struct Step {
        qint64 finished;
        qint64 rows;
        ProgressBarState shown;
    };
    // Each step starts from the state the previous one left.
    const Step steps[] = {
        {0, 10, {0, 0}},                        // 0 % is not above the value shown: indeterminate
        {10, 40, {25, 100}}, {10, 50, {25, 0}}, // 20 %: indeterminate, value kept
        {13, 50, {26, 100}}, {13, 50, {26, 0}}, // the same share twice
        {5, 0, {26, 0}},                        // an empty queue: nothing to divide by
        {1, 3, {33, 100}},                      // floor of 33.3
        {2, 3, {66, 100}},   {3, 3, {100, 100}},
    };
    ProgressBarState bar;
    for (const Step& s : steps) {
        bar = nextProgressBar(bar, s.finished, s.rows);
        EXPECT_EQ(bar, s.shown) << s.finished << "/" << s.rows;
    }
}

TEST(CrawlFigures, BufferedBytesShowInTheirUnit)
{
    struct Case {
        qint64 bytes;
        const char* value;
        SizeUnit unit;
    };
    const Case cases[] = {
        {0, "0", SizeUnit::Bytes},
        {1023, "1,023", SizeUnit::Bytes},
        {1024, "1.0", SizeUnit::KBytes},
        {1536, "1.5", SizeUnit::KBytes},
        {1000 * 1024 - 1, "1,000.0", SizeUnit::KBytes}, // 999.999 rounds up but stays in kilobytes
        {1000 * 1024, "1.0", SizeUnit::MBytes},
        {1048576, "1.0", SizeUnit::MBytes},
        {qint64(2500) * 1048576, "2,500.0", SizeUnit::MBytes},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bufferFigure(c.bytes), (BufferFigure{QString::fromUtf8(c.value), c.unit})) << c.bytes;
}

TEST(CrawlFigures, ElapsedTimeAndRate)
{
    EXPECT_DOUBLE_EQ(elapsedSeconds(600, 600), 0.0);
    EXPECT_DOUBLE_EQ(elapsedSeconds(600, 690), 1.5);
    EXPECT_EQ(elapsedText(0.0), "0");
    EXPECT_EQ(elapsedText(1.5), "2");
    EXPECT_EQ(elapsedText(2.4), "2");
    EXPECT_EQ(elapsedText(4321.0), "4321"); // no separators

    // In the same tick as the start no time has passed: the rate label keeps its text.
    EXPECT_FALSE(rateText(5000, 0.0).has_value());
    EXPECT_EQ(rateText(1264189, 1.0), QStringLiteral("1,234.56"));
}
