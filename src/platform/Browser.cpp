/*
 * Lets only http and https addresses through to the browser behind the seam, by default the
 * desktop's own URL handler.
 */
#include "platform/Browser.h"

#include <QDesktopServices>

namespace ferrovane::platform {

namespace {
class DesktopBrowser : public Browser {
public:
    bool open(const QUrl& url) override { return QDesktopServices::openUrl(url); }
};
}

bool isWebAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

bool openInBrowser(const QUrl& url)
{
    // The check comes first: for a file: address the browser is not called at all.
    return isWebAddress(url) && Seam<Browser>::get().open(url);
}

template <>
Browser& Seam<Browser>::defaultInstance()
{
    static DesktopBrowser browser;
    return browser;
}

} // namespace ferrovane::platform
