/*
 * Checks the toolbox's text helpers against tables of input and expected output: charset names,
 * version strings, dates as numbers and file extensions. One charset test compares the encoding's
 * name, the other hands that name to ICU and expects a converter to open. The running-version test
 * puts its own translation table behind a scoped seam before it creates the application; the other
 * tests need no such setup.
 */
#include <unicode/ucnv.h>

#include <gtest/gtest.h>

#include "app/Main.h"
#include "base/Failure.h"
#include "platform/Translations.h"
#include "text/moToolbox.h"

using namespace ferrovane;

namespace {

QString utf8(const char* s)
{
    return QString::fromUtf8(s);
}

} // namespace

TEST(Charsets, NamesGoToTheSystemLookupThenToTheTable)
{
    // Asked of ICU at run time, because the default converter differs with the system and its
    // locale; a fixed name would tie the fallback rows to one machine.
    const QString systemDefault = QString::fromLatin1(ucnv_getDefaultName());
    struct Case {
        const char* name;
        QString encoding;
    };
    const Case cases[] = {
        {"ISO-8859-1", QStringLiteral("ISO-8859-1")},
        {"utf-8", QStringLiteral("UTF-8")},
        {"latin1", QStringLiteral("ISO-8859-1")},
        // Double quotes go wherever they stand, then white space at both ends.
        {"  \"UTF-8\"\t\r\n", QStringLiteral("UTF-8")},
        {"UT\"F-16\"BE", QStringLiteral("UTF-16BE")},
        {"\"ISO-8859-2\"", QStringLiteral("ibm-912_P100-1995")},
        {"Shift-JIS", QStringLiteral("ibm-943_P15A-2003")},
        {"windows-1252", QStringLiteral("ibm-5348_P100-1997")},
        // Only the table knows these.
        {"US-SCSII", QStringLiteral("US-ASCII")},
        {"us-scsii", QStringLiteral("US-ASCII")},
        {"x-mac-thai", QStringLiteral("windows-874-2000")},
        {"X-MAC-THAI", QStringLiteral("windows-874-2000")},
        // Names ICU knows by no IANA or MIME entry, and experimental names without their prefix.
        {"EUC-CN", QStringLiteral("ibm-1383_P110-1999")},
        {"euc-tw", QStringLiteral("euc-tw-2014")},
        {"X-EUC-TW", QStringLiteral("euc-tw-2014")},
        {"Windows-874", QStringLiteral("windows-874-2000")},
        // Names that no one knows give the system's default.
        {"", systemDefault},
        {"None", systemDefault},
        {"no-such-charset", systemDefault},
    };
    for (const Case& c : cases)
        EXPECT_EQ(moToolbox::Internet_CharsetToEncoding(utf8(c.name)).name(), c.encoding) << c.name;
}

TEST(Charsets, EveryEncodingGivenOpensAConverter)
{
    const char* names[] = {"ISO-8859-10", "ISO-8859-15", "ISO-2022-JP",  "GBK",     "GB2312",
                           "Big5",        "Big5-HKSCS",  "HZ-GB-2312",   "EUC-JP",  "EUC-KR",
                           "KOI8-R",      "UTF-32LE",    "windows-1258", "US-SCSII"};
    for (const char* name : names) {
        const TextEncoding encoding = moToolbox::Internet_CharsetToEncoding(utf8(name));
        ASSERT_FALSE(encoding.isNil()) << name;
        // ICU functions return at once when the status passed in already holds a failure, so each
        // name starts with a fresh one.
        UErrorCode status = U_ZERO_ERROR;
        UConverter* converter = ucnv_open(encoding.name().toLatin1().constData(), &status);
        EXPECT_NE(converter, nullptr) << name;
        // ucnv_close does nothing on null, so the loop can go on to the next name after a failed
        // open.
        ucnv_close(converter);
    }
}

TEST(LongVersion, StageLanguageAndNonReleaseParts)
{
    struct Case {
        VersionData version;
        const char* language;
        const char* text;
    };
    // Stages 0, 1 and 2 add d, a and b; 3 and 7 add nothing. A third number of 0 is dropped, and
    // so is a last number of 0 with its parentheses: 2, 0, 0, 2, 0 with JP gives 2.0b-JP.
    const Case cases[] = {
        {{1, 3, 5, 3, 8}, "US", "1.3.5-US (8)"},  {{1, 3, 5, 2, 8}, "US", "1.3.5b-US (8)"},
        {{1, 3, 5, 1, 8}, "US", "1.3.5a-US (8)"}, {{1, 3, 5, 0, 8}, "US", "1.3.5d-US (8)"},
        {{1, 3, 5, 7, 8}, "US", "1.3.5-US (8)"},  {{1, 3, 0, 3, 8}, "US", "1.3-US (8)"},
        {{1, 3, 5, 3, 8}, "", "1.3.5 (8)"},       {{1, 3, 5, 3, 0}, "US", "1.3.5-US"},
        {{2, 0, 0, 2, 0}, "JP", "2.0b-JP"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text::longVersionText(c.version, utf8(c.language)), utf8(c.text)) << c.text;
}

TEST(LongVersion, TheRunningApplicationInEnglish)
{
    platform::TranslationTable english;
    // Declared after the table, so it is destroyed before it.
    platform::ScopedSeam<platform::Translations> seam(english);
    Main app;
    EXPECT_EQ(moToolbox::Application_GetLongVersion(), QStringLiteral("1.3.5-US (8)"));
    // The entry arrives after the first call, so FR shows that the language is looked up at each
    // call.
    english.entries.insert(QStringLiteral("Version.kLanguageCode"), QStringLiteral("FR"));
    EXPECT_EQ(moToolbox::Application_GetLongVersion(), QStringLiteral("1.3.5-FR (8)"));
}

TEST(DateNumber, YearMonthDayAsOneNumber)
{
    // Year * 10000 + month * 100 + day: 20240000 + 100 + 5 = 20240105. The time of day has no part
    // in it.
    EXPECT_EQ(moToolbox::Date_ConvertToNumber(QDateTime(QDate(2024, 1, 5), QTime(23, 59))), 20240105);
    // The date counts as it stands in its own zone; midnight UTC turned into local time would give
    // 6 March west of Greenwich.
    EXPECT_EQ(moToolbox::Date_ConvertToNumber(QDateTime(QDate(2024, 3, 7), QTime(0, 0), Qt::UTC)), 20240307);
    EXPECT_EQ(moToolbox::Date_ConvertToNumber(QDateTime(QDate(999, 12, 31), QTime(12, 0))), 9991231);
    EXPECT_THROW(moToolbox::Date_ConvertToNumber(QDateTime()), NilObjectException);
}

TEST(FileExtension, LowerCasedTextAfterTheLastDot)
{
    struct Case {
        const char* name;
        const char* extension;
    };
    const Case cases[] = {
        {"archive.tar.GZ", "gz"}, {".htaccess", "htaccess"}, {"README", ""}, {"name.", ""}, {"", ""},
        {"index.HTML", "html"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(moToolbox::File_GetExtension(utf8(c.name)), utf8(c.extension)) << c.name;
    EXPECT_FALSE(moToolbox::Sandbox_isSandboxed());
}
