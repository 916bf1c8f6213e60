#include "crawl/AddressRegister.h"

#include <gtest/gtest.h>

using ferrovane::AddressRegister;
using ferrovane::Filing;

TEST(AddressRegister, TheFirstAskRegistersAndEveryLaterAskIsADuplicate)
{
    struct Case {
        const char* first;
        const char* second;
        bool duplicate;
    };
    const Case cases[] = {
        {"http://h/a.html", "http://h/a.html", true},
        {"http://h/a.html", "HTTP://H/A.HTML", true},   // letter case is ignored in every part
        {"http://h/a.html", "http://h/a.html ", false}, // nothing is trimmed
        {"http://h/a.html", "http://h/a.htm", false},
        {"ÉLAN@x.fr", "élan@x.fr", true},
        {"http://h/\u212A.html", "http://h/k.HTML", true}, // the Kelvin sign folds to a plain k
        {"Straße@x.de", "STRASSE@x.de", false},              // a letter is folded, never expanded
        // Capitals and other letters wherever they lie in the text, first or last, and the
        // signs on either side of A to Z, which are no letters.
        {"Z", "z", true},
        {"abA", "aba", true},
        {"abcdefgZ", "abcdefgz", true},
        {"Abcdefghi", "abcdefghi", true},
        {"x@[x", "x`{x", false},
        {"abcdefgh\u00C9", "abcdefgh\u00E9", true},
        {"abc\uFF21", "abc\uFF41", true}, // a fullwidth A
    };
    for (const Case& c : cases) {
        AddressRegister known;
        EXPECT_FALSE(known.isDuplicate(QString::fromUtf8(c.first))) << c.first;
        EXPECT_EQ(known.isDuplicate(QString::fromUtf8(c.second)), c.duplicate) << c.second;
        EXPECT_EQ(known.size(), c.duplicate ? 1 : 2);
    }
}

TEST(AddressRegister, KeepsTheLetterCaseFirstMet)
{
    AddressRegister emails;
    EXPECT_FALSE(emails.isDuplicate(QStringLiteral("Info@Example.COM")));
    EXPECT_TRUE(emails.isDuplicate(QStringLiteral("info@example.com")));
    EXPECT_EQ(emails.firstText(QStringLiteral("INFO@EXAMPLE.COM")), "Info@Example.COM");
    EXPECT_TRUE(emails.contains(QStringLiteral("info@EXAMPLE.com")));
    EXPECT_EQ(emails.firstText(QStringLiteral("other@example.com")), "");
}

TEST(AddressRegister, ClearingForgetsAndEachRegisterIsItsOwn)
{
    AddressRegister window1;
    AddressRegister window2;
    window1.clear(); // clearing an empty register changes nothing
    EXPECT_EQ(window1.size(), 0);
    EXPECT_FALSE(window1.isDuplicate(QStringLiteral("a@b.cc")));
    EXPECT_FALSE(window2.isDuplicate(QStringLiteral("a@b.cc")));
    EXPECT_TRUE(window1.isDuplicate(QStringLiteral("a@b.cc"))); // a second crawl of the same window
    window1.clear();
    EXPECT_FALSE(window1.isDuplicate(QStringLiteral("a@b.cc")));
}

TEST(AddressRegister, FilesBadValidAndDuplicateAddresses)
{
    EXPECT_EQ(ferrovane::filingFor(false, false), Filing::Bad);
    EXPECT_EQ(ferrovane::filingFor(false, true), Filing::Bad);
    EXPECT_EQ(ferrovane::filingFor(true, false), Filing::Valid);
    EXPECT_EQ(ferrovane::filingFor(true, true), Filing::Duplicate);

    AddressRegister emails;
    // A bad address is filed as bad every time and never recorded.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(emails.file(QStringLiteral("bad@@x"), false), Filing::Bad);
    EXPECT_EQ(emails.size(), 0);
    EXPECT_EQ(emails.file(QStringLiteral("Anna@Site.org"), true), Filing::Valid);
    EXPECT_EQ(emails.file(QStringLiteral("anna@site.org"), true), Filing::Duplicate);
    // The same text judged bad elsewhere does not disturb the register.
    EXPECT_EQ(emails.file(QStringLiteral("anna@site.org"), false), Filing::Bad);
    EXPECT_EQ(emails.size(), 1);
    EXPECT_EQ(emails.firstText(QStringLiteral("ANNA@SITE.ORG")), "Anna@Site.org");
}

// Many texts, of one-byte and two-byte characters and of every length up to long ones: the
// register finds each one again after it has grown many times, and no text it never met.
TEST(AddressRegister, FindsEveryTextAgainAsItGrows)
{
    AddressRegister known;
    const auto text = [](int i) {
        switch (i % 4) {
        case 0:
            return QStringLiteral("http://h/page%1.html").arg(i);
        case 1:
            return QStringLiteral("Person%1@Example.COM").arg(i);
        case 2:
            return QStringLiteral("\u4F8B%1@\u4F8B\u3048.jp").arg(i);
        default:
            return QString(i % 300, u'x') + QString::number(i);
        }
    };
    for (int i = 0; i < 5000; ++i)
        ASSERT_FALSE(known.isDuplicate(text(i))) << i;
    EXPECT_EQ(known.size(), 5000);
    for (int i = 0; i < 5000; ++i) {
        EXPECT_TRUE(known.isDuplicate(text(i).toUpper())) << i;
        EXPECT_EQ(known.firstText(text(i).toLower()), text(i)) << i;
    }
    for (int i = 5000; i < 5100; ++i)
        EXPECT_FALSE(known.contains(text(i))) << i;
    EXPECT_EQ(known.size(), 5000);
}
