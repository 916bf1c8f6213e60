// Whole crawls of small sites whose pages hold addresses as people publish them: the valid list
// holds exactly the expected addresses, the bad list exactly the malformed ones, and what is no
// address (a picture name, a URL, code) is filed nowhere.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "CrawlWindowFixture.h"
#include "NginxServer.h"
#include "PublishedAddresses.h"

using namespace ferrovane;
using namespace ferrovane::testing;

// Serves the snippet table as three contact pages behind a home page, crawls from the home page
// and holds the result lists against the verdicts in the table. The lists are compared as sets, so
// the order in which the pages are processed does not matter.
TEST_F(CrawlWindowTest, ACrawlFilesAddressesAsPeoplePublishThem)
{
    using Verdict = PublishedAddress::Verdict;
    const QList<PublishedAddress>& snippets = publishedAddresses();
    // Three pages, each holding every third snippet on a line of its own, linked from the home page.
    const int pages = 3;
    QByteArray home = "<html><head><title>Home</title></head><body>\n";
    for (int p = 0; p < pages; ++p) {
        // The route needs the leading slash and the link drops it: /contact0.html is served,
        // contact0.html is linked and resolves against the home page at the root.
        const QByteArray name = "/contact" + QByteArray::number(p) + ".html";
        home += "<a href=\"" + name.mid(1) + "\">contact</a>\n";
        QByteArray body = "<html><head><title>Contact</title></head><body>\n";
        // The stride deals the snippets out in turn: with seven of them, page 0 takes 0, 3 and 6,
        // page 1 takes 1 and 4, and page 2 takes 2 and 5. No snippet is served twice, which the
        // check for an empty duplicate list relies on.
        for (qsizetype i = p; i < snippets.size(); i += pages)
            body += snippets[i].snippet.toUtf8() + '\n';
        server.route(name, route::page(body + "</body></html>\n", "text/html; charset=utf-8"));
    }
    // The home page can only be routed here, after the loop has gathered its links.
    server.route("/", route::page(home + "</body></html>\n", "text/html; charset=utf-8"));

    Dlg_Dumper* w = open();
    typeAndReturn(w, server.url());
    ASSERT_TRUE(waitIdle(w));

    // A snippet with the verdict None goes into neither set, so an address filed from it shows up
    // as a surplus entry in one of the comparisons below.
    QSet<QString> valid, bad;
    for (const PublishedAddress& s : snippets)
        if (s.verdict == Verdict::Valid)
            valid.insert(s.address);
        else if (s.verdict == Verdict::Bad)
            bad.insert(s.address);
    const QStringList validFiled = listTexts(w->LB_AddrList());
    EXPECT_EQ(QSet<QString>(validFiled.begin(), validFiled.end()), valid);
    EXPECT_EQ(validFiled.size(), valid.size()) << "each address filed valid once";
    const QStringList badFiled = listTexts(w->LB_AddrList_Bad());
    EXPECT_EQ(QSet<QString>(badFiled.begin(), badFiled.end()), bad);
    // An address found in two snippets would be filed here the second time, so an entry added to
    // the table needs an address that no other entry yields.
    EXPECT_EQ(w->LB_AddrList_Dup()->model()->rowCount(), 0);

    // No list holds a picture or document name, whole or in part.
    const QStringList filed = validFiled + badFiled;
    for (const PublishedAddress& s : snippets) {
        if (s.verdict != Verdict::None)
            continue;
        const QString tail = s.address.mid(s.address.indexOf(u'@'));
        for (const QString& a : filed)
            EXPECT_FALSE(a.endsWith(tail, Qt::CaseInsensitive))
                << a.toStdString() << " from " << s.snippet.toStdString();
    }
    for (const QString& a : validFiled) {
        const QString last = a.section(u'.', -1).toLower();
        for (const char* extension :
             {"png", "jpg", "jpeg", "gif", "webp", "svg", "bmp", "ico", "pdf", "css", "js"})
            EXPECT_NE(last, QLatin1String(extension)) << a.toStdString();
    }
}

