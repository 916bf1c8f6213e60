// The search templates on small pages, and every rule of the link pipeline.
#include <gtest/gtest.h>

#include "Printers.h"

#include "LinkTestSupport.h"
#include "analysis/LinkSearch.h"
#include "analysis/UrlParsing.h"
#include "analysis/cURLExtractor.h"
#include "engine/HTTP_Socket.h"

using namespace ferrovane;
using namespace ferrovane::analysis;
using ferrovane::testing::RecordingSink;

// The three accessors hand out the connection's own templates by reference, so the tests run on
// the very text the searches are given. The first takes a tag and an attribute; the two for style
// sheets are filled with a word such as URL or @IMPORT and an empty attribute.
static const QString& htmlTemplate()
{
    return HTTP_Socket::kRegexHTML;
}
static const QString& css1Template()
{
    return HTTP_Socket::kRegexCSS1;
}
static const QString& css2Template()
{
    return HTTP_Socket::kRegexCSS2;
}

namespace {

// Collects the links of one page in the order the walk meets them, with a new extractor for each
// call so that nothing carries over between cases. The callback returns true to let the walk go
// on.
QStringList walk(const QString& html, const char* tag, const char* attribute, const QString& templ)
{
    cURLExtractor extractor;
    QStringList links;
    walkPage(extractor, html, QString::fromUtf8(tag), QString::fromUtf8(attribute), templ,
             [&](const QString& l) {
                 links << l;
                 return true;
             });
    return links;
}

// A page on host h with the context that filterLink() reads. The context points at the map and
// rules of the same object, so a test may edit or replace those in place, but a copy of a Page
// would still point into the one it was copied from.
struct Page {
    StringTable map = ferrovane::testing::factoryFileTypes();
    // No rows, so no link is skipped until a test puts rules in.
    StringTable rules{0, 3};
    PageContext ctx;

    Page(const char* directory = "/docs/", const char* file = "index.html")
    {
        // The referer is the page's full URL: relative links resolve against it, and its host and
        // port decide what counts as another site.
        ctx.referer = QStringLiteral("http://h") + QString::fromUtf8(directory) + QString::fromUtf8(file);
        ctx.fileTypes = &map;
        ctx.skipRules = &rules;
    }
};

} // namespace

