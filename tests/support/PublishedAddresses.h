// Addresses as people publish them on real sites, one snippet a line, each with what a crawl
// must make of it: shared by the extraction tests and the whole-crawl test.
#pragma once

#include <QList>
#include <QString>

namespace ferrovane::testing {

struct PublishedAddress {
    enum class Verdict { Valid, Bad, None };
    QString snippet;
    Verdict verdict;
    // The address filed (valid or bad); for None, the text around the "@" that must be filed
    // nowhere: a picture or document name, a URL of another scheme, code or a lone "@".
    QString address;
};

const QList<PublishedAddress>& publishedAddresses();

} // namespace ferrovane::testing
