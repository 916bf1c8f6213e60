// One row of a result list: the address as the crawl reported it, the page it was found on and
// that page's title (kept and exported, never shown).
#pragma once

#include <QString>

namespace ferrovane {

struct AddressRow {
    QString address;
    QString pageUrl;
    QString pageTitle;

    bool operator==(const AddressRow&) const = default;
};

} // namespace ferrovane
