/*
 * Writes a small linked site to disk and records, while writing, what a crawl of it must find:
 * pages, further requests, and valid, invalid and repeated addresses. Markup and expectations are
 * built side by side, so a change to one needs the matching change to the other. siteRedirects()
 * feeds both the server rules and the expected requests, which keeps the two in step. The pages
 * contain the host in absolute links, so it must be known first; NginxServer::host() has its port
 * only after start().
 */
#include "SiteGenerator.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ferrovane::testing {

namespace {

void write(const QString& path, const QString& text)
{
    // QFile creates no folders, so /f1/p1.html needs f1 to be made first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(text.toUtf8());
}

QString page(const QString& title, const QString& body)
{
    return QStringLiteral("<!DOCTYPE html>\n<html><head><title>%1</title></head>\n<body>\n%2</body></html>\n")
        .arg(title, body);
}

} // namespace

std::vector<SiteRedirect> siteRedirects(int folders)
{
    // Each folder's old address moves to its second page, which its first page links as well;
    // odd folders answer with an absolute Location, even ones with a relative one.
    std::vector<SiteRedirect> redirects;
    // Folder 1 gets "/f1/p2.html" and folder 2 gets "p2.html", which a client resolves against
    // /f2/old.html to /f2/p2.html. Both forms need at least two pages in each folder for the
    // target to exist.
    for (int f = 1; f <= folders; ++f)
        redirects.push_back({QStringLiteral("/f%1/old.html").arg(f),
                             f % 2 ? QStringLiteral("/f%1/p2.html").arg(f) : QStringLiteral("p2.html")});
    return redirects;
}

QString nginxRedirectRules(const std::vector<SiteRedirect>& redirects)
{
    QString rules;
    for (const SiteRedirect& r : redirects) {
        // nginx makes a Location beginning with "/" absolute; any other it sends as written.
        rules += QStringLiteral("location = %1 { return 301 %2; }\n").arg(r.from, r.location);
    }
    return rules;
}

