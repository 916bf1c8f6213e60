// The update check's rules that need no connection.
#include <gtest/gtest.h>

#include "QtPrinters.h"
#include "updates/UpdateRules.h"
#include "updates/cVersionChecker.h"

using namespace ferrovane;
using namespace ferrovane::updates;

// Tables of inputs and expected results pin down the functions an update check is built from:
// reading and comparing versions, telling a failed reply, building request addresses, following a
// redirect and naming the installer. No fixture or server takes part, so a row depends on nothing
// but its own values. Each loop streams its input after the expectation, which is how a failing
// row is told from its neighbours.
TEST(UpdateRules, VersionsCompareFieldByFieldAsNumbers)
{
    struct Case {
        VersionData running;
        const char* offered;
        bool upToDate;
    };
    const Case cases[] = {
        {{1, 9, 9}, "2", false},      // one field: 2.0.0
        {{1, 9, 9}, "1.10.0", false}, // 10 above 9
        {{1, 2, 9}, "1.3.0", false},
        {{1, 3, 0}, "1.2.9", true},
        {{1, 2, 5}, "1.2", true}, // the missing bug-fix number is 0
        {{3, 0, 0}, "2.9.9", true},
        {{1, 3, 5}, "1.3.5", true},
        {{1, 3, 5}, "1.3.6", false},
        {{1, 3, 5}, "0.9.9", true},   // an offered major of 0 is never newer
        {{0, 1, 0}, "9.9.9", true},   // nor is anything when running a major of 0
        {{1, 3, 5}, "ERROR\n", true}, // not a failed reply: reads as 0
        {{1, 3, 5}, "2.0.0.7 beta", false},
        {{1, 3, 5}, "v2.0", true}, // a field that does not begin with a number is 0
    };
    // parseVersion feeds isUpToDate directly, so a row fixes both at once. "1.10.0" beats 1.9.9
    // because the second fields compare as 10 and 9, where a text comparison would put "1.10.0"
    // first.
    for (const Case& c : cases)
        EXPECT_EQ(isUpToDate(c.running, parseVersion(QString::fromLatin1(c.offered))), c.upToDate)
            << c.offered;
    EXPECT_EQ(versionText({1, 3, 5}), QStringLiteral("1.3.5"));
}

