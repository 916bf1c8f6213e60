/*
 * Gives the web window base class the address of the licence page for one product code.
 */
#include "updates/Dlg_LicenseAgreement.h"

#include "updates/ServiceTrust.h"
#include "updates/UpdateRules.h"

using namespace ferrovane::updates;

Dlg_LicenseAgreement::Dlg_LicenseAgreement(const QString& title, const QString& sku)
    : cWebInfoWindow(title)
    , mSKU(sku)
{
    setObjectName(QStringLiteral("Dlg_LicenseAgreement"));
}

QUrl Dlg_LicenseAgreement::pageAddress() const
{
    const QString address = normaliseTemplate(serviceAddress(
        QStringLiteral("/site/support/us/common/license_agreement.php?sku=[SKU]&output=html")));
    // StrictMode makes a malformed address an invalid QUrl instead of quietly correcting it.
    return QUrl(fillQueryValue(address, u"[SKU]", mSKU), QUrl::StrictMode);
}
