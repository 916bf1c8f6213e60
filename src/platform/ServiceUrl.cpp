/*
 * Builds service addresses from the compiled-in base URL or, while one is set, a process-wide
 * override. The base is read afresh on each call, so a change shows in the next address.
 */
#include "platform/ServiceUrl.h"

#include <optional>

namespace ferrovane::platform {

namespace {

std::optional<QString>& overrideUrl()
{
    static std::optional<QString> url;
    return url;
}

QString withoutTrailingSlash(QString url)
{
    while (url.endsWith(u'/'))
        url.chop(1);
    return url;
}

} // namespace

QString serviceBaseUrl()
{
    return withoutTrailingSlash(overrideUrl() ? *overrideUrl() : QStringLiteral(FERROVANE_SERVICE_URL));
}

bool serviceAddressKnown()
{
    const QString base = serviceBaseUrl();
    return !base.isEmpty() && base != withoutTrailingSlash(QStringLiteral(FERROVANE_SERVICE_PLACEHOLDER));
}

QUrl serviceUrl(const QString& pathAndQuery)
{
    // Plain joining: pathAndQuery must bring its own leading slash, because the base has lost its
    // own.
    return QUrl(serviceBaseUrl() + pathAndQuery);
}

// The flag tells an earlier override with empty text from no override at all.
ScopedServiceUrl::ScopedServiceUrl(const QString& baseUrl)
    : m_previous(overrideUrl().value_or(QString()))
    , m_hadPrevious(overrideUrl().has_value())
{
    overrideUrl() = baseUrl;
}

ScopedServiceUrl::~ScopedServiceUrl()
{
    if (m_hadPrevious)
        overrideUrl() = m_previous;
    else
        overrideUrl().reset();
}

} // namespace ferrovane::platform