TEST(UpdateRules, FailedRepliesAreErrorBlankOrAnErrorStatus)
{
    struct Case {
        qint64 status;
        QByteArray body;
        bool failed;
    };
    // The word ERROR counts as a failure in either case, but only as the whole body: a trailing
    // newline lets it through, and the version test above shows it then reads as up to date. A
    // blank body fails after white space is ignored. A 404 or 500 fails whatever its body, while a
    // 302 with text passes, so its body stays available to redirectTarget.
    const Case cases[] = {
        {200, "ERROR", true}, {200, "error", true},   {200, "ERROR\n", false},
        {200, "", true},      {200, " \t\r\n", true}, {404, "1.3.5", true},
        {500, "2.0.0", true}, {200, "1.3.5", false},  {302, "<html>moved</html>", false},
        {302, "  ", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isFailedReply(c.status, c.body), c.failed) << c.status << " " << c.body.constData();
}

TEST(UpdateRules, TemplatesComeOverHttpsAndValuesStayOneQueryValue)
{
    const std::pair<const char*, const char*> templates[] = {
        {"http://host/x?sku=%1", "https://host/x?sku=%1"},
        {"HTTP://host/x", "https://host/x"},
        {"https://host/x", "https://host/x"},
        {"HTTPS://host/x", "HTTPS://host/x"},
        {"host/x", "https://host/x"},
        {"ftp://host/x", "https://ftp://host/x"},
    };
    for (const auto& [in, out] : templates)
        EXPECT_EQ(normaliseTemplate(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;

    // Only the first placeholder is filled; the second %1 stays as text.
    EXPECT_EQ(fillQueryValue(QStringLiteral("a?sku=%1&v=%1"), u"%1", QStringLiteral("12")),
              QStringLiteral("a?sku=12&v=%1"));
    EXPECT_EQ(fillQueryValue(QStringLiteral("?t=%1"), u"%1", QStringLiteral("--")), QStringLiteral("?t=--"));
    EXPECT_EQ(fillQueryValue(QStringLiteral("?t=%1"), u"%1", QStringLiteral("1.3.5")),
              QStringLiteral("?t=1.3.5"));
    // The &, = and # of the value are percent-encoded, so it cannot start another parameter or a
    // fragment, while the template's own &o=html keeps its meaning.
    EXPECT_EQ(fillQueryValue(QStringLiteral("?t=%1&o=html"), u"%1", QStringLiteral("2.0&x=1 #\n")),
              QStringLiteral("?t=2.0%26x%3D1%20%23%0A&o=html"));
}

TEST(UpdateRules, WebAndSecureAddressesAreJudgedByTheirStartAlone)
{
    EXPECT_TRUE(cVersionChecker::isValidURL(QStringLiteral("HTTP://x")));
    EXPECT_TRUE(cVersionChecker::isValidURL(QStringLiteral("https://")));
    // Leading white space is not trimmed, so the address fails the test of its start.
    EXPECT_FALSE(cVersionChecker::isValidURL(QStringLiteral(" https://x")));
    EXPECT_FALSE(cVersionChecker::isValidURL(QStringLiteral("ftp://x")));
    EXPECT_TRUE(isSecureURL(QStringLiteral("HTTPS://x")));
    EXPECT_FALSE(isSecureURL(QStringLiteral("http://x")));
}

TEST(UpdateRules, RedirectTargetIsTheLocationOrTheBodysFirstLink)
{
    struct Case {
        QByteArray location;
        QByteArray body;
        const char* target;
    };
    // A Location counts once trimmed and only if it is a web address: "/relative" is passed over
    // and the body is searched instead. There the first quoted link between the BODY tags wins,
    // and links outside them are ignored.
    const Case cases[] = {
        {"  https://a/b.dmg \r", "", "https://a/b.dmg"},
        {"", "<html><BODY><A HREF=\"https://c/d.dmg\">here</A></BODY></html>", "https://c/d.dmg"},
        {"/relative", "<body>see <a href=\"https://e/f\">f</a> or <a href=\"https://g/h\">h</a></body>",
         "https://e/f"},
        {"", "<A HREF=\"https://outside/body\">x</A><BODY>nothing</BODY>", ""},
        {"", "<BODY>text</BODY><A HREF=\"https://after/body\">x</A>", ""},
        {"", "<BODY><A HREF=https://no/quotes>x</A></BODY>", ""},
        {"", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(redirectTarget(c.location, c.body), QString::fromLatin1(c.target)) << c.body.constData();
}

TEST(UpdateRules, InstallerNamesAreReducedToAPlainBaseName)
{
    // Query and fragment are cut off, and percent escapes are decoded before the folders are
    // removed: "..%2F..%2Fetc%2Fpasswd" becomes ../../etc/passwd and then passwd. Control
    // characters, outer spaces and leading dots go too, so ".." leaves nothing and a caller must
    // cope with an empty name.
    const std::pair<const char*, const char*> cases[] = {
        {"Ferrovane-2.0.0.dmg", "Ferrovane-2.0.0.dmg"},
        {"setup.dmg?token=1#top", "setup.dmg"},
        {"..", ""},
        {".", ""},
        {".hidden.dmg", "hidden.dmg"},
        {"..%2F..%2Fetc%2Fpasswd", "passwd"},
        {"a%0Ab\tc.dmg", "abc.dmg"},
        {"  spaced.dmg ", "spaced.dmg"},
        {"", ""},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(plainFileName(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;
    // The limit is measured in UTF-8 bytes, as common file systems count a name, not in
    // characters.
    EXPECT_EQ(plainFileName(QString(300, u'n')).toUtf8().size(), 255);
    EXPECT_EQ(fileNameOfURL(QStringLiteral("https://h/p/file.dmg")), QStringLiteral("file.dmg"));
    EXPECT_EQ(fileNameOfURL(QStringLiteral("https://h/p/")), QString());
}
