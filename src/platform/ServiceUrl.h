// The address of the maker's web services: one base URL, set at build time (the CMake option
// FERROVANE_SERVICE_URL) and replaceable at run time, so that tests talk to a local stand-in.
#pragma once

#include <QString>
#include <QUrl>

namespace ferrovane::platform {

// The base URL in use, without a trailing "/".
QString serviceBaseUrl();
// False when the base URL in use is empty or the build's placeholder: the build has no services.
bool serviceAddressKnown();
// The base URL followed by pathAndQuery ("/store/x.php?sku=12").
QUrl serviceUrl(const QString& pathAndQuery);

// Replaces the base URL for the lifetime of this object and restores the previous one.
class ScopedServiceUrl {
public:
    explicit ScopedServiceUrl(const QString& baseUrl);
    ~ScopedServiceUrl();
    ScopedServiceUrl(const ScopedServiceUrl&) = delete;
    ScopedServiceUrl& operator=(const ScopedServiceUrl&) = delete;

private:
    QString m_previous;
    bool m_hadPrevious;
};

} // namespace ferrovane::platform
