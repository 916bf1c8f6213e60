/*
 * Checks the text helpers for fields, replacement, leading numbers and case-insensitive search,
 * and the pattern-based number format. Most tests run a table of inputs with the expected result
 * beside each. The search and case-folding tests have no written answers: they compare with what
 * Qt returns for the same input, so the faster routines must agree with Qt even for characters
 * beyond ASCII.
 */
#include <algorithm>
#include <limits>

#include <gtest/gtest.h>

#include "base/NumberFormat.h"
#include "base/TextUtils.h"

using namespace ferrovane;

TEST(TextUtils, FieldsCountFromOneAndIgnoreCase)
{
    struct Case {
        const char* text;
        const char* delimiter;
        int n;
        const char* field;
    };
    // "oneXtwoxthree" splits at both X and x, so field 2 is "two". A number outside the range,
    // such as 0 or 4 for three fields, gives an empty text rather than a failure, and so does the
    // gap between two delimiters in a row.
    const Case cases[] = {
        {"a\tb\tc", "\t", 1, "a"}, {"a\tb\tc", "\t", 3, "c"}, {"a\tb\tc", "\t", 4, ""},
        {"a\tb\tc", "\t", 0, ""},  {"", "\t", 1, ""},         {"oneXtwoxthree", "x", 2, "two"},
        {"a::b", "::", 2, "b"},    {"a;;b", ";", 2, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text::nthField(QString::fromUtf8(c.text), QString::fromUtf8(c.delimiter), c.n),
                  QString::fromUtf8(c.field))
            << c.text << " " << c.n;
    EXPECT_EQ(text::countFields(u"a\tb\tc", u"\t"), 3);
    // An empty text still counts as one field, which is itself empty.
    EXPECT_EQ(text::countFields(u"", u"\t"), 1);
    EXPECT_EQ(text::countFields(u"aXbxc", u"x"), 3);
}

TEST(TextUtils, ReplaceFirstOnlyAndIgnoringCase)
{
    EXPECT_EQ(text::replaceFirst(QStringLiteral("%1 and %1"), u"%1", u"x"), QStringLiteral("x and %1"));
    EXPECT_EQ(text::replaceFirst(QStringLiteral("Hello HELLO"), u"hello", u"bye"),
              QStringLiteral("bye HELLO"));
    EXPECT_EQ(text::replaceFirst(QStringLiteral("none"), u"x", u"y"), QStringLiteral("none"));
}

TEST(TextUtils, TwoPlaceholdersAreFilledInOnePassOverTheOriginal)
{
    // The first value contains "%2" itself. Replacing in two steps would fill that one and give
    // "Version 2.0 1.3.5 (you have %2)", so both places have to be found in the original text.
    EXPECT_EQ(text::fillPlaceholders(QStringLiteral("Version %1 (you have %2)"), QStringLiteral("2.0 %2"),
                                     QStringLiteral("1.3.5")),
              QStringLiteral("Version 2.0 %2 (you have 1.3.5)"));
    // The placeholders may come in either order, and only the first "%1" is filled.
    EXPECT_EQ(text::fillPlaceholders(QStringLiteral("%2 then %1, again %1"), QStringLiteral("a"),
                                     QStringLiteral("b")),
              QStringLiteral("b then a, again %1"));
}

TEST(TextUtils, LeadingNumber)
{
    struct Case {
        const char* text;
        double value;
    };
    // Leading blanks and a sign are accepted, and reading stops at the first character that cannot
    // continue the number: "3.5x" gives 3.5. An exponent counts only with digits after it, so
    // "1e3" is 1000 but "7e" is 7. Without any digits the result is 0.
    const Case cases[] = {
        {"123", 123},
        {"  42abc", 42},
        {"-7", -7},
        {"3.5x", 3.5},
        {"abc", 0},
        {"", 0},
        {"1e3", 1000},
        {"600\t", 600},
        {"+9", 9},
        {"0012", 12},
        {"999999999999999", 999999999999999.0},
        {"12345678901234567", 12345678901234567.0},
        {"5.", 5},
        {"7e", 7},
        {"-", 0},
        {"1E2", 100},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(text::leadingNumber(QString::fromUtf8(c.text)), c.value) << c.text;
    EXPECT_EQ(text::leadingInteger(u"610 html"), 610);
}

// The one-scan search finds what Qt's case-insensitive search finds, signs that fold to ASCII
// letters (the Kelvin sign, the long s) and Latin-1 letters included.
TEST(TextUtils, IndexOfIgnoringCaseAgreesWithQt)
{
    struct Case {
        const char16_t* text;
        const char* needle;
        qsizetype from;
    };
    // In "aaab" the attempt at 0 fails on its third character, and the match at 1 is found only if
    // the search resumes one character further on. The emoji takes two UTF-16 units, so the match
    // after it is at index 3. An empty needle is found at the end of the text, 3, but not beyond
    // it, at 4.
    const Case cases[] = {
        {u"Date: x\r\nCONTENT-TYPE: text/html\r\n", "Content-Type: ", 0},
        {u"Set-Coo\u212Aie: a=1", "Set-Cookie: ", 0},
        {u"Tran\u017Ffer-Encoding: chunked", "Transfer-Encoding: ", 0},
        {u"aaab", "aab", 0},
        {u"abcabc", "ABC", 1},
        {u"abc", "abc", 3},
        {u"abc", "", 3},
        {u"abc", "", 4},
        {u"ab", "abc", 0},
        {u"x\U0001F600Content-Length: 5", "content-length: ", 0},
        {u"\u00C0 la carte", "\xE0 LA", 0},
        {u"", "a", 0},
        // Needles that start with a sign, which is found only as itself.
        {u"<p><TITLE>x</title>", "<title>", 0},
        {u"<HEAD><head>", "<head>", 1},
        {u"a<b <", "<bc", 0},
        {u"x<", "<", 0},
        {u"%2 %20", "%20", 0},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        const QLatin1StringView needle(c.needle);
        EXPECT_EQ(text::indexOfIgnoringCase(text, needle, c.from),
                  QStringView(text).indexOf(QString(needle), c.from, Qt::CaseInsensitive))
            << c.needle << " in " << text.toStdString();
    }
}

// Case matters only where a pattern has a letter or a character beyond ASCII.
TEST(TextUtils, CaseFoldedAgreesWithQtAndKeepsAnAsciiTextWithoutCapitals)
{
    // Lengths around the four characters read at a time, capitals and high characters anywhere.
    for (const QString& text : {QString(), QStringLiteral("a"), QStringLiteral("abc"), QStringLiteral("abcd"),
                                QStringLiteral("abcde@x.org"), QStringLiteral("Abcde@x.org"),
                                QStringLiteral("abcde@x.orG"), QStringLiteral("abcdZ"),
                                QStringLiteral("stra\u00DFe@x.org"), QStringLiteral("\u212Aelvin"),
                                QStringLiteral("abcdefg\u00C9"), QStringLiteral("[@]^_`{")}) {
        const QString folded = text::caseFolded(text);
        EXPECT_EQ(folded, text.toCaseFolded()) << text.toStdString();
        const bool asciiWithoutCapitals = std::all_of(text.cbegin(), text.cend(), [](QChar c) {
            return c.unicode() < 0x80 && !(c >= u'A' && c <= u'Z');
        });
        if (asciiWithoutCapitals) {
            // QString shares its data between copies, so an equal pointer shows that a text with
            // nothing to fold came back without a new buffer.
            EXPECT_EQ(folded.constData(), text.constData()) << text.toStdString();
        }
    }
}

TEST(TextUtils, SensitivityForAPatternWithoutLetters)
{
    EXPECT_EQ(text::sensitivityFor(u"://"), Qt::CaseSensitive);
    EXPECT_EQ(text::sensitivityFor(u"\r\n \t"), Qt::CaseSensitive);
    EXPECT_EQ(text::sensitivityFor(u"../"), Qt::CaseSensitive);
    EXPECT_EQ(text::sensitivityFor(u"Set-Cookie: "), Qt::CaseInsensitive);
    // A no-break space has no case, but any character beyond ASCII is enough to choose the
    // case-insensitive search.
    EXPECT_EQ(text::sensitivityFor(u"\u00A0"), Qt::CaseInsensitive);
    // A caller who asks for a case-sensitive search gets it even for a pattern with letters.
    EXPECT_EQ(text::sensitivityFor(u"x", Qt::CaseSensitive), Qt::CaseSensitive);
    EXPECT_EQ(text::nthField(u"a://b://c", u"://", 2), QStringLiteral("b"));
}

// Plain digits and the forms read through the number: the same integer either way.
TEST(TextUtils, LeadingInteger)
{
    struct Case {
        const char* text;
        qint64 value;
    };
    // Fractions are cut off, so "12.9" gives 12. The 19-digit number passes through a double,
    // whose neighbours at that size lie 256 apart, so it ends in 768 instead of 789, while the one
    // with 15 digits stays exact. A value too large for qint64 stops at its maximum instead of
    // overflowing.
    const Case cases[] = {
        {"200", 200},
        {" 404 Not Found", 404},
        {"-12", -12},
        {"+8", 8},
        {"", 0},
        {"x1", 0},
        {"12.9", 12},
        {"2e3", 2000},
        {"1234567890123456789", 1234567890123456768},
        {"99999999999999999999", std::numeric_limits<qint64>::max()},
        {"123456789012345", 123456789012345},
        {"\t7\r\n", 7},
        {"-", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text::leadingInteger(QString::fromUtf8(c.text)), c.value) << c.text;
}

TEST(NumberFormat, Patterns)
{
    struct Case {
        double value;
        const char* pattern;
        const char* text;
    };
    // A 0 in the pattern always writes a digit and a # only a needed one, so 5 with "00" is "05"
    // and 0.5 with "###,###,###.0" is ".5", yet a plain zero with "###,###,###" is still "0".
    // Digits beyond the pattern are kept: 1234567890 is written in full with nine # signs.
    // Rounding can carry into a new group, 999.999 becoming "1,000.0", and -0.01 rounds to "0"
    // without a minus sign.
    const Case cases[] = {
        {1234567, "###,###,###", "1,234,567"},
        {999, "###,###,###", "999"},
        {5, "00", "05"},
        {123, "00", "123"},
        {9, "0#", "09"},
        {12.5, "#,##0.00", "12.50"},
        {1234.567, "#,##0.0", "1,234.6"},
        // The patterns the program's counters, rates and progress lines use.
        {1234567890, "###,###,###", "1,234,567,890"},
        {-1234, "###,###,###", "-1,234"},
        {0, "###,###,###", "0"},
        {0, "00", "00"},
        {42.7, "###", "43"},
        {1234.56, "###,###,###.0", "1,234.6"},
        {0.5, "###,###,###.0", ".5"},
        {12.25, "###,###.#0", "12.25"},
        {12, "###,###.#0", "12.00"},
        {0.3, "###,###.#0", ".30"},
        {0, "###,###,###", "0"},
        {999.999, "###,###,###.0", "1,000.0"},
        {0.8, "#.0", ".8"},
        {4.33, "#.0", "4.3"},
        // Places always written are grouped like the others.
        {5, "0,000", "0,005"},
        {-5, "00", "-05"},
        {-0.01, "###", "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatNumber(c.value, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.text))
            << c.pattern;
}
