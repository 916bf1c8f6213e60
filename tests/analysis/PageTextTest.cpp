// Page cleaning, mail-header lines and the addresses a page reports.
#include <QStringList>
#include <gtest/gtest.h>

#include "Printers.h"

#include "PublishedAddresses.h"
#include "analysis/MailParsingLib_v1_Lite.h"
#include "analysis/PageText.h"

using namespace ferrovane::analysis;

namespace {
const QString crlf = QStringLiteral("\r\n");

QStringList addressesOf(const QString& page)
{
    QStringList found;
    extractMailAddresses(page, [&](const QString& a) { found << a; });
    return found;
}
}

TEST(PageText, CleaningShrinksRunsOfTheLineBreakAndOfSpaces)
{
    struct Case {
        QString in;
        QString out;
    };
    const Case cases[] = {
        {"a\r\n\r\n\r\nb", "a\r\nb"},
        {"a    b", "a b"},
        {"a\r\n \r\nb", "a\r\nb"},
        {"a\r\n\t\r\nb", "a\r\nb"},
        // Pass 2 leaves one space, which pass 3 removes.
        {"a\r\n  \r\nb", "a\r\nb"},
        {"a\r\n \r\n \r\n \r\nb", "a\r\nb"},
        // Bare line feeds and carriage returns are not the line break; tabs elsewhere stay.
        {"a\n\n\nb  c", "a\n\n\nb c"},
        {"a\r\r\tb\t\tc", "a\r\r\tb\t\tc"},
        {" lead and trail ", " lead and trail "},
        // A chain at the very end, and near-chains that stay.
        {"a\r\n\r\n", "a\r\n"},
        {"a \r\n\tb\r\n c\r\n", "a \r\n\tb\r\n c\r\n"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cleanPageText(c.in, crlf), c.out) << c.in.toStdString();
}

TEST(PageText, MailHeaderLinesAreSkipped)
{
    EXPECT_FALSE(isMailTextLine(u"Received: from mx.example.com"));
    EXPECT_FALSE(isMailTextLine(u"received: from mx.example.com"));
    EXPECT_TRUE(isMailTextLine(u" Received: from mx.example.com"));
    EXPECT_FALSE(isMailTextLine(u"Delivered-To: a@b.com"));
    EXPECT_FALSE(isMailTextLine(u"MESSAGE-ID: <x@y.z>"));
    EXPECT_FALSE(isMailTextLine(u"In-Reply-To: <x@y.z>"));
    EXPECT_FALSE(isMailTextLine(u"X-Sender: a@b.com"));
    EXPECT_FALSE(isMailTextLine(u"References: <x@y.z>"));
    EXPECT_FALSE(isMailTextLine(u"by mx with ESMTP id <x@y.z>"));
    EXPECT_FALSE(isMailTextLine(u"by mx with esmtpa id <x@y.z>"));
    EXPECT_TRUE(isMailTextLine(u"Contact: a@b.com"));
}

TEST(PageText, AddressesComeFromMailtoLinksPlainAndEncodedText)
{
    const QString page = QStringLiteral(
        "<html><head><title>Team</title></head><body>\r\n"
        "<a href=\"mailto:info@example.com\">Write to us</a>\r\n"
        "Sales: sales@example.com, support@example.org\r\n"
        "Quoted: &lt;press@example.net&gt; or &quot;jobs@example.net&quot;\r\n"
        "received: from relay@example.com\r\n"
        "  Received: kept@example.com\n"
        "first.last@host@example.com\r"
        "lone @ sign, nobody@@example\r\n"
        "sales@example.com again</body></html>");
    // Two "@" in one word give two attempts, a run of them one; a lone "@" is none.
    const QStringList expected = {
        "info@example.com", "sales@example.com", "support@example.org", "press@example.net",
        "jobs@example.net", "kept@example.com",  "first.last@host",     "host@example.com",
        "nobody@@example",  "sales@example.com",
    };
    EXPECT_EQ(addressesOf(page), expected);
}

TEST(PageText, EscapesAreReadOnlyWhereTheyStandForAnAddress)
{
    struct Case {
        const char* page;
        QStringList addresses;
    };
    const Case cases[] = {
        {"&#105;&#110;&#102;&#111;&#64;example.com", {"info@example.com"}},
        {"a&#064;home.org &#x40 b&#X40;c.de", {"a@home.org", "b@c.de"}},
        {"&#x1F600;a@b.com",
         {QString::fromUtf8("\xf0\x9f\x98\x80"
                            "a@b.com")}},
        // Not references (or not ones an address is written with): kept as they stand, so the
        // semicolon still parts the words.
        {"a&#0;b&#xZZ;c&#;d&copy@x.com", {"d&copy@x.com"}},
        {"a&#99999999999;b&#xD800;c@x.com", {"c@x.com"}},
        // Names count with their case and their semicolon only; an unknown or over-long one
        // stays as written.
        {"x&ouml;rg@x.de x&OUML;rg@y.de x&oumlrg@z.de x&foo;rg@w.de x&thetasymx;rg@v.de",
         {"x\u00F6rg@x.de", "rg@y.de", "x&oumlrg@z.de", "rg@w.de", "rg@v.de"}},
        {"&Auml;&auml;&szlig;&Omega;&thetasym;&sup2;@x.de", {"\u00C4\u00E4\u00DF\u03A9\u03D1\u00B2@x.de"}},
        // Invisible characters vanish; spaces, dashes, quotes and symbols part an address from
        // its neighbours.
        {"an&shy;na&zwj;@x.se&lrm;", {"anna@x.se"}},
        {"a&copy;b@x.de&mdash;c d@y.de&emsp;e f&ldquo;g@z.de&rdquo;", {"b@x.de", "d@y.de", "g@z.de"}},
        // Percent escapes count only in the address of a mailto link, not in its query or text.
        {"user%40example.com", {}},
        {"<a href=\"mailto:a%40b.com?cc=c%40d.com\">a%40b.com</a>", {"a@b.com"}},
        {"<a href='MailTo:%6A%6F%65%40example.com'>", {"joe@example.com"}},
        {"mailto:a%4xb@c.com", {"a%4xb@c.com"}},
        // References are read first and percent escapes after them, whichever way each of the
        // three characters is written; outside a mailto link "%40" stays as written.
        {"<a href=\"mailto:a&#37;&#52;&#48;b.com\">", {"a@b.com"}},
        {"<a href=\"mailto:a&#x25;40b.com\"><a href=\"mailto:c%&#52;&#x30;d.com\">", {"a@b.com", "c@d.com"}},
        {"<a href=\"mailto:a&#37;4xb@c.com\">", {"a%4xb@c.com"}},
        {"<a href=\"mailto:a&#37;0Ab@c.com\">", {"a%0Ab@c.com"}},
        {"user&#37;&#52;&#48;example.com", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(addressesOf(QString::fromUtf8(c.page)), c.addresses) << c.page;
}

// An "@" within a URL of another scheme, or within a query, is part of that URL; the URL ends
// at a blank, a quote or a bracket, and a mailto link's query still holds addresses.
TEST(PageText, AnAtInsideAnotherUrlIsNoAddress)
{
    struct Case {
        const char* page;
        QStringList addresses;
    };
    const Case cases[] = {
        {"ftp://anonymous@ftp.example.org/pub", {}},
        {"http://user:secret@example.org/", {}},
        {"//bugs.example.org/issue?@action=search", {}},
        {"search.html?q=someone@example.com", {}},
        {"see https://example.org/list, or write to list@example.org", {"list@example.org"}},
        {"<a href=\"https://example.org/\">desk@example.org</a>", {"desk@example.org"}},
        {"(https://example.org/x)team@example.org", {"team@example.org"}},
        {"<a href=\"mailto:a@b.com?cc=c@d.com\">", {"a@b.com", "c@d.com"}},
        // The two "@" of a URL after the scheme are both in it.
        {"https://example.org/a@b/c@d.com x@y.org", {"x@y.org"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(addressesOf(QString::fromUtf8(c.page)), c.addresses) << c.page;
}

TEST(PageText, EmptyPageAndPagesWithoutAtReportNothing)
{
    EXPECT_TRUE(addressesOf(QString()).isEmpty());
    EXPECT_TRUE(addressesOf(QStringLiteral("no\r\naddresses\nhere")).isEmpty());
}

// Each snippet as published gives its one address, which the rules judge as expected, or, for a
// picture or document name, no report at all.
TEST(PageText, AddressesAsPeoplePublishThem)
{
    using Verdict = ferrovane::testing::PublishedAddress::Verdict;
    for (const auto& c : ferrovane::testing::publishedAddresses()) {
        const QStringList found = addressesOf(c.snippet);
        if (c.verdict == Verdict::None) {
            EXPECT_TRUE(found.isEmpty())
                << c.snippet.toStdString() << " gave " << found.join(u' ').toStdString();
            continue;
        }
        EXPECT_EQ(found, QStringList{c.address}) << c.snippet.toStdString();
        EXPECT_EQ(MailParsingLib_v1_Lite::ValidMailAddress(c.address), c.verdict == Verdict::Valid)
            << c.address.toStdString();
    }
}
