/*
 * Joins service paths to the platform's base URL and supplies the default trust object.
 */
#include "updates/ServiceTrust.h"

#include "platform/ServiceUrl.h"

namespace ferrovane::updates {

QString serviceAddress(const QString& path)
{
    return platform::serviceBaseUrl() + path;
}

} // namespace ferrovane::updates

namespace ferrovane::platform {

template <>
updates::ServiceTrust& Seam<updates::ServiceTrust>::defaultInstance()
{
    // The empty list means clients get no authorities beyond the system's.
    static updates::FixedServiceTrust none({});
    return none;
}

} // namespace ferrovane::platform