namespace {

// A documentation tree as generators write it: style sheets with at-rules, code samples with
// decorators and shell text, mailto links disguised in references and percent escapes, and
// links to an issue tracker and to archived messages with an "@" in their path or query.
const std::pair<const char*, const char*> kDocumentationTree[] = {
    {"index.html", R"(<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>Widgets 3.2 documentation</title>
<link rel="stylesheet" href="_static/basic.css" type="text/css">
<style>
@import url("_static/pygments.css");
@media screen and (max-width: 875px) { div.sphinxsidebar { display: none } }
div.body{min-width:360px}@media print{div.related{display:none}}
</style></head><body>
<div class="related"><a href="library/decorators.html">Decorators</a> |
<a href="shell/arguments.html">Shell</a> | <a href="about/credits.html">Credits</a> |
<a href="about/bugs.html">Reporting bugs</a></div>
<p>Report problems in these pages to <a class="reference external" href="mailto:docs&#37;&#52;&#48;widgets&#46;example&#46;org">docs<span>&#64;</span>widgets<span>&#46;</span>example<span>&#46;</span>org</a>.</p>
</body></html>
)"},
    {"_static/basic.css", R"(@import url("pygments.css");
@media screen and (max-width: 875px) { div.sphinxsidebar { display: none } }
)"},
    {"library/decorators.html", R"(<html><head><title>Decorators</title></head><body>
<div class="highlight-python3 notranslate"><div class="highlight"><pre><span></span><span class="nd">@dataclass</span><span class="p">(</span><span class="n">frozen</span><span class="o">=</span><span class="kc">True</span><span class="p">)</span>
<span class="k">class</span> <span class="nc">Point</span><span class="p">:</span>
    <span class="nd">@classmethod</span>
    <span class="k">def</span> <span class="nf">origin</span><span class="p">(</span><span class="bp">cls</span><span class="p">):</span>
        <span class="k">return</span> <span class="n">a</span> <span class="o">@</span> <span class="n">b</span>
</pre></div></div>
<p>The <code class="docutils literal notranslate"><span class="pre">@property</span></code> decorator was written by
<a href="mailto:guido&#64;widgets.example.org">Guido</a>.</p>
<div class="sourcecode">@functools.cache
def fib(n): ...</div>
</body></html>
)"},
    {"shell/arguments.html", R"(<html><head><title>Shell arguments</title></head><body>
<pre class="literal-block">#!/bin/sh
exec "$@"
for f in "${files[@]}"; do echo "$f"; done
echo $@ ${#array[@]}
git reset --hard HEAD@{1}
ssh user@buildhost uptime
</pre>
<p>Questions go to <a href="mailto:users%40widgets.example.org?subject=Shell">users%40widgets.example.org</a>.</p>
</body></html>
)"},
    {"about/credits.html", R"(<html><head><title>Credits</title></head><body>
<ul>
<li>Jane Doe &lt;<a href="mailto:jane&#46;doe&#37;40example&#46;com">jane<span>&#64;</span>example<span>&#46;</span>com</a>&gt;</li>
<li>Ana Broken &lt;ana..broken@example.org&gt;</li>
<li>Ren&eacute; M&uuml;ller, <a href="mailto:ren&eacute;&#37;&#x34;&#x30;m&uuml;ller&#46;example">ren&eacute; at m&uuml;ller.example</a></li>
</ul>
</body></html>
)"},
    {"about/bugs.html", R"(<html><head><title>Reporting bugs</title></head><body>
<p>Search the <a href="https://bugs.widgets.example.org/issue?&#64;action=search&amp;status=1">open issues</a>, or
export them <a href="https://bugs.widgets.example.org/issue?&#64;action=export_csv&amp;columns=title">as CSV</a>.</p>
<p>See the thread <a href="https://www.example.org/message-id/CAJVSVGVX8gXnPm+Xa=DxR7kFYprcQ1tNcCT5D0O3ShfnM6jehA@mail.gmail.com">on the list</a>
and <a href="http://groups.example.com/groups?selm=34A04430.CF9@ohioee.com">the old post</a>.</p>
<p>Security problems: <a href="mailto:security@widgets.example.org">security@widgets.example.org</a></p>
</body></html>
)"},
};

} // namespace

// Writes the tree to a temporary directory, lets nginx serve it and crawls from index.html. The
// sources mix real addresses with code, at-rules and links that merely contain an "@", and the
// expected lists name what may be filed from them, so a change to a page above usually needs a
// change to the sets below.
TEST_F(CrawlWindowTest, ADocumentationTreeFilesItsRealAddressesAndOnlyMalformedOnesAsBad)
{
    if (NginxServer::program().isEmpty())
        GTEST_SKIP() << "nginx is not installed; `make test` installs it";
    QTemporaryDir dir;
    for (const auto& [path, text] : kDocumentationTree) {
        const QString file = dir.filePath(QString::fromLatin1(path));
        // Opening a file for writing does not create its directory, so library/ must exist before
        // library/decorators.html is opened. For index.html the directory is already there, which
        // mkpath also reports as success.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        // The file is flushed and closed when out leaves scope at the end of the pass, so the tree
        // is complete on disk before nginx starts.
        ASSERT_EQ(out.write(text), qint64(qstrlen(text)));
    }
    NginxServer nginx;
    ASSERT_TRUE(nginx.start(dir.path())) << nginx.error().toStdString();
    Dlg_Dumper* w = open();
    typeAndReturn(w, QStringLiteral("http://%1/index.html").arg(nginx.host()));
    ASSERT_TRUE(waitIdle(w, 60000));
    // Stopped before its request log is read, so the log no longer grows during the checks.
    nginx.stop();
    for (const auto& [path, text] : kDocumentationTree) {
        // Only the pages must have been fetched; a request for the style sheet is neither demanded
        // nor forbidden. The status is part of the text looked for, so a page answered with an
        // error fails here.
        if (QByteArrayView(path).endsWith(".html")) {
            EXPECT_TRUE(nginx.requests().contains(QStringLiteral("GET /%1 200").arg(QLatin1String(path))))
                << path;
        }
    }

    const QStringList valid = listTexts(w->LB_AddrList());
    EXPECT_EQ(
        QSet<QString>(valid.begin(), valid.end()),
        (QSet<QString>{"docs@widgets.example.org", "guido@widgets.example.org", "users@widgets.example.org",
                       "jane.doe@example.com", QString::fromUtf8("ren\u00E9@m\u00FCller.example"),
                       "security@widgets.example.org"}));
    EXPECT_EQ(valid.size(), 6) << valid.join(u' ').toStdString();
    const QStringList bad = listTexts(w->LB_AddrList_Bad());
    // One host has no dot and one local part has two dots in a row. The shell and decorator
    // samples, the tracker queries and the archived message links must not appear here either.
    EXPECT_EQ(QSet<QString>(bad.begin(), bad.end()),
              (QSet<QString>{"user@buildhost", "ana..broken@example.org"}))
        << bad.join(u' ').toStdString();
    EXPECT_EQ(bad.size(), 2);
    // The security address stands twice on its line: once in the link, once as its text.
    EXPECT_EQ(listTexts(w->LB_AddrList_Dup()), QStringList{"security@widgets.example.org"});
}