TEST(LinkDiscovery, TemplatesHaveTheirExactText)
{
    // The lengths count the placeholders as they stand, braces included. A template edited by even
    // one character shows up here before the searches that rely on its exact text go astray.
    EXPECT_EQ(htmlTemplate().size(), 68);
    EXPECT_EQ(css1Template().size(), 59);
    EXPECT_EQ(css2Template().size(), 46);
    EXPECT_TRUE(htmlTemplate().startsWith(QLatin1String(R"((<{-Tag-}[^>]+{-Attribute-}\s*=\s*"*\'*\s*))")));
}

TEST(LinkDiscovery, SetPatternFillsTheFirstPlaceholders)
{
    cURLExtractor extractor;
    extractor.SetPattern(QStringLiteral("IMG"), QStringLiteral("SRC"), css2Template());
    // The names go in as given, without a change of case, and the rest of the template stays
    // untouched.
    EXPECT_EQ(extractor.pattern(), QLatin1String(R"((IMG\s*SRC\s*"*)([^\s"\(\)]+)("))"));
}

// A template changed between pages takes effect at the next search; going back finds the old one.
TEST(LinkDiscovery, SetPatternFollowsAChangedTemplate)
{
    // One extractor serves every round, because what is tested is that nothing kept from the
    // previous template answers for the next one.
    cURLExtractor extractor;
    // The text holds one link for each template. The second template allows just blanks between
    // SRC and the quote, so the "=" in the tag rules out a.gif and it finds b.gif in the plain
    // text.
    const QString html = QStringLiteral("<img src=\"a.gif\"> IMG SRC \"b.gif\"");
    const QString mine = QStringLiteral("({-Tag-}\\s*{-Attribute-}\\s*\")([^\"]+)(\")");
    // The second round goes back to templates already used, where a stale result of the first
    // round would show.
    for (int round = 0; round < 2; ++round) {
        extractor.SetPattern(QStringLiteral("IMG"), QStringLiteral("SRC"), htmlTemplate());
        EXPECT_EQ(extractor.Search(html).captured(2), QStringLiteral("a.gif"));
        extractor.SetPattern(QStringLiteral("IMG"), QStringLiteral("SRC"), mine);
        EXPECT_EQ(extractor.pattern(), QStringLiteral("(IMG\\s*SRC\\s*\")([^\"]+)(\")"));
        EXPECT_EQ(extractor.Search(html).captured(2), QStringLiteral("b.gif"));
    }
}

TEST(LinkDiscovery, HtmlTemplateMatches)
{
    struct Case {
        const char* html;
        const char* tag;
        const char* attribute;
        QStringList links;
    };
    // The expected lists give the second capture of each match in page order. In "<a
    // href='it''s.html'>" the second quote closes the value, so the link is "it" and the rest is
    // passed over. A value that begins with "#" names no link at all.
    const Case cases[] = {
        {"<img src=\"a.gif\"><IMG SRC='b.gif'><img src=c.gif>", "IMG", "SRC", {"a.gif", "b.gif", "c.gif"}},
        {"<a href=\"page.html#top\">x</a><a href=\"#top\">y</a>", "A", "HREF", {"page.html"}},
        // The last SRC followed by "=" in a tag wins, the end of LOWSRC included.
        {"<IMG SRC=b.gif LOWSRC=a.gif>", "IMG", "SRC", {"a.gif"}},
        {"<IMG SRC=b.gif LOWSRC=a.gif>", "IMG", "LOWSRC", {"a.gif"}},
        // "A" is no whole word: AREA and ABBR match too.
        {"<area href=\"x.html\"><abbr href=y.html>", "A", "HREF", {"x.html", "y.html"}},
        {"<area href=\"x.html\">", "AREA", "HREF", {"x.html"}},
        {"<meta http-equiv=\"refresh\" content=\"5; URL=next.html\">", "META", "URL", {"next.html"}},
        // Capture offsets count UTF-16 units, so the walk goes on at the right place.
        {"<img src=\"\xc3\xa9\xf0\x9f\x98\x80.gif\"><img src=b.gif>",
         "IMG",
         "SRC",
         {"\xc3\xa9\xf0\x9f\x98\x80.gif", "b.gif"}},
        // White space is ASCII only: a non-breaking space belongs to the link.
        {"<img src=\xc2\xa0"
         "a.gif>",
         "IMG",
         "SRC",
         {"\xc2\xa0"
          "a.gif"}},
        {"<p>no tags here</p>", "IMG", "SRC", {}},
        // An empty quoted value names no link: the next attribute is not taken for one.
        {"<a href=\"\" class=\"x\">a</a><a href='' id=y>b</a><a href=z.html>", "A", "HREF", {"z.html"}},
        // A numeric reference's "#" does not end the link.
        {"<a href=\"list.php?page=2&#38;sort=asc#top\">", "A", "HREF", {"list.php?page=2&#38;sort=asc"}},
        {"<a href=\"a.php?x=1&#x26;y=2\"><a href=b.html>", "A", "HREF", {"a.php?x=1&#x26;y=2", "b.html"}},
        {"<a href=\"a.html&#top\">", "A", "HREF", {"a.html&"}},
        // A quoted value is the link whole, blanks included, up to its closing quote or a "#".
        {"<a href=\"my page.html\"><a href='it''s.html'>", "A", "HREF", {"my page.html", "it"}},
        {"<a href = \" a b.html#x y\" class=z><a href=c.html>", "A", "HREF", {"a b.html", "c.html"}},
        {"<a href=\"p.php?a=1&#38;b=c d#top\">", "A", "HREF", {"p.php?a=1&#38;b=c d"}},
        {"<meta http-equiv=refresh content=\"0; URL='next page.html'\">", "META", "URL", {"next page.html"}},
        {"<iframe src=\"frame one.html\">", "IFRAME", "SRC", {"frame one.html"}},
        {"<a href=\"unclosed.html>", "A", "HREF", {"unclosed.html"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(walk(QString::fromUtf8(c.html), c.tag, c.attribute, htmlTemplate()), c.links) << c.html;
}

TEST(LinkDiscovery, BrokenUtf16DoesNotHideLinks)
{
    // One half of a surrogate pair stands inside a link and the other between two tags.
    // QRegularExpression does not match on text that is not valid UTF-16, so without a repair the
    // whole page would yield nothing. The replacement character takes one unit, like the lone half
    // it replaces, so positions in the page stay the same.
    const QString html = QStringLiteral("<img src=a") + QChar(0xD800) + QStringLiteral(".gif><img src=b.gif>")
                         + QChar(0xDC00) + QStringLiteral("<img src=c.gif>");
    EXPECT_EQ(walk(html, "IMG", "SRC", htmlTemplate()),
              QStringList({QStringLiteral("a") + QChar(QChar::ReplacementCharacter) + QStringLiteral(".gif"),
                           "b.gif", "c.gif"}));
}

TEST(LinkDiscovery, StyleSheetTemplatesMatch)
{
    // Three ways to write one address: bare, in double quotes, and in single quotes with a blank
    // after the opening quote. The quote and the blank are left out of the link.
    EXPECT_EQ(
        walk(QStringLiteral("a{background:url(img/bg.png)} b{x:url(\"img/bg.png\")} c{x:url(' img/bg.png')}"),
             "URL", "", css1Template()),
        QStringList({"img/bg.png", "img/bg.png", "img/bg.png"}));
    // The link runs to the last ")" that can close it.
    EXPECT_EQ(walk(QStringLiteral("x{a:url(a.png);x:url(b.png)}"), "URL", "", css1Template()),
              QStringList({"a.png);x:url(b.png"}));
    const QString imports = QStringLiteral("@import \"x.css\"; @import 'y.css'; @import url(z.css);");
    // This template needs a double quote right after the link, so the single-quoted import and the
    // url( form give nothing here. The url( form is left to the search for URL on the next line.
    EXPECT_EQ(walk(imports, "@IMPORT", "", css2Template()), QStringList({"x.css"}));
    EXPECT_EQ(walk(imports, "URL", "", css1Template()), QStringList({"z.css"}));
}

TEST(LinkFilter, PipelineCases)
{
    using K = SearchKind;
    // One link and what becomes of it. The url is the full address handed to the sink, the form is
    // the link as it is kept beside it, and secure is 1 when the queued URL is https.
    struct Case {
        K kind;
        const char* directory;
        const char* link;
        LinkVerdict verdict;
        const char* url;  // when queued
        const char* form; // when queued
        qint64 secure;
    };
    const auto L = K::PageLinks;
    const auto D = K::Resources;
    const auto Q = LinkVerdict::Queued;
    const Case cases[] = {
        {L, "/docs/", "about", Q, "http://h/docs/about", "about", 0},
        {L, "/docs/", "page.html", Q, "http://h/docs/page.html", "page.html", 0},
        {L, "/docs/", "./page.html", Q, "http://h/docs/page.html", "page.html", 0},
        {L, "/docs/", "/x.html", Q, "http://h/x.html", "/x.html", 0},
        {L, "/a/b/", "../x.html", Q, "http://h/a/x.html", "/a/x.html", 0},
        {L, "/a/", "../../../../x.html", Q, "http://h/x.html", "/x.html", 0},
        {L, "/x/y/", "a/../b.html", Q, "http://h/x/y/b.html", "/x/y/b.html", 0},
        {L, "/docs/", "http://H/x.html", Q, "http://h/x.html", "/x.html", 0},
        {L, "/docs/", "https://h/x.html", Q, "https://h/x.html", "/x.html", 1},
        {L, "/docs/", "http://h//a///b.html", Q, "http://h//a///b.html", "//a///b.html", 0},
        {L, "/docs/", "page%20two.html", Q, "http://h/docs/page%20two.html", "page%20two.html", 0},
        {L, "/docs/", "?page=2", Q, "http://h/docs/index.html?page=2", "?page=2", 0},
        {L, "/docs/", "http://h:8080/x.html", LinkVerdict::External, "", "", 0},
        {L, "/docs/", "http://other.example", LinkVerdict::External, "", "", 0},
        // A scheme-relative link names another host; resources of another site are refused too.
        {D, "/docs/", "//c/x.css", LinkVerdict::External, "", "", 0},
        {D, "/docs/", "//h/x.css", Q, "http://h/x.css", "/x.css", 0},
        {D, "/docs/", "x.css", Q, "http://h/docs/x.css", "x.css", 0},
        {L, "/docs/", "x.css", Q, "http://h/docs/x.css", "x.css", 0},
        {D, "/docs/", "logo.gif", LinkVerdict::FileType, "", "", 0},
        {L, "/docs/", "logo.gif", LinkVerdict::FileType, "", "", 0},
        {D, "/docs/", "sub/", LinkVerdict::FileType, "", "", 0},
        {D, "/docs/", "notes.txt", Q, "http://h/docs/notes.txt", "notes.txt", 0},
        {L, "/docs/", "page.php?id=2", Q, "http://h/docs/page.php?id=2", "page.php?id=2", 0},
        {L, "/docs/", "page.php;s=1", Q, "http://h/docs/page.php;s=1", "page.php;s=1", 0},
        // The file type is the last segment's, without the query: no extension is a page.
        {L, "/docs/", "page?x=1.5", Q, "http://h/docs/page?x=1.5", "page?x=1.5", 0},
        {L, "/docs/", "logo.gif?v=1.html", LinkVerdict::FileType, "", "", 0},
        {L, "/docs/", "v1.2/", Q, "http://h/docs/v1.2/", "v1.2/", 0},
        // Other schemes: never queued, nor a link that holds one further on.
        {L, "/docs/", "mailto:sales", LinkVerdict::Scheme, "", "", 0},
        {L, "/docs/", "ftp://h/x.html", LinkVerdict::Scheme, "", "", 0},
        {L, "/docs/", "file:///x.htm", LinkVerdict::Scheme, "", "", 0},
        {L, "/docs/", "go.php?to=ftp://x/y", LinkVerdict::Scheme, "", "", 0},
        {L, "/docs/", "javascript:void(0)", LinkVerdict::Scheme, "", "", 0},
        {L, "/docs/", "tel:+15551234", LinkVerdict::Scheme, "", "", 0},
        {D, "/docs/", "data:text/css,x.css", LinkVerdict::Scheme, "", "", 0},
        {L, "/docs/", "HTTP://h/y.html", Q, "http://h/y.html", "/y.html", 0},
    };
    for (const Case& c : cases) {
        // A new page and sink for each row, since a sink remembers the URLs it was asked about and
        // a repeated link would come back as Known.
        Page page(c.directory);
        RecordingSink sink;
        EXPECT_EQ(filterLink(c.kind, QString::fromUtf8(c.link), page.ctx, sink), c.verdict) << c.link;
        // Rows with another verdict leave url and form empty, so there is nothing more to compare.
        if (c.verdict != Q)
            continue;
        ASSERT_EQ(sink.queued.size(), 1u) << c.link;
        EXPECT_EQ(sink.queued[0].url, QString::fromUtf8(c.url)) << c.link;
        EXPECT_EQ(sink.queued[0].link, QString::fromUtf8(c.form)) << c.link;
        EXPECT_EQ(sink.queued[0].secure, c.secure) << c.link;
        // A queued link lies one level below the page it was found on.
        EXPECT_EQ(sink.queued[0].depth, 1) << c.link;
    }
}

// Links as pages really name them: a scheme-relative link is another host, attribute values are
// HTML text, an empty link is none, other schemes are refused before the base is applied, and
// no queued URL holds a raw control character.
TEST(LinkFilter, LinksAreTakenAsThePageNamesThem)
{
    struct Case {
        const char* link;
        const char* base; // the page's BASE HREF, or ""
        qint64 allowExternal;
        bool securePage;
        const char* url; // the queued URL, "" for none
    };
    // Character references are decoded once, and then what a URL may not hold is encoded:
    // "&lt;b&gt;&amp;amp;" becomes "<b>&amp;" and is queued as "%3Cb%3E&amp;". A reference without
    // its semicolon or with an unknown name stays as text, so "&copy=2" remains a parameter.
    // Escapes already in the link are kept as they are, while a raw control character is written
    // as one.
    const Case cases[] = {
        {"//external-12.invalid/et/503.html", "", 0, false, ""},
        {"//external-12.invalid/et/503.html", "", 1, false, "http://external-12.invalid/et/503.html"},
        {"//external-12.invalid/et/503.html", "", 1, true, "https://external-12.invalid/et/503.html"},
        {"//h/docs/x.html", "", 0, false, "http://h/docs/x.html"},
        {"//h:8080/x.html", "", 0, false, ""},
        {"//other.example", "", 1, false, "http://other.example/"},
        {"list.php?page=2&amp;sort=asc", "", 0, false, "http://h/docs/list.php?page=2&sort=asc"},
        {"list.php?page=2&#38;sort=asc", "", 0, false, "http://h/docs/list.php?page=2&sort=asc"},
        {"list.php?a=&lt;b&gt;&amp;amp;", "", 0, false, "http://h/docs/list.php?a=%3Cb%3E&amp;"},
        {"list.php?a=1&copy=2", "", 0, false, "http://h/docs/list.php?a=1&copy=2"},
        {"m&uuml;ller.html?x=1&AMP;y=&eacute;t&eacute;", "", 0, false,
         "http://h/docs/m%C3%BCller.html?x=1&y=%C3%A9t%C3%A9"},
        {"a.html?k=&Uuml&foo;&Amp;", "", 0, false, "http://h/docs/a.html?k=&Uuml&foo;&Amp;"},
        {"a%0D%0AX.html", "", 0, false, "http://h/docs/a%0D%0AX.html"},
        {"a%09b%7Fc.html", "", 0, false, "http://h/docs/a%09b%7Fc.html"},
        {"a\x01"
         "b.html",
         "", 0, false, "http://h/docs/a%01b.html"},
        {"a%2Fb%3Fc.html", "", 0, false, "http://h/docs/a%2Fb%3Fc.html"},
        {"100%25.html", "", 0, false, "http://h/docs/100%25.html"},
        {"", "", 0, false, ""},
        {"  ", "", 0, false, ""},
        {"javascript:void(0)", "http://h/base/", 0, false, ""},
        {"tel:+15551234", "http://h/base/", 0, false, ""},
        {"mailto:a@h", "http://h/base/", 0, false, ""},
        {"page.html", "http://h/base/", 0, false, "http://h/base/page.html"},
        {"//h/other.html", "http://h/base/", 0, false, "http://h/other.html"},
        {"a.html", "//h/cdn/", 0, true, "https://h/cdn/a.html"},
        {"a.html", "javascript:x", 0, false, "http://h/docs/a.html"},
    };
    for (const Case& c : cases) {
        Page page;
        page.ctx.allowExternal = c.allowExternal;
        if (c.securePage)
            page.ctx.referer.insert(4, u's');
        page.ctx.base = pageBase(QString::fromUtf8(c.base), page.ctx.referer);
        RecordingSink sink;
        filterLink(SearchKind::PageLinks, QString::fromUtf8(c.link), page.ctx, sink);
        // Joining the URLs lets one string cover both outcomes: it is empty when nothing was
        // queued, and two queued URLs would show as a mismatch.
        EXPECT_EQ(sink.urls().join(u' '), QString::fromUtf8(c.url)) << c.link << " base " << c.base;
    }
}

// Link shapes of real pages, each written in a quoted HREF of a page and walked as the crawl
// walks it: the URL queued is the one a browser requests, QUrl::resolved's wherever the value
// is already what a browser hands to its URL parser.
TEST(LinkResolution, LinkShapesAreQueuedAsABrowserRequestsThem)
{
    // The last field marks rows where QUrl gives the same answer from the raw value. It is false
    // where the page's text needs work first, such as "&amp;" or a tab, and where no URL is
    // queued.
    struct Case {
        const char* page;  // the page's URL
        const char* base;  // its BASE HREF, or ""
        const char* value; // the HREF value between double quotes
        const char* url;   // the queued URL, "" for none
        bool asQUrl;       // url is QUrl::resolved of the value against the base
    };
    const char* list = "http://h/x/y/list.html";
    // Two rows traced: on /x/y/list.html the link "sub/../../b.html" goes into sub, back out, then
    // up from y, which gives /x/b.html. The base "../base/" is itself resolved against the page,
    // so p.html ends up at /x/base/p.html.
    const Case cases[] = {
        // Escapes as written, raw non-ASCII and blanks encoded as UTF-8.
        {list, "", "caf%C3%A9.html", "http://h/x/y/caf%C3%A9.html", true},
        {list, "", "caf\xc3\xa9.html", "http://h/x/y/caf%C3%A9.html", true},
        {list, "", "Stra%C3%9Fe/", "http://h/x/y/Stra%C3%9Fe/", true},
        {list, "", "%E4%B8%AD%E6%96%87.html", "http://h/x/y/%E4%B8%AD%E6%96%87.html", true},
        {list, "", "\xe4\xb8\xad\xe6\x96\x87.html", "http://h/x/y/%E4%B8%AD%E6%96%87.html", true},
        {list, "", "my page.html", "http://h/x/y/my%20page.html", true},
        {list, "", "a%2Fb.html", "http://h/x/y/a%2Fb.html", true},
        {list, "", "100%25.html", "http://h/x/y/100%25.html", true},
        {list, "", "x.html?q=\xc3\xa9 t", "http://h/x/y/x.html?q=%C3%A9%20t", true},
        {list, "", "a|b.html", "http://h/x/y/a%7Cb.html", true},
        // Dot segments.
        {list, "", "a/../b.html", "http://h/x/y/b.html", true},
        {list, "", "./a/./b.html", "http://h/x/y/a/b.html", true},
        {list, "", "sub/../../b.html", "http://h/x/b.html", true},
        {list, "", "../../../../x.html", "http://h/x.html", true},
        {list, "", ".", "http://h/x/y/", true},
        {list, "", "..", "http://h/x/", true},
        // Queries and fragments: a query-only link keeps the page's path.
        {list, "", "?page=2", "http://h/x/y/list.html?page=2", true},
        {list, "", "?page=3#top", "http://h/x/y/list.html?page=3", true},
        {list, "", "?page=2&amp;sort=a", "http://h/x/y/list.html?page=2&sort=a", false},
        {list, "", "list.php?page=2&#38;sort=asc#top", "http://h/x/y/list.php?page=2&sort=asc", false},
        {list, "", "#f", "", false},
        // No "/" the page did not write.
        {list, "", "blog/post", "http://h/x/y/blog/post", true},
        {list, "", "page/2", "http://h/x/y/page/2", true},
        // Hosts, ports and schemes: one site is one host and one port.
        {list, "", "//h/z.html", "http://h/z.html", true},
        {list, "", "//other.example/x.html", "", false},
        {list, "", "//h:8080/x.html", "", false},
        {list, "", "http://h:8080/p.html", "", false},
        {list, "", "http://h:80/p.html", "http://h:80/p.html", true},
        {list, "", "https://h/s.html", "https://h/s.html", true},
        {"http://h:8080/a/", "", "http://h:8080/p.html", "http://h:8080/p.html", true},
        {"http://h:8080/a/", "", "/p.html", "http://h:8080/p.html", true},
        {"https://h:443/a/", "", "http://h/p.html", "http://h/p.html", true},
        {list, "", "HTTP://H/Up.html", "http://h/Up.html", true},
        {"http://xn--bcher-kva.example/", "",
         "http://b\xc3\xbc"
         "cher.example/a.html",
         "http://xn--bcher-kva.example/a.html", true},
        {list, "", "http://h?x=1", "http://h/?x=1", false},
        // A base: relative links, "/x" and "../" resolve against it.
        {list, "/sub/", "p.html", "http://h/sub/p.html", true},
        {list, "/sub/", "../top.html", "http://h/top.html", true},
        {list, "/sub/", "/root.html", "http://h/root.html", true},
        {list, "http://h/a/b/c/index.html", "../../x.html", "http://h/a/x.html", true},
        {list, "../base/", "p.html", "http://h/x/base/p.html", true},
        {list, "http://h/sub/", "?page=2", "http://h/sub/?page=2", true},
        // Blanks, tabs and line breaks as a browser takes them.
        {list, "", "  lead.html  ", "http://h/x/y/lead.html", false},
        {list, "", "a\tb.html", "http://h/x/y/ab.html", false},
        {list, "", "a\r\nb\n.html", "http://h/x/y/ab.html", false},
        {list, "", "a\\b.html", "http://h/x/y/a/b.html", false},
        // Not web links.
        {list, "", "javascript:void(0)", "", false},
        {list, "", "mailto:a@h", "", false},
        {list, "", "", "", false},
    };
    // Shared by all rows, as in a crawl, so each page is also searched with an extractor that has
    // just finished another one.
    cURLExtractor extractor;
    for (const Case& c : cases) {
        const QString value = QString::fromUtf8(c.value);
        Page page;
        page.ctx.referer = QString::fromUtf8(c.page);
        page.ctx.base = pageBase(QString::fromUtf8(c.base), page.ctx.referer);
        // The class attribute before HREF makes the search pass over another attribute to reach
        // the link, as it must on real pages.
        const QString html = QStringLiteral("<p><a class=\"x\" href=\"") + value
                             + QStringLiteral("\">link</a></p>");
        RecordingSink sink;
        // The whole route is taken, from the search through to the filter. The search already ends
        // a link at "#", which is why "#f" never reaches the sink.
        searchPage(extractor, SearchKind::PageLinks, html, "A", "HREF", htmlTemplate(), page.ctx, sink);
        EXPECT_EQ(sink.urls().join(u' '), QString::fromUtf8(c.url)) << c.value << " on " << c.page;
        if (c.asQUrl) {
            // An empty base means that the page itself is the base, the same choice that the
            // queued URL has to reflect.
            const QUrl base(page.ctx.base.isEmpty() ? page.ctx.referer : page.ctx.base);
            // This checks the table and not the crawler: the expected URL is held against QUrl's
            // own resolution. The fragment is removed because queued URLs carry none.
            EXPECT_EQ(base.resolved(QUrl(value)).toString(QUrl::FullyEncoded | QUrl::RemoveFragment),
                      QString::fromUtf8(c.url))
                << c.value;
        }
    }
}

// The whole URL counts against the bound; a URL at it is queued, one over it is not and is
// reported, once.
TEST(LinkResolution, NoUrlOverTheBoundIsQueued)
{
    Page page("/", "");
    const QString head = QStringLiteral("http://h/q.html?");
    // The head is 16 characters long and the letters fill up the rest, so the URL has exactly the
    // greatest length that may be queued.
    const QString atBound = head + QString(kMaxQueuedUrlLength - head.size(), u'a');
    // Records the refused URLs on top of what RecordingSink keeps, so the test can tell a URL that
    // was reported from one that was merely not queued.
    struct TooLongSink : RecordingSink {
        void refuseTooLong(const QString& url) override { refused << url; }
        QStringList refused;
    } sink;
    EXPECT_EQ(filterLink(SearchKind::PageLinks, atBound, page.ctx, sink), LinkVerdict::Queued);
    EXPECT_EQ(filterLink(SearchKind::PageLinks, atBound + u'b', page.ctx, sink), LinkVerdict::TooLong);
    // The refused URL was registered the first time, so it now counts as known and is not reported
    // again.
    EXPECT_EQ(filterLink(SearchKind::PageLinks, atBound + u'b', page.ctx, sink), LinkVerdict::Known);
    // A blank counts as the three characters it is requested as.
    EXPECT_EQ(filterLink(SearchKind::Resources, atBound.chopped(2) + QStringLiteral(" a"), page.ctx, sink),
              LinkVerdict::TooLong);
    EXPECT_EQ(sink.urls(), QStringList({atBound}));
    EXPECT_EQ(sink.refused, QStringList({atBound + u'b', atBound.chopped(2) + QStringLiteral("%20a")}));
    EXPECT_EQ(tooLongLogLine(QStringLiteral("http://h/x")),
              QStringLiteral("Not queued, longer than 2048 characters (10): http://h/x"));
}

TEST(LinkFilter, NoParseMarkComesFromTheAdmittingRow)
{
    Page page;
    RecordingSink sink;
    EXPECT_EQ(filterLink(SearchKind::PageLinks, QStringLiteral("notes.txt"), page.ctx, sink),
              LinkVerdict::Queued);
    EXPECT_EQ(filterLink(SearchKind::PageLinks, QStringLiteral("a.html"), page.ctx, sink),
              LinkVerdict::Queued);
    ASSERT_EQ(sink.queued.size(), 2u);
    // Both links are queued, but the mark differs with the table row that let each of them in: set
    // for .txt, not set for .html.
    EXPECT_TRUE(sink.queued[0].noParse);
    EXPECT_FALSE(sink.queued[1].noParse);

    // A row with the right extension whose flags do not admit is passed over.
    page.map.at(6, 7) = QStringLiteral("0");
    EXPECT_EQ(filterLink(SearchKind::Resources, QStringLiteral("more.txt"), page.ctx, sink),
              LinkVerdict::FileType);
    page.map.appendRow();
    // The extension is in capitals and still has to admit more.txt. That this link can be queued
    // now also shows that a refusal for its type did not register it as known.
    page.map.at(9, 3) = QStringLiteral(".TXT");
    page.map.at(9, 7) = QStringLiteral("1");
    EXPECT_EQ(filterLink(SearchKind::Resources, QStringLiteral("more.txt"), page.ctx, sink),
              LinkVerdict::Queued);
}

TEST(LinkFilter, SchemeOfTheQueuedUrlFollowsThePage)
{
    Page page;
    page.ctx.referer = QStringLiteral("https://h/docs/index.html");
    page.ctx.allowExternal = 1;
    RecordingSink sink;
    filterLink(SearchKind::PageLinks, QStringLiteral("a.html"), page.ctx, sink);
    filterLink(SearchKind::Resources, QStringLiteral("b.css"), page.ctx, sink);
    // The resource is written with http but queued with https because the page is secure, whereas
    // the page link after it keeps the http it was written with.
    filterLink(SearchKind::Resources, QStringLiteral("http://other/c.css"), page.ctx, sink);
    filterLink(SearchKind::PageLinks, QStringLiteral("http://h/d.html"), page.ctx, sink);
    EXPECT_EQ(sink.urls(), QStringList({"https://h/docs/a.html", "https://h/docs/b.css",
                                        "https://other/c.css", "http://h/d.html"}));
}

TEST(LinkFilter, PortOfThePageBelongsToItsHost)
{
    Page page;
    page.ctx.referer = QStringLiteral("http://h:8080/docs/index.html");
    RecordingSink sink;
    EXPECT_EQ(filterLink(SearchKind::PageLinks, QStringLiteral("http://h:8080/x.html"), page.ctx, sink),
              LinkVerdict::Queued);
    EXPECT_EQ(filterLink(SearchKind::PageLinks, QStringLiteral("../y.html"), page.ctx, sink),
              LinkVerdict::Queued);
    // The host is the same, but without a port this is http's own port 80 and not 8080, so it
    // counts as another site.
    EXPECT_EQ(filterLink(SearchKind::PageLinks, QStringLiteral("http://h/z.html"), page.ctx, sink),
              LinkVerdict::External);
    EXPECT_EQ(sink.urls(), QStringList({"http://h:8080/x.html", "http://h:8080/y.html"}));
    EXPECT_EQ(sink.queued[0].link, QStringLiteral("/x.html"));
}

TEST(LinkFilter, SkipRules)
{
    // A rule is three cells of text: its kind, the text to compare and a switch. The same rule
    // that skips with "1" in the last cell has no effect with "0".
    struct Case {
        std::array<const char*, 3> rule;
        const char* link;
        bool skipped;
    };
    const Case cases[] = {
        {{"0", "h/private", "1"}, "/private/a.html", true},
        {{"0", "H/PRIVATE", "1"}, "/private/a.html", true},
        // A rule written with a scheme is compared with the URL with its scheme.
        {{"0", "http://h/private", "1"}, "/private/a.html", true},
        {{"0", "HTTP://H/private/", "1"}, "/private/a.html", true},
        {{"0", "https://h/private", "1"}, "/private/a.html", false},
        {{"4", "http://h/docs/a.html", "1"}, "a.html", true},
        {{"2", "://h/private", "1"}, "/private/a.html", false},
        {{"0", "h/private", "0"}, "/private/a.html", false},
        {{"1", ".html", "1"}, "a.html", true},
        {{"1", "", "1"}, "a.html", true},
        {{"2", "priv", "1"}, "/private/a.html", true},
        {{"2", "", "1"}, "a.html", true},
        {{"3", "http://h", "1"}, "a.html", false},
        {{"3", "http://other", "1"}, "a.html", true},
        {{"3", "docs", "1"}, "a.html", false},
        {{"3", "", "1"}, "a.html", false},
        {{"4", "h/docs/a.html", "1"}, "a.html", true},
        {{"4", "h/docs/a.html", "1"}, "b.html", false},
        {{"5", "", "1"}, "a.html", true},
        {{"5", "h/docs/a.html", "1"}, "a.html", false},
        {{"7", "", "1"}, "a.html", false},
    };
    for (const Case& c : cases) {
        Page page;
        // The context points at this member, so replacing the table after the page was made is
        // enough.
        page.rules = ferrovane::testing::skipRules({c.rule});
        RecordingSink sink;
        const LinkVerdict v = filterLink(SearchKind::PageLinks, QString::fromUtf8(c.link), page.ctx, sink);
        EXPECT_EQ(v == LinkVerdict::Skipped, c.skipped) << c.rule[0] << " " << c.rule[1] << " " << c.link;
        // A skipped link is not registered as known.
        EXPECT_EQ(sink.asked.isEmpty(), c.skipped);
    }
    // Every rule takes part; one match is enough.
    Page page;
    page.rules = ferrovane::testing::skipRules({{"4", "nothing", "1"}, {"2", "docs", "1"}});
    RecordingSink sink;
    EXPECT_EQ(filterLink(SearchKind::Resources, QStringLiteral("a.css"), page.ctx, sink),
              LinkVerdict::Skipped);
}

TEST(LinkFilter, KnownExternalDepthAndDeeperOnly)
{
    {
        Page page;
        RecordingSink sink;
        EXPECT_EQ(filterLink(SearchKind::PageLinks, QStringLiteral("a.html"), page.ctx, sink),
                  LinkVerdict::Queued);
        // The same URL in another case and asked for as the other kind is still known, so both
        // kinds share one record that ignores case.
        EXPECT_EQ(filterLink(SearchKind::Resources, QStringLiteral("A.html"), page.ctx, sink),
                  LinkVerdict::Known);
    }
    // For queueing, 1 and 2 mean the same. They part in pageLinksAllowed(), which follows links on
    // a page of another host only at 2.
    for (qint64 allow : {0, 1, 2}) {
        Page page;
        page.ctx.allowExternal = allow;
        RecordingSink sink;
        EXPECT_EQ(filterLink(SearchKind::PageLinks, QStringLiteral("http://other/x.html"), page.ctx, sink),
                  allow == 0 ? LinkVerdict::External : LinkVerdict::Queued);
        // Resources of other sites are refused alike.
        EXPECT_EQ(filterLink(SearchKind::Resources, QStringLiteral("http://other/x.css"), page.ctx, sink),
                  allow == 0 ? LinkVerdict::External : LinkVerdict::Queued);
    }
    {
        Page page;
        // The page is already at the deepest level, so a link from it would be at level 4.
        // Resources are let through regardless, because a page at the last level still needs its
        // style sheet.
        page.ctx.depth = 3;
        page.ctx.depthLevel = 3;
        RecordingSink sink;
        EXPECT_EQ(filterLink(SearchKind::PageLinks, QStringLiteral("a.html"), page.ctx, sink),
                  LinkVerdict::Depth);
        EXPECT_EQ(filterLink(SearchKind::Resources, QStringLiteral("a.css"), page.ctx, sink),
                  LinkVerdict::Queued);
        page.ctx.depth = 2;
        EXPECT_EQ(filterLink(SearchKind::PageLinks, QStringLiteral("b.html"), page.ctx, sink),
                  LinkVerdict::Queued);
        EXPECT_EQ(sink.queued.back().depth, 3);
        // With the unlimited level the depth is still counted, from 4000 to 4001, but no longer
        // compared.
        page.ctx.depth = 4000;
        page.ctx.depthLevel = kUnlimitedDepth;
        EXPECT_EQ(filterLink(SearchKind::PageLinks, QStringLiteral("c.html"), page.ctx, sink),
                  LinkVerdict::Queued);
        EXPECT_EQ(sink.queued.back().depth, 4001);
    }
    {
        Page page;
        page.ctx.onlyDeeper = 1;
        RecordingSink sink;
        // Deeper is below the page's folder, whatever the page's file name.
        EXPECT_EQ(filterLink(SearchKind::PageLinks, QStringLiteral("other.html"), page.ctx, sink),
                  LinkVerdict::Queued);
        EXPECT_EQ(filterLink(SearchKind::PageLinks, QStringLiteral("sub/a.html"), page.ctx, sink),
                  LinkVerdict::Queued);
        EXPECT_EQ(filterLink(SearchKind::PageLinks, QStringLiteral("/up.html"), page.ctx, sink),
                  LinkVerdict::NotDeeper);
        // The folder is compared with its closing "/", so /docsx/ does not pass as part of /docs/.
        EXPECT_EQ(filterLink(SearchKind::PageLinks, QStringLiteral("/docsx/a.html"), page.ctx, sink),
                  LinkVerdict::NotDeeper);
        // This link lies above the page's folder and is queued all the same: its type carries the
        // no-parse mark, so it cannot lead the crawl upwards.
        EXPECT_EQ(filterLink(SearchKind::PageLinks, QStringLiteral("/notes.txt"), page.ctx, sink),
                  LinkVerdict::Queued);
        // The rejected link was registered: offered again where it would pass, it is known.
        Page root("/", "");
        root.ctx.onlyDeeper = 1;
        EXPECT_EQ(filterLink(SearchKind::PageLinks, QStringLiteral("up.html"), root.ctx, sink),
                  LinkVerdict::Known);
        EXPECT_EQ(filterLink(SearchKind::PageLinks, QStringLiteral("fresh.html"), root.ctx, sink),
                  LinkVerdict::Queued);
        page.ctx.allowExternal = 1;
        EXPECT_EQ(filterLink(SearchKind::PageLinks, QStringLiteral("third.html"), page.ctx, sink),
                  LinkVerdict::Queued);
    }
}

TEST(LinkFilter, RelativeLinksResolveAgainstTheBase)
{
    Page page;
    page.ctx.base = pageBase(QStringLiteral("http://b/dir/index.html"), page.ctx.referer);
    page.ctx.allowExternal = 1;
    RecordingSink sink;
    filterLink(SearchKind::PageLinks, QStringLiteral("a.html"), page.ctx, sink);
    filterLink(SearchKind::PageLinks, QStringLiteral("/c.html"), page.ctx, sink);
    filterLink(SearchKind::PageLinks, QStringLiteral("../../d.html"), page.ctx, sink);
    filterLink(SearchKind::PageLinks, QStringLiteral("http://h/e.html"), page.ctx, sink);
    EXPECT_EQ(sink.urls(),
              QStringList({"http://b/dir/a.html", "http://b/c.html", "http://b/d.html", "http://h/e.html"}));
    page.ctx.allowExternal = 0;
    // The base moves the link to host b, but what is external is measured against the page's own
    // host h. With other sites off, even a plain relative link is therefore refused.
    EXPECT_EQ(filterLink(SearchKind::PageLinks, QStringLiteral("f.html"), page.ctx, sink),
              LinkVerdict::External);
}

TEST(LinkFilter, SearchPageWalksInOrderAndStopsOnCancel)
{
    Page page;
    page.ctx.onlyDeeper = 1;
    // Each link meets a different rule: notes.txt is queued, /sub/ and the two pages are asked
    // about and then dropped as not deeper, and logo.gif falls out for its type before anyone asks
    // about it.
    const QString html = QStringLiteral(
        "<a href=notes.txt><a href=/sub/><a href=logo.gif><a href=/x.html><a href=/y.html>");
    cURLExtractor extractor;
    {
        RecordingSink sink;
        EXPECT_TRUE(
            searchPage(extractor, SearchKind::PageLinks, html, "A", "HREF", htmlTemplate(), page.ctx, sink));
        // The directory link after notes.txt carries no no-parse mark of its own: not deeper.
        EXPECT_EQ(sink.urls(), QStringList({"http://h/docs/notes.txt"}));
        EXPECT_EQ(sink.asked, QStringList({"http://h/docs/notes.txt", "http://h/sub/", "http://h/x.html",
                                           "http://h/y.html"}));
        // No cancel question after the page link dropped for its type.
        EXPECT_EQ(sink.cancelQuestions, 4);
    }
    {
        RecordingSink sink;
        // The first question, after notes.txt, is still answered with no, and the second, after
        // /sub/, with yes. The question comes once a link is dealt with, so /sub/ was asked about
        // but nothing behind it.
        sink.cancelAfter = 1;
        EXPECT_FALSE(
            searchPage(extractor, SearchKind::PageLinks, html, "A", "HREF", htmlTemplate(), page.ctx, sink));
        EXPECT_EQ(sink.asked, QStringList({"http://h/docs/notes.txt", "http://h/sub/"}));
    }
    {
        // Resources ask after a drop too.
        RecordingSink sink;
        // Both images are refused for their type, yet each one is followed by the cancel question,
        // unlike a page link dropped for the same reason.
        EXPECT_TRUE(searchPage(extractor, SearchKind::Resources,
                               QStringLiteral("<img src=a.gif><img src=b.gif>"), "IMG", "SRC", htmlTemplate(),
                               page.ctx, sink));
        EXPECT_EQ(sink.cancelQuestions, 2);
    }
}

TEST(LinkFilter, PageLinkGate)
{
    struct Case {
        GateInput in;
        bool allowed;
    };
    // Fills the input for one row: whether links are extracted, the page's host, the setting for
    // other sites, the page's depth and the depth level. The crawl always starts from host h.
    auto gate = [](qint64 extract, const char* host, qint64 allow, qint64 depth, qint64 level) {
        GateInput g;
        g.extractLinks = extract;
        g.host = QString::fromUtf8(host);
        g.startingHost = QStringLiteral("h");
        g.allowExternal = allow;
        g.depth = depth;
        g.depthLevel = level;
        return g;
    };
    // At level 3 a page at depth 2 still has its links followed and one at depth 3 does not, and
    // level 0 stops at the first page. Level 500 sets no bound, so even depth 9000 passes. A page
    // on another host passes at 2 but not at 1, where such pages may be queued but their own links
    // are left alone.
    const Case cases[] = {
        {gate(1, "h", 0, 0, 500), true},      {gate(0, "h", 0, 0, 500), false},
        {gate(1, "H", 0, 0, 500), true},      {gate(1, "other", 0, 0, 500), false},
        {gate(1, "other", 1, 0, 500), false}, {gate(1, "other", 2, 0, 500), true},
        {gate(1, "h", 0, 0, 0), false},       {gate(1, "h", 0, 2, 3), true},
        {gate(1, "h", 0, 3, 3), false},       {gate(1, "h", 0, 9000, 500), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pageLinksAllowed(c.in), c.allowed)
            << c.in.host.toStdString() << " " << c.in.depth << "/" << c.in.depthLevel;
}
