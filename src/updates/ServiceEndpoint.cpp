/*
 * Builds service addresses from the endpoint's base URL and supplies the default endpoint, made
 * once from the build's FERROVANE_SERVICE_URL.
 */
#include "updates/ServiceEndpoint.h"

namespace ferrovane::updates {

QString serviceAddress(const QString& path)
{
    QString base = serviceEndpoint().baseUrl();
    // Trailing slashes go because path brings its own; otherwise the address would contain a
    // double slash.
    while (base.endsWith(u'/'))
        base.chop(1);
    return base + path;
}

} // namespace ferrovane::updates

namespace ferrovane::platform {

template <>
updates::ServiceEndpoint& Seam<updates::ServiceEndpoint>::defaultInstance()
{
    static updates::FixedServiceEndpoint endpoint(QStringLiteral(FERROVANE_SERVICE_URL));
    return endpoint;
}

} // namespace ferrovane::platform
