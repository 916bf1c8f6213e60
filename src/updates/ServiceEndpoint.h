// Where the maker's web services are: one base URL, the build's FERROVANE_SERVICE_URL, and the
// certificate authorities trusted for them besides the system's. Tests point both at a local
// stand-in.
#pragma once

#include <QList>
#include <QSslCertificate>
#include <QString>

#include "platform/Seam.h"

namespace ferrovane::updates {

class ServiceEndpoint {
public:
    virtual ~ServiceEndpoint() = default;
    // Scheme, host and port, without a trailing "/".
    virtual QString baseUrl() const = 0;
    virtual QList<QSslCertificate> extraAuthorities() const { return {}; }
};

inline ServiceEndpoint& serviceEndpoint() { return platform::Seam<ServiceEndpoint>::get(); }

// The address of path (beginning with "/") on the maker's services.
QString serviceAddress(const QString& path);

class FixedServiceEndpoint : public ServiceEndpoint {
public:
    explicit FixedServiceEndpoint(QString baseUrl, QList<QSslCertificate> authorities = {})
        : m_baseUrl(std::move(baseUrl)), m_authorities(std::move(authorities))
    {
    }
    QString baseUrl() const override { return m_baseUrl; }
    QList<QSslCertificate> extraAuthorities() const override { return m_authorities; }

private:
    QString m_baseUrl;
    QList<QSslCertificate> m_authorities;
};

} // namespace ferrovane::updates

namespace ferrovane::platform {
// The build's FERROVANE_SERVICE_URL, with the system's authorities alone.
template <>
updates::ServiceEndpoint& Seam<updates::ServiceEndpoint>::defaultInstance();
} // namespace ferrovane::platform
