// A generated web site on disk for whole-crawl tests and the benchmark: pages in several
// folders, links of every form, addresses that are valid, repeated and invalid.
#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <vector>

namespace ferrovane::testing {

// A redirect the server is to answer: the path asked for and the Location it sends.
struct SiteRedirect {
    QString from;
    QString location;
};

// What a site holds besides its plain pages.
struct SiteExtras {
    // Links as real sites write them: scheme-relative links to other hosts, entity-escaped
    // query links, back-links to the start page, and links to redirects whose targets are
    // linked too.
    bool trickyLinks = false;
    // Pages /range/page1.html .. pageN.html that link to each other and to nothing else, for a
    // start address such as "/range/page[1-N].html"; 0 for none.
    int rangePages = 0;
};

struct GeneratedSite {
    QString root;
    // Every page path the crawl can reach from "/index.html", each once ("/f2/p3.html").
    QStringList pages;
    // The distinct valid addresses, in lower case.
    QSet<QString> validAddresses;
    // How often an address appears again after its first sighting (duplicates).
    int repeatedAddresses = 0;
    // Distinct invalid addresses.
    QSet<QString> invalidAddresses;
    // With tricky links: every other request a crawl from "/index.html" makes, each once (the
    // redirects, the entity-escaped query links), as nginx logs them ("/f1/list.php?a=1&b=2").
    QStringList otherRequests;
    // The range pages' paths.
    QStringList rangePages;
};

// The redirects of a site with tricky links, for the server's configuration (known before the
// site is written, since the server's port goes into the pages).
std::vector<SiteRedirect> siteRedirects(int folders);

// nginx location blocks that answer the redirects.
QString nginxRedirectRules(const std::vector<SiteRedirect>& redirects);

// Writes the site under root: folders f1..fN with pagesPerFolder pages each, and /index.html.
// host is the "host:port" absolute links name.
GeneratedSite generateSite(const QString& root, int folders, int pagesPerFolder, const QString& host,
                           const SiteExtras& extras = {});

} // namespace ferrovane::testing
