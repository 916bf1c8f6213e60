// Re-linking: the rewriting cases, and each pass against the rule taken word for word.
#include <random>

#include <gtest/gtest.h>

#include "Printers.h"
#include "analysis/Relinking.h"
#include "base/TextUtils.h"

using namespace ferrovane;
using namespace ferrovane::analysis;

namespace {

RelinkSettings on(qint64 allowExternal = 0)
{
    RelinkSettings s;
    s.relink = true;
    s.host = QStringLiteral("h");
    s.allowExternal = allowExternal;
    s.lineBreak = QStringLiteral("\r\n");
    return s;
}

QString relinked(const char* directory, const char* html, const RelinkSettings& s = on())
{
    return relinkPage(QString::fromUtf8(directory), QString::fromUtf8(html), s);
}

} // namespace

TEST(Relinking, SwitchedOffOnlyNormalisesLineEnds)
{
    RelinkSettings off = on();
    off.relink = false;
    EXPECT_EQ(relinked("/a/", "<a href=\"/a/x.html\">\r\nx\r\n", off),
              QStringLiteral("<a href=\"/a/x.html\">\nx\n"));
}

TEST(Relinking, LinksBecomeRelativeToThePageFolder)
{
    struct Case {
        const char* directory;
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"/a/b/", "<a href=\"/a/b/c/d.html\">", "<a href=\"c/d.html\">"},
        {"/a/b/", "<a href=\"/c/x.html\">", "<a href=\"../../c/x.html\">"},
        {"/a/b/", "<a href=\"/a/x.html\">", "<a href=\"../x.html\">"},
        {"/a/b/", "<a href=\"/a/b/\">", "<a href=\"\">"},
        {"/", "<a href=\"/x/y.html\">", "<a href=\"x/y.html\">"},
        {"/", "<a href=\"/\">", "<a href=\"\">"},
        {"/a/", "<a href=\"sub/\">", "<a href=\"sub/index.html\">"},
        {"/a/", "<a href=\"page.html\">", "<a href=\"page.html\">"},
        {"/a/b/", "<img lowsrc='/a/x.css' dynsrc=/c/y.css>", "<img lowsrc='../x.css' dynsrc=../../c/y.css>"},
        {"/a/b/", "<body background=\"/a/b/bg.css\">", "<body background=\"bg.css\">"},
        // Absolute links to the page's own host, with either scheme, become paths first.
        {"/a/b/", "<a href=\"http://h/a/b/z.html\"><a href='https://H/q.html'>",
         "<a href=\"z.html\"><a href='../../q.html'>"},
        {"/a/b/", "<a href=\"http://o/x.html\">", "<a href=\"http://o/x.html\">"},
        {"/a/b/", "<BASE HREF=\"http://h/a/\">", "<A HREF=\"../index.html\">"},
        // A value holding "=" is cut there and never found again.
        {"/a/b/", "<a href=\"/a/x.php?id=3\">", "<a href=\"/a/x.php?id=3\">"},
        // A bare value runs to ">" with any word before it, but not past another "=".
        {"/a/b/", "<a href=/a/x.html target>", "<a href=../x.html target>"},
        {"/a/b/", "<a href=/a/x.html title=y>", "<a href=/a/x.html title=y>"},
        {"", "<BASE HREF=\"http://h/a/\"><a href=\"/x/\">", "<A HREF=\"/a/\"><a href=\"/x/\">"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(relinked(c.directory, c.in), QString::fromUtf8(c.out)) << c.directory << " " << c.in;
    EXPECT_EQ(relinked("/a/b/", "<a href=\"http://o/x.html\">", on(1)),
              QStringLiteral("<a href=\"o/x.html\">"));
}

// One pass taken word for word: every piece taken from the whole current text.
static QString relinkWordForWord(const QString& url, QString html, const QString& attribute,
                                 const QString& quote)
{
    const auto CI = Qt::CaseInsensitive;
    const int n = text::countFields(html, attribute);
    for (int i = 2; i <= n; ++i) {
        const QString piece = text::nthField(html, attribute, i);
        const QString after = text::nthField(piece, u"=", 2);
        QString value;
        bool found = false;
        if (text::nthField(piece, u"=", 1).trimmed().isEmpty()) {
            if (!quote.isEmpty()) {
                if (after.contains(quote) && text::nthField(after, quote, 1).trimmed().isEmpty()) {
                    value = text::nthField(after, quote, 2);
                    found = true;
                }
            } else if (after.contains(u'>') && !text::nthField(after, u">", 1).trimmed().isEmpty()) {
                value = text::nthField(after, u">", 1);
                found = true;
            }
        }
        if (!found || value.contains(u'"') || value.contains(u'\''))
            continue;
        QString rewritten = value;
        if (rewritten.startsWith(url, CI))
            rewritten = rewritten.mid(url.size());
        if (rewritten.startsWith(u'/')) {
            QString climb;
            QString longest;
            for (int j = text::countFields(url, u"/") - 1; j >= 2; --j) {
                QString prefix;
                for (int k = 1; k <= j; ++k)
                    prefix += text::nthField(url, u"/", k) + u'/';
                if (!rewritten.startsWith(prefix, CI))
                    climb += QStringLiteral("../");
                else if (longest.isEmpty())
                    longest = prefix;
            }
            rewritten = text::replaceFirst(rewritten, longest.isEmpty() ? QStringLiteral("/") : longest,
                                           climb);
        }
        if (rewritten.endsWith(u'/'))
            rewritten += QStringLiteral("index.html");
        if (!text::equalsIgnoringCase(rewritten, value))
            html = text::replaceFirst(html, QString(quote + value + quote),
                                      QString(quote + rewritten + quote));
    }
    return html;
}

TEST(Relinking, PassAgreesWithTheRuleTakenWordForWord)
{
    const char* tokens[] = {"<a ",     "href", "HREF", "src",   "=",   "\"",
                            "'",       ">",    " ",    "/",     "/a/", "/a/b/",
                            "x.html",  "sub/", "?q=1", "/src/", "/c/", "href=\"/a/x.html\"",
                            "href=/c/"};
    const char* urls[] = {"/", "/a/", "/a/b/", "/src/"};
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> token(0, int(std::size(tokens)) - 1);
    std::uniform_int_distribution<int> length(0, 24);
    for (int round = 0; round < 6000; ++round) {
        QString html;
        for (int i = length(rng); i > 0; --i)
            html += QString::fromUtf8(tokens[token(rng)]);
        const QString url = QString::fromUtf8(urls[round % 4]);
        for (const char* attribute : {"HREF", "SRC"})
            for (const QString& quote : {QStringLiteral("\""), QStringLiteral("'"), QString()})
                ASSERT_EQ(relinkAttribute(url, html, QString::fromUtf8(attribute), quote),
                          relinkWordForWord(url, html, QString::fromUtf8(attribute), quote))
                    << html.toStdString() << " | " << url.toStdString() << " " << attribute << " "
                    << quote.toStdString();
    }
}
