// URL splitting, base addresses, decoding and the small link-text functions.
#include <random>

#include <gtest/gtest.h>

#include "Printers.h"

#include "analysis/UrlParsing.h"
#include "base/TextUtils.h"

using namespace ferrovane;
using namespace ferrovane::analysis;

TEST(UrlParsing, ResolveSplitsTheUrlIntoItsParts)
{
    struct Case {
        const char* url;
        const char* protocol;
        const char* host;
        qint64 port;
        const char* directory;
        const char* file;
    };
    const Case cases[] = {
        {"http://host/docs/guide/intro.html?p=2#top", "http://", "host", 0, "/docs/guide/",
         "intro.html?p=2#top"},
        {"host", "http://", "host", 0, "/", ""},
        {"https://host:8443/shop/", "https://", "host", 8443, "/shop/", ""},
        {"HTTPS://Host/A.HTM", "https://", "Host", 0, "/", "A.HTM"},
        // The port is the authority's alone; a query is all file part, whatever it holds, and
        // another URL in the path stays in the path: it is requested as shown.
        {"host/page.php?t=12:30", "http://", "host", 0, "/", "page.php?t=12:30"},
        {"host/a:b/c", "http://", "host", 0, "/a:b/", "c"},
        {"http://host/go?to=http://other/x", "http://", "host", 0, "/", "go?to=http://other/x"},
        {"http://host:8080?x=1", "http://", "host", 8080, "/", "?x=1"},
        {"http://[::1]:8080/a", "http://", "[::1]", 8080, "/", "a"},
        {"http://[::1]/a", "http://", "[::1]", 0, "/", "a"},
        {"http://h/auth/http://h/page1.html", "http://", "h", 0, "/auth/http://h/", "page1.html"},
        {"https://h:8443/p/https://o:99/x", "https://", "h", 8443, "/p/https://o:99/", "x"},
        {"host:8080", "http://", "host", 8080, "/", ""},
        {"host//x", "http://", "host", 0, "//", "x"},
        {"host:/x", "http://", "host:", 0, "/", "x"},
        {"http://user@host/", "http://", "user@host", 0, "/", ""},
        {"http://host/a/b?q=1/2", "http://", "host", 0, "/a/", "b?q=1/2"},
        {"http://host/caf%C3%A9.html", "http://", "host", 0, "/", "caf%C3%A9.html"},
        {"", "http://", "", 0, "/", ""},
    };
    for (const Case& c : cases) {
        const UrlParts p = resolveUrl(QString::fromUtf8(c.url));
        EXPECT_EQ(p.protocol, QLatin1String(c.protocol)) << c.url;
        EXPECT_EQ(p.host, QLatin1String(c.host)) << c.url;
        EXPECT_EQ(p.port, c.port) << c.url;
        EXPECT_EQ(p.directory, QLatin1String(c.directory)) << c.url;
        EXPECT_EQ(p.file, QLatin1String(c.file)) << c.url;
        EXPECT_EQ(p.session, p.host + p.directory + p.file) << c.url;
    }
}

