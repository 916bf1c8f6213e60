/*
 * Pins lookups of URL lists that are kept together in one table, with the URL, the list name and
 * the enabled mark in columns 1 to 3. A list exists when a row bears its name in any letter case,
 * enabled or not. Its URLs come from the enabled rows alone, in table order and with repeats kept.
 */
#include <gtest/gtest.h>

#include "crawl/UrlLists.h"

using namespace ferrovane;
using namespace ferrovane::urllists;

namespace {

StringTable table()
{
    StringTable t(0, 5);
    const char* const rows[][3] = {
        {"http://a/1", "Shops", "0"}, {"http://a/2", "shops", "1"}, {"http://b/", "Work", "1"},
        {"http://a/3", "SHOPS", "1"}, {"http://a/2", "Shops", "1"}, {"http://c/", " Spaced ", "1"},
        {"http://d/", "Off", "0"},    {"http://e/", "Odd", "yes"},
    };
    for (const auto& r : rows) {
        // The values are written by the index appendRow returns, and the columns used start at 1,
        // hence c + 1.
        const int i = t.appendRow();
        for (int c = 0; c < 3; ++c)
            t.at(i, c + 1) = QString::fromUtf8(r[c]);
    }
    return t;
}

TEST(UrlLists, AStartTextNamingAListYieldsItsEnabledUrlsInTableOrder)
{
    const StringTable t = table();
    EXPECT_TRUE(List_IsValid(t, QStringLiteral("sHoPs")));
    EXPECT_EQ(List_GetFirstURL(t, QStringLiteral("Shops")), QStringLiteral("http://a/2"));
    EXPECT_EQ(List_EnabledURLs(t, QStringLiteral("Shops")),
              (QStringList{QStringLiteral("http://a/2"), QStringLiteral("http://a/3"),
                           QStringLiteral("http://a/2")}));

    QStringList handed;
    List_AddAll(t, QStringLiteral("work"), [&](const QString& url) { handed << url; });
    EXPECT_EQ(handed, QStringList{QStringLiteral("http://b/")});
}

TEST(UrlLists, DisabledListsAreListsWithoutUrls)
{
    const StringTable t = table();
    // "Off" is marked "0" and "Odd" is marked "yes": only "1" enables a row.
    for (const char* name : {"Off", "Odd"}) {
        EXPECT_TRUE(List_IsValid(t, QString::fromLatin1(name))) << name;
        EXPECT_TRUE(List_GetFirstURL(t, QString::fromLatin1(name)).isEmpty()) << name;
        EXPECT_TRUE(List_EnabledURLs(t, QString::fromLatin1(name)).isEmpty()) << name;
    }
}

TEST(UrlLists, NamesAreNotTrimmedAndAnEmptyTableHasNoLists)
{
    const StringTable t = table();
    EXPECT_FALSE(List_IsValid(t, QStringLiteral("Spaced")));
    EXPECT_TRUE(List_IsValid(t, QStringLiteral(" spaced ")));
    // This text stands in the URL column only, which is not searched for names.
    EXPECT_FALSE(List_IsValid(t, QStringLiteral("http://b/")));
    const StringTable empty(0, 5);
    EXPECT_FALSE(List_IsValid(empty, QString()));
    EXPECT_TRUE(List_GetFirstURL(empty, QStringLiteral("Shops")).isEmpty());
}

} // namespace
