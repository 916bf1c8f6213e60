// Page cleaning, mail-header lines and the addresses a page reports.
#include <QStringList>
#include <gtest/gtest.h>

#include "Printers.h"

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
        "lone @ sign\r\n"
        "sales@example.com again</body></html>");
    const QStringList expected = {
        "info@example.com",  "sales@example.com", "support@example.org", "press@example.net",
        "jobs@example.net&quot", "kept@example.com", "first.last@host", "host@example.com", "@", "sales@example.com",
    };
    EXPECT_EQ(addressesOf(page), expected);
}

TEST(PageText, EmptyPageAndPagesWithoutAtReportNothing)
{
    EXPECT_TRUE(addressesOf(QString()).isEmpty());
    EXPECT_TRUE(addressesOf(QStringLiteral("no\r\naddresses\nhere")).isEmpty());
}
