// The e-mail address rules: blanking, token choice and verdicts.
#include <gtest/gtest.h>

#include "Printers.h"

#include "analysis/MailParsingLib_v1_Lite.h"

using namespace MailParsingLib_v1_Lite;

namespace {
QString u(const char* s)
{
    return QString::fromUtf8(s);
}
}

TEST(MailRules, ZapBadCharsBlanksSurroundingsInOrder)
{
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"<a@b.com>", "a@b.com"},
        {"(a@b.com)", "a@b.com"},
        {"\"a@b.com\"", "a@b.com"},
        {"mailto:a@b.com", "mailto a@b.com"},
        {"\x01\x02 \t\r\n \x1f", ""},
        {"FROM: a@b.com", "a@b.com"},
        {"from: a@b.com", "a@b.com"},
        // "To: " inside "MailTo: " goes first.
        {"MailTo: a@b.com", "Mail a@b.com"},
        // A blanked quote completes a "From: " that is blanked next.
        {"x From:\"a@b.com", "x  a@b.com"},
        // The no-break space goes in the same early step; letters never go, "Ê" and "ê" included.
        {"x From:\xc2\xa0"
         "a@b.com",
         "x  a@b.com"},
        {"caf\xc3\x8a"
         "x ren\xc3\xaa"
         "@example.com",
         "caf\xc3\x8a"
         "x ren\xc3\xaa"
         "@example.com"},
        {"a=3Db@c.com", "a b@c.com"},
        {"&gt;a@b.com&gt</td>", "a@b.com"},
        {"a'>b", "a b"},
        {"a,b;c:d\\e`f|g\xc2\xac"
         "h=i",
         "a b c d e f g h i"},
        // Kept: the characters an address may hold.
        {"a@b.c-d_e'f/g?h!i[j]k", "a@b.c-d_e'f/g?h!i[j]k"},
        {"a\xc2\xa0"
         "b\xc2\xa0",
         "a b"},
        // Every match, next to each other and in any case.
        {"x =3d=3D y", "x    y"},
        {"a%20%20b", "a  b"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZapBadChars(u(c.in)), u(c.out)) << c.in;
}

TEST(MailRules, ExtractMailFromTextTakesTheFirstDottedToken)
{
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"write to john@example.com for more", "john@example.com"},
        {"Contact: john@example.com, sales@example.com", "john@example.com"},
        {"x@y then z@w.com", "z@w.com"},
        {"a@b c@d", "c@d"},
        {"a@b@c", "a@b@c"},
        {"no address here", ""},
        {" @ ", "@"},
        {"<a href=\"mailto:info@example.com\">Mail us</a>", "info@example.com"},
        {"&lt;sales@example.com&gt;", "sales@example.com"},
        // A picture name is no token: the search goes on, and without a later one finds nothing.
        {"hero@2x.png then info@example.com", "info@example.com"},
        {"url(hero@2X.PNG)", ""},
        // Query, marks and punctuation come off; an apostrophe inside the local part stays.
        {"mailto:info@example.com?subject=Hello", "info@example.com"},
        {"'o'neil@example.ie';", "o'neil@example.ie"},
        {"[a@b.com].", "a@b.com"},
        {"x@y.", "x@y"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExtractMailFromText(u(c.in)), u(c.out)) << c.in;
}

TEST(MailRules, ValidMailAddressVerdicts)
{
    struct Case {
        const char* address;
        bool valid;
    };
    const Case cases[] = {
        {"john.doe@example.com", true},
        {"a+b@x.org", true},
        {"a-b@x.org", true},
        {"a_b@x.org", true},
        {"o'neil@x.org", true},
        {"a.b.c@x.org", true},
        {"a@b..org", true},
        {"a@b\xc3\xbc"
         "cher.de",
         true},
        {"a b@x.org", true},
        {"a\tb@x.org", true},
        {"a!#$%&/=?^{}@x.org", true},
        {"a@b.c0", true},
        {"abc.def", false},    // 1: no "@"
        {"a@b", false},        // 2: no "."
        {"a@.b.com", false},   // 3: "@."
        {"a@b.com.", false},   // 4: trailing "."
        {"@b.com", false},     // 5: leading "@"
        {"a.b@c.com@", false}, // 6: trailing "@"
        {"a.b@c", false},      // 7: domain without "."
        {"a@@b.com", false},   // 7 before 8: the domain between the two "@" is empty
        {"a@b@c.com", false},  // 8: two "@"
        {"a,b@x.com", false},  // 9
        {"a(b)@x.com", false}, // 9
        {"a\xc2\xb7"
         "b@x.com",
         false},
        {"a\"b@x.com", false},
        {"a[b]@x.com", false},
        {"a\xe2\x90\xa0"
         "b@x.com",
         false}, // the visible space symbol, not a space
        {"a~b@x.com", false},
        {"a@b_c.com", false}, // 10
        {"a@b'c.com", false}, // 10
        {"a@b+c.com", false}, // 10
        {"a@b.c", false},     // 11
        {"a@b.c-m", false},   // 12
        {"a@b.c_m", false},   // 12
        // An empty dot-separated word in the local part.
        {"a..b@x.org", false},
        {"ana..broken@example.org", false},
        {".a@x.org", false},
        {"a.@x.org", false},
        {".@x.org", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ValidMailAddress(u(c.address)), c.valid) << c.address;
}

TEST(MailRules, LengthLimitsCountCharacters)
{
    const QString wide = QString::fromUtf8("\xf0\x9d\x90\x80"); // one character, two UTF-16 units
    const QString domain = QStringLiteral("@example.com");
    EXPECT_TRUE(ValidMailAddress(wide.repeated(64) + domain));
    EXPECT_FALSE(ValidMailAddress(wide.repeated(65) + domain));
    EXPECT_TRUE(ValidMailAddress(u("\xc3\xbc").repeated(64) + domain));
    // 254 characters in all pass, 255 do not, however the domain is cut into labels.
    const QString local = QString(64, u'a') + u'@';
    EXPECT_TRUE(
        ValidMailAddress(local + QString(61, u'b') + u'.' + QString(123, u'c') + QStringLiteral(".org")));
    EXPECT_FALSE(
        ValidMailAddress(local + QString(61, u'b') + u'.' + QString(124, u'c') + QStringLiteral(".org")));
}
