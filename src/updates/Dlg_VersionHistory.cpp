/*
 * Builds the address of the version-news page from a product code and two versions for the web
 * window base class. The fields are read at each call, so a change to them counts from the next
 * one.
 */
#include "updates/Dlg_VersionHistory.h"

#include "updates/ServiceTrust.h"
#include "updates/UpdateRules.h"

using namespace ferrovane::updates;

Dlg_VersionHistory::Dlg_VersionHistory(const QString& title, const QString& sku, const QString& fromVersion,
                                       const QString& toVersion)
    : cWebInfoWindow(title)
    , mSKU(sku)
    , mFromVersion(fromVersion)
    , mToVersion(toVersion)
{
    setObjectName(QStringLiteral("Dlg_VersionHistory"));
}

QUrl Dlg_VersionHistory::pageAddress() const
{
    QString address = normaliseTemplate(
        serviceAddress(QStringLiteral("/store/getnews.php?sku=%1&fromversion=%2&toversion=%3&output=html")));
    // Values go in after the template is normalised, so that step never touches them.
    address = fillQueryValue(address, u"%1", mSKU);
    address = fillQueryValue(address, u"%2", mFromVersion);
    address = fillQueryValue(address, u"%3", mToVersion);
    return QUrl(address, QUrl::StrictMode);
}
