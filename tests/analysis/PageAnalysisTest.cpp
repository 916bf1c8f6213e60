// A page analysed apart from its connection and its recorded questions replayed to the crawl
// ask the crawl the same questions, and queue the same links, as the searches asked directly.
#include <QSet>
#include <gtest/gtest.h>

#include "LinkTestSupport.h"
#include "analysis/PageAnalysis.h"
#include "analysis/PageText.h"
#include "analysis/UrlParsing.h"
#include "analysis/cURLExtractor.h"
#include "engine/HTTP_Socket.h"

using namespace ferrovane;
using namespace ferrovane::analysis;
using ferrovane::testing::RecordingSink;

namespace {

const QString kPage = QStringLiteral(
    "<html><head><title>Links</title></head><body>\n"
    "<img src=\"logo.png\"> <a href=\"a.html\">a</a> <a href=\"b.html\">b</a>\n"
    "<a href=\"a.html\">a again</a> <a href=\"A.HTML\">a in capitals</a>\n"
    "<a href=\"/other/c.html\">c</a> <a href=\"http://elsewhere.example/x.html\">x</a>\n"
    "<div style=\"background:url(bg.css)\"></div> <a href=\"d.html\">d</a>\n"
    "<script src=\"menu.htm\"></script> <img src=\"frame.html\"> <img src=\"menu.htm\">\n"
    "<p>Write to someone@example.com or nobody@@example</p></body></html>\n");

PageJob jobFor(const QString& html, bool pageLinks)
{
    PageJob job;
    job.body = html.toUtf8();
    job.contentType = "text/html; charset=utf-8";
    job.lineBreak = QStringLiteral("\r\n");
    job.context.referer = QStringLiteral("http://h.example/d/p.html");
    job.fileTypes = std::make_shared<const StringTable>(ferrovane::testing::factoryFileTypes());
    job.skipRules = std::make_shared<const StringTable>(0, 3);
    job.templates[0] = HTTP_Socket::kRegexHTML;
    job.templates[1] = HTTP_Socket::kRegexCSS1;
    job.templates[2] = HTTP_Socket::kRegexCSS2;
    job.gate.extractLinks = pageLinks ? 1 : 0;
    job.gate.host = job.gate.startingHost = QStringLiteral("h.example");
    job.extractMail = true;
    job.extractor = std::make_shared<cURLExtractor>();
    return job;
}

// The searches of the page in their order, asking sink directly, as the connection does.
void searchDirectly(const PageJob& job, RecordingSink& sink)
{
    const QString page = cleanPageText(QString::fromUtf8(job.body), job.lineBreak);
    cURLExtractor extractor;
    PageContext context = job.context;
    context.fileTypes = job.fileTypes.get();
    context.skipRules = job.skipRules.get();
    context.base = pageBaseOf(extractor, page, job.templates[0], context.referer);
    for (const SearchSpec& s : kResourceSearches)
        searchPage(extractor, s.kind, page, QLatin1String(s.tag), QLatin1String(s.attribute),
                   job.templates[s.templ], context, sink);
    if (pageLinksAllowed(job.gate))
        for (const SearchSpec& s : kPageLinkSearches)
            searchPage(extractor, s.kind, page, QLatin1String(s.tag), QLatin1String(s.attribute),
                       job.templates[s.templ], context, sink);
}

} // namespace

TEST(PageAnalysis, ReplayedQuestionsAreTheDirectOnes)
{
    const struct {
        const char* name;
        bool pageLinks;
        QStringList knownBefore; // what the crawl knew before the page
        int cancelAfter;
    } cases[] = {
        {"a fresh page", true, {}, 1 << 30},
        {"links the crawl knew",
         true,
         {QStringLiteral("http://h.example/d/b.html"), QStringLiteral("http://h.example/d/A.html")},
         1 << 30},
        {"a cancel after two links", true, {}, 2},
        {"a cancel at once", true, {}, 0},
        {"resources only", false, {QStringLiteral("http://h.example/d/frame.html")}, 1 << 30},
    };
    for (const auto& c : cases) {
        const PageJob job = jobFor(kPage, c.pageLinks);
        RecordingSink direct;
        RecordingSink replayed;
        for (RecordingSink* s : {&direct, &replayed}) {
            for (const QString& k : c.knownBefore)
                s->known.insert(k.toCaseFolded());
            s->cancelAfter = c.cancelAfter;
        }
        searchDirectly(job, direct);

        const PageFindings found = analysePage(job);
        QStringList searches;
        replaySteps(found.steps, replayed, [&](const char* method, const std::function<void()>& part) {
            searches << QLatin1String(method);
            part();
        });

        EXPECT_FALSE(direct.asked.isEmpty()) << c.name;
        // A link met again is known by then: the crawl is not asked twice.
        QStringList firstAsked;
        QSet<QString> seen;
        for (const QString& a : direct.asked)
            if (!seen.contains(a.toCaseFolded())) {
                seen.insert(a.toCaseFolded());
                firstAsked << a;
            }
        EXPECT_EQ(replayed.asked, firstAsked) << c.name;
        EXPECT_EQ(replayed.urls(), direct.urls()) << c.name;
        EXPECT_EQ(replayed.cancelQuestions, direct.cancelQuestions) << c.name;
        EXPECT_EQ(searches.size(),
                  qsizetype(std::size(kResourceSearches) + (c.pageLinks ? std::size(kPageLinkSearches) : 0)))
            << c.name;
        EXPECT_EQ(found.title, QStringLiteral("Links")) << c.name;
    }
}

TEST(PageAnalysis, AddressesAreFoundInPageOrderOnlyWhenAsked)
{
    PageJob job = jobFor(kPage, true);
    QStringList direct;
    extractMailAddresses(cleanPageText(kPage, job.lineBreak), [&](const QString& a) { direct << a; });
    EXPECT_FALSE(direct.isEmpty());
    EXPECT_EQ(analysePage(job).addresses, direct);
    job.extractMail = false;
    EXPECT_TRUE(analysePage(job).addresses.isEmpty());
}