TEST(UrlParsing, DecodeWorksFromTheLastEscapeToTheFirst)
{
    struct Case {
        QString in;
        QString out;
    };
    const Case cases[] = {
        {QStringLiteral("a%20b"), QStringLiteral("a b")},
        {QStringLiteral("%41%42C"), QStringLiteral("ABC")},
        {QStringLiteral("plain"), QStringLiteral("plain")},
        {QStringLiteral("100%"), QStringLiteral("100") + QChar(0)},
        {QStringLiteral("%%41"), QStringLiteral("\n")},
        {QStringLiteral("%e9"), QString(QChar(0xE9))},
        {QStringLiteral("%E9"), QString(QChar(0xE9))},
        {QStringLiteral("%C3%A9"), QString(QChar(0xC3)) + QChar(0xA9)},
        {QStringLiteral("%4G"), QString(QChar(4))},
        {QStringLiteral("%2F..%2F"), QStringLiteral("/../")},
        // The first "%" followed by the last escape's text is replaced, wherever it stands.
        {QStringLiteral("%41%4"), QString(QChar(4)) + QStringLiteral("1") + QChar(4)},
        {QStringLiteral("%2541"), QStringLiteral("%41")},
        {QStringLiteral("%4%41"), QStringLiteral("J")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(decodeLink(c.in), c.out) << c.in.toStdString();
}

// The rule taken word for word, on the whole text at every step.
static QString decodeWordForWord(QString t)
{
    if (!t.contains(QLatin1Char('%')))
        return t;
    for (int n = text::countFields(t, u"%"); n >= 2; --n) {
        const QString h = text::nthField(t, u"%", n).left(2);
        int value = 0;
        for (QChar c : h) {
            const int d = QStringLiteral("0123456789abcdef").indexOf(c.toLower());
            if (d < 0)
                break;
            value = value * 16 + d;
        }
        t = text::replaceFirst(t, QString(QLatin1Char('%') + h), QString(QChar(char16_t(value))));
    }
    return t;
}

// A text of up to maxLength characters drawn from alphabet.
static QString randomText(std::mt19937& rng, const QString& alphabet, int maxLength)
{
    std::uniform_int_distribution<int> pick(0, int(alphabet.size()) - 1);
    QString s;
    for (int i = std::uniform_int_distribution<int>(0, maxLength)(rng); i > 0; --i)
        s += alphabet[pick(rng)];
    return s;
}

TEST(UrlParsing, DecodeAgreesWithTheRuleTakenWordForWord)
{
    std::mt19937 rng(7);
    for (int round = 0; round < 20000; ++round) {
        const QString s = randomText(rng, QStringLiteral("%%%%4125aAfFgG/x"), 14);
        ASSERT_EQ(decodeLink(s), decodeWordForWord(s)) << s.toStdString();
    }
}

TEST(UrlParsing, RemoveStartingCharsWashAndEncode)
{
    const QString dot = QStringLiteral("./");
    EXPECT_EQ(removeStartingChars(QStringLiteral("././a/./b"), dot), QStringLiteral("a/./b"));
    EXPECT_EQ(removeStartingChars(QStringLiteral("a/./b"), dot), QStringLiteral("a/./b"));
    EXPECT_EQ(removeStartingChars(QString(), dot), QString());

    EXPECT_EQ(washLink(QStringLiteral("page.htm#part")), QStringLiteral("page.htm"));
    EXPECT_EQ(washLink(QStringLiteral("a\\b\\c.htm")), QStringLiteral("a/b/c.htm"));
    EXPECT_EQ(washLink(QStringLiteral("x.htm'>more")), QStringLiteral("x.htm"));
    EXPECT_EQ(washLink(QStringLiteral("{\"a\"}\nb")), QStringLiteral("ab"));

    EXPECT_EQ(encodeLink(QStringLiteral("a b c")), QStringLiteral("a%20b%20c"));
}

// One form for a URL however it came in, so a start row, a link and a redirect target naming
// the same page are one known link.
TEST(UrlParsing, KnownLinkKeyIsOneFormForEveryWayAUrlComesIn)
{
    struct Case {
        const char* url;
        const char* key;
    };
    const Case cases[] = {
        {"http://127.0.0.1:8080/index.html", "http://127.0.0.1:8080/index.html"},
        {"HTTP://Host:80/a.html", "http://host/a.html"},
        {"https://host:443/", "https://host/"},
        {"https://host:80/", "https://host:80/"},
        {"http://host", "http://host/"},
        {"host/page.html", "http://host/page.html"},
        {"www.example.com", "http://www.example.com/"},
        {"http://host//a///b.html", "http://host/a/b.html"},
        {"http://host/a.html#top", "http://host/a.html"},
        {"http://host?q=1", "http://host/?q=1"},
        {"http://host:/a", "http://host/a"},
        {"https://host/A.html", "https://host/A.html"},
        {"http://host/a?x=//y", "http://host/a?x=/y"},
        {"http://HÖST/a", "http://höst/a"},
        {"https://host:443", "https://host/"},
        {"http:///a", "http:///a"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(knownLinkKey(QString::fromUtf8(c.url)), QString::fromUtf8(c.key)) << c.url;
    EXPECT_NE(knownLinkKey(QStringLiteral("http://h/x")), knownLinkKey(QStringLiteral("https://h/x")));
    EXPECT_EQ(encodeControlCharacters(QStringLiteral("a\r\nb\tc\x7f"
                                                     "d")),
              QStringLiteral("a%0D%0Ab%09c%7Fd"));
}

// A site is a host and a port; the test a page's links go through answers as comparing the
// texts would.
TEST(UrlParsing, ASiteIsTheLowerCaseHostAndAPortOtherThanTheSchemes)
{
    struct Case {
        const char* url;
        const char* site;
    };
    const Case cases[] = {
        {"http://Example.COM/a", "example.com"},
        {"https://example.com:443/", "example.com"},
        {"http://example.com:80", "example.com"},
        {"http://example.com:0080/", "example.com"},
        {"http://example.com:8080/x?y#z", "example.com:8080"},
        {"https://example.com:80/", "example.com:80"},
        {"http://ann:pw@Host.example:81/", "host.example:81"},
        {"http://[::1]:8080/", "[::1]:8080"},
        {"http://[::1]/", "[::1]"},
        {"http://example.com:/", "example.com"},
        {"http://example.com:abc/", "example.com:abc"},
        {"http://ÉCOLE.example/", "école.example"},
        {"HTTPS://127.0.0.1:8443", "127.0.0.1:8443"},
        {"http://127.0.0.1:8443", "127.0.0.1:8443"},
        {"http:///a", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(siteOf(QString::fromUtf8(c.url)), QString::fromUtf8(c.site)) << c.url;
    QStringList sites;
    for (const Case& c : cases)
        sites << QString::fromUtf8(c.site);
    sites << QStringLiteral("example.co") << QStringLiteral("example.com:808") << QStringLiteral("Example.com");
    for (const Case& c : cases)
        for (const QString& site : sites)
            EXPECT_EQ(isOnSite(QString::fromUtf8(c.url), site), siteOf(QString::fromUtf8(c.url)) == site)
                << c.url << " on " << qPrintable(site);
}

// Plain links are joined to a plain base by hand; whatever the link and the base, the result is
// the one QUrl gives.
TEST(UrlParsing, EveryLinkResolvesAsQUrlResolvesIt)
{
    const QString bases[] = {
        QStringLiteral("http://h/"),
        QStringLiteral("http://h/x/y/list.html?a=1"),
        QStringLiteral("https://h:8080/a/b"),
        QStringLiteral("http://h/a/../b/"),
        QStringLiteral("http://H/x/"),
        QStringLiteral("http://h/caf%C3%A9/x.html"),
        QStringLiteral("http://h/x?q=/y/z"),
        QStringLiteral("http://h/a b/"),
        QStringLiteral("http://h"),
        QStringLiteral("http://h/x/#f"),
        QStringLiteral("http://h/a/b/c/d.html"),
    };
    std::mt19937 rng(11);
    for (int round = 0; round < 20000; ++round) {
        const QString link = randomText(rng, QStringLiteral("ab./?=&%-/.:#A"), 9);
        for (const QString& base : bases)
            for (const QString& prefix :
                 {QString(), QStringLiteral("./"), QStringLiteral("../../"), base.left(8)})
                ASSERT_EQ(resolveLink(prefix + link, base),
                          resolveLink(prefix + link, QUrl(base, QUrl::TolerantMode)))
                    << (prefix + link).toStdString() << " on " << base.toStdString();
    }
}
