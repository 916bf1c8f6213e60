// A generated web site on disk for whole-crawl tests and the benchmark: pages in several
// folders, links of every form, addresses that are valid, repeated and invalid.
#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

namespace ferrovane::testing {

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
};

// Writes the site under root: folders f1..fN with pagesPerFolder pages each, and /index.html.
// host is the "host:port" absolute links name.
GeneratedSite generateSite(const QString& root, int folders, int pagesPerFolder, const QString& host);

} // namespace ferrovane::testing
