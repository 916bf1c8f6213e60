// The what's-new window: the maker's version-news page for a product between two versions.
#pragma once

#include "updates/cWebInfoWindow.h"

class Dlg_VersionHistory : public ferrovane::updates::cWebInfoWindow {
    Q_OBJECT
public:
    // Built, titled and given its range; the caller shows it, modally or not, and the page is
    // loaded when the window first becomes active.
    Dlg_VersionHistory(const QString& title, const QString& sku, const QString& fromVersion,
                       const QString& toVersion);

    QString mSKU;
    QString mFromVersion;
    QString mToVersion;

    QUrl pageAddress() const override;
};