GeneratedSite generateSite(const QString& root, int folders, int pagesPerFolder, const QString& host,
                           const SiteExtras& extras)
{
    GeneratedSite site;
    site.root = root;
    // Deletes everything under root, so that no page of an earlier, larger site is left to be
    // served; root must be a folder whose contents may be lost.
    QDir(root).removeRecursively();
    QDir().mkpath(root);

    QString index;
    for (int f = 1; f <= folders; ++f)
        index += QStringLiteral("<a href=\"f%1/p1.html\">Folder %1</a><br>\n").arg(f);
    if (extras.trickyLinks) {
        for (int f = 1; f <= folders; ++f)
            index += QStringLiteral("<a href=\"/f%1/old.html\">Folder %1, old address</a>\n").arg(f);
        // The old addresses answer with a redirect and are no files, so they are expected as
        // requests but not as pages.
        for (const SiteRedirect& r : siteRedirects(folders))
            site.otherRequests << r.from;
        // Back to the start page, as pages write it.
        index += QStringLiteral("<a href=\"index.html\">here</a> <a href=\"\" class=\"empty\">empty</a>\n");
    }
    index += QStringLiteral("<p>Write to <a href=\"mailto:info@example.com\">info@example.com</a>.</p>\n");
    site.validAddresses.insert(QStringLiteral("info@example.com"));
    write(root + QStringLiteral("/index.html"), page(QStringLiteral("Home"), index));
    site.pages << QStringLiteral("/index.html");

    for (int f = 1; f <= folders; ++f) {
        for (int p = 1; p <= pagesPerFolder; ++p) {
            QString body;
            // Relative, dot-relative, root-relative, absolute, parent-relative and fragment links.
            if (p < pagesPerFolder)
                body += QStringLiteral("<a href=\"p%1.html\">next</a>\n").arg(p + 1);
            // With three pages, only page 1 gets this link, to p3.html; the bound keeps links from
            // leading to pages that are not written.
            if (p + 2 <= pagesPerFolder)
                body += QStringLiteral("<a href='./p%1.html'>skip</a>\n").arg(p + 2);
            body += QStringLiteral("<a href=\"/f%1/p1.html\">first</a>\n").arg(f);
            body += QStringLiteral("<a href=\"http://%1/index.html\">home</a>\n").arg(host);
            if (f < folders)
                body += QStringLiteral("<a href=\"../f%1/p%2.html\">over</a>\n").arg(f + 1).arg(p);
            body += QStringLiteral("<a href=\"p%1.html#top\">top</a>\n").arg(p);
            body += QStringLiteral("<img src=\"/logo.png\" alt=\"\">\n");
            if (extras.trickyLinks) {
                // The scheme-relative form takes the scheme of the page. Names under .invalid are
                // reserved and never resolve, so these links lead to no real server.
                body += QStringLiteral("<a href=\"//external-%1.invalid/et/%2.html\">elsewhere</a>\n")
                            .arg(f)
                            .arg(p);
                body += QStringLiteral(
                    "<a href=\"/index.html\">start</a> <a href=\"../index.html\">start</a>\n");
                body += QStringLiteral(
                    "<a href=\"javascript:void(0)\">script</a> <a href=\"tel:+15551234\">call</a>\n");
                if (p == 1) {
                    body += QStringLiteral("<a href=\"list.php?page=2&amp;sort=asc\">list</a>\n");
                    body += QStringLiteral("<a href=\"list.php?page=3&#38;sort=desc\">list</a>\n");
                    // Recorded with a plain "&", since both &amp; and &#38; in the links stand for
                    // it. The two requests differ only in their query, so one list.php on disk
                    // answers both.
                    site.otherRequests << QStringLiteral("/f%1/list.php?page=2&sort=asc").arg(f)
                                       << QStringLiteral("/f%1/list.php?page=3&sort=desc").arg(f);
                    write(root + QStringLiteral("/f%1/list.php").arg(f), QStringLiteral("list"));
                }
            }

            const QString own = QStringLiteral("person%1.%2@example.com").arg(f).arg(p);
            body += QStringLiteral(
                        "<p>Contact <a href=\"mailto:%1\">%1</a>, or the office at info@example.com.</p>\n")
                        .arg(own);
            site.validAddresses.insert(own);
            // One for each folder page: 2 folders of 3 pages make 6. The mention on the start page
            // is not counted.
            site.repeatedAddresses += 1; // info@example.com again
            // The doubled "@" makes the address invalid. Page 3 of folder 1 gets
            // broken1.3@@example; with fewer than three pages in a folder there is none.
            if (p % 3 == 0) {
                const QString bad = QStringLiteral("broken%1.%2@@example").arg(f).arg(p);
                body += QStringLiteral("<p>Not an address: %1</p>\n").arg(bad);
                site.invalidAddresses.insert(bad);
            }
            write(root + QStringLiteral("/f%1/p%2.html").arg(f).arg(p),
                  page(QStringLiteral("Folder %1 page %2").arg(f).arg(p), body));
            site.pages << QStringLiteral("/f%1/p%2.html").arg(f).arg(p);
        }
    }
    for (int p = 1; p <= extras.rangePages; ++p) {
        QString body;
        // Each page links to all pages of the range, itself included, so one of them leads to the
        // rest.
        for (int other = 1; other <= extras.rangePages; ++other)
            body += QStringLiteral("<a href=\"page%1.html\">%1</a> ").arg(other);
        body += QStringLiteral("<a href=\"/range/page%1.html\">this</a>\n").arg(p);
        body += QStringLiteral("<p>range%1@example.com</p>\n").arg(p);
        site.validAddresses.insert(QStringLiteral("range%1@example.com").arg(p));
        write(root + QStringLiteral("/range/page%1.html").arg(p),
              page(QStringLiteral("Range %1").arg(p), body));
        // Listed apart from site.pages because neither the start page nor a folder page links
        // here; a crawl has to be given one of these addresses.
        site.rangePages << QStringLiteral("/range/page%1.html").arg(p);
    }
    write(root + QStringLiteral("/logo.png"), QStringLiteral("PNG"));
    return site;
}

} // namespace ferrovane::testing
