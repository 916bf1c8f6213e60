// The licence-agreement window: the maker's licence page for a product, a twin of the what's-new
// window.
#pragma once

#include "updates/cWebInfoWindow.h"

class Dlg_LicenseAgreement : public ferrovane::updates::cWebInfoWindow {
    Q_OBJECT
public:
    // Built and titled; the caller shows it, and the page is loaded on each activation.
    Dlg_LicenseAgreement(const QString& title, const QString& sku);

    QString mSKU;

    QUrl pageAddress() const override;
};
