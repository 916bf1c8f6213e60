/*
 * Checks the text conversions behind the settings file and the tables that name its keys. The
 * codec tests run pairs of input and expected output; the key test compares the key table with the
 * settings of the application object, so that adding a setting to just one of them fails.
 */
#include <limits>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "app/Main.h"
#include "settings/SettingsCodec.h"
#include "settings/SettingsKeys.h"

using namespace ferrovane;
using namespace ferrovane::settings;

TEST(SettingsCodec, Rotate13TurnsAsciiLettersOnly)
{
    // Letters move 13 places within their own case, so M becomes Z and N wraps to A. Accented
    // letters, digits and characters outside the basic plane pass unchanged.
    const std::pair<QString, QString> cases[] = {
        {"abc", "nop"},
        {"Nop", "Abc"},
        {"M", "Z"},
        {"N", "A"},
        {"z", "m"},
        {"", ""},
        {"é ß 09 !?-", "é ß 09 !?-"},
        {"Ünïcödé", "Üaïpöqé"},
        {"a😀b", "n😀o"},
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(Rotate13(in), out) << qPrintable(in);
        // Since 13 is half of 26, a second pass restores the text; one function both encodes and
        // decodes.
        EXPECT_EQ(Rotate13(Rotate13(in)), in) << qPrintable(in);
    }
}

TEST(SettingsCodec, StoredIntegerReadsTheLeadingNumber)
{
    constexpr qint64 max = std::numeric_limits<qint64>::max();
    constexpr qint64 min = std::numeric_limits<qint64>::min();
    // Reading stops at the first character that does not fit, so "1e3" gives 1 and "12.9" gives
    // 12. Values beyond 64 bits stop at the limits. 9007199254740993 is 2^53 + 1, which a detour
    // through double would round.
    const std::pair<const char*, qint64> cases[] = {
        {"0", 0},
        {"-1", -1},
        {"+5", 5},
        {"  7 apples", 7},
        {"12.9", 12},
        {"-3.5", -3},
        {"-0.5", 0},
        {".5", 0},
        {"-", 0},
        {"abc", 0},
        {"", 0},
        {"1e3", 1},
        {"&hFF", 255},
        {"&h", 0},
        {"20260307", 20260307},
        {"9223372036854775807", max},
        {"9223372036854775808", max},
        {"-9223372036854775808", min},
        {"-99999999999999999999", min},
        {"9007199254740993", 9007199254740993},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(storedInteger(QString::fromLatin1(text)), value) << text;
}

TEST(SettingsCodec, LineSafeAndBase64)
{
    // CR and LF are replaced one by one, so a CR LF pair leaves two spaces.
    EXPECT_EQ(lineSafe(QStringLiteral("a\tb\r\nc")), QStringLiteral("a b  c"));
    EXPECT_EQ(toBase64Text(QStringLiteral("Grüße")), QStringLiteral("R3LDvMOfZQ=="));
    EXPECT_EQ(fromBase64Text(u"R3LDvMOfZQ=="), QStringLiteral("Grüße"));
    EXPECT_EQ(fromBase64Text(u"R3LDvMOfZQ"), QStringLiteral("Grüße")) << "padding may be missing";
    EXPECT_EQ(fromBase64Text(u"not*base64"), QString());
    EXPECT_EQ(toBase64Text(QString()), QString());
}

TEST(SettingsKeys, OneEntryPerStoredSettingAndTheFirstRunSubset)
{
    const auto keys = keyEntries();
    ASSERT_EQ(keys.size(), 59u);
    EXPECT_STREQ(keys.front().key, "FileVersion=");
    EXPECT_STREQ(keys.back().key, "Export_Delimiter=");
    size_t firstRun = 0;
    std::set<std::string> seen;
    for (const KeyEntry& e : keys) {
        firstRun += e.firstRun;
        // insert reports false for a name already present, so a duplicate key fails here.
        EXPECT_TRUE(seen.insert(e.key).second) << e.key;
        // Compares addresses: the lookup has to return the entry of this same table, and the
        // upper-case name shows that case does not matter.
        EXPECT_EQ(findKey(QString::fromLatin1(e.key).toUpper()), &e) << e.key;
    }
    EXPECT_EQ(firstRun, 50u);
    // Every setting of the application object that has a key stands in the file exactly once.
    size_t stored = 0;
    for (const SettingDef& def : settingDefs()) {
        // An empty key marks a setting that is never stored.
        if (*def.key == 0)
            continue;
        ++stored;
        EXPECT_TRUE(seen.count(def.key)) << def.key;
    }
    // 55 settings of the application object and four rating keys make up the 59 entries.
    EXPECT_EQ(stored + 4, keys.size()) << "the rest are the rating module's four";
    EXPECT_EQ(findKey(u"Bogus="), nullptr);
    EXPECT_NE(findRow(u"/urlskip="), nullptr);
}
