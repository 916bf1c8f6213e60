// The maker's web services as the update windows reach them: their addresses on the base URL
// of platform/ServiceUrl, and the certificate authorities trusted for them besides the
// system's (none in the program; the local stand-in's in tests).
#pragma once

#include <QList>
#include <QSslCertificate>
#include <QString>

#include "platform/Seam.h"

namespace ferrovane::updates {

class ServiceTrust {
public:
    virtual ~ServiceTrust() = default;
    virtual QList<QSslCertificate> extraAuthorities() const = 0;
};

inline ServiceTrust& serviceTrust()
{
    return platform::Seam<ServiceTrust>::get();
}

// The address of path (beginning with "/") on the maker's services.
QString serviceAddress(const QString& path);

class FixedServiceTrust : public ServiceTrust {
public:
    explicit FixedServiceTrust(QList<QSslCertificate> authorities)
        : m_authorities(std::move(authorities))
    {
    }
    QList<QSslCertificate> extraAuthorities() const override { return m_authorities; }

private:
    QList<QSslCertificate> m_authorities;
};

} // namespace ferrovane::updates

namespace ferrovane::platform {
// The system's authorities alone.
template <>
updates::ServiceTrust& Seam<updates::ServiceTrust>::defaultInstance();
} // namespace ferrovane::platform
