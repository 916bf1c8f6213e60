/*
 * Hands a web address to the desktop's browser and, when that fails, shows a stop alert with a
 * beep that names the address. Any other address returns false before anything is started or
 * shown, so false alone does not mean the user was told.
 */
#include "text/DesktopOpening.h"

#include "base/TextUtils.h"
#include "platform/Browser.h"
#include "text/Catalogue.h"
#include "text/moToolbox.h"

namespace ferrovane::text {

void showNotOpened(const QString& message, const QString& comment, const QString& what)
{
    moToolbox::Interface_ShowAlert(2, GenericStrings::kError(), message, replaceFirst(comment, u"%1", what),
                                   kStandardButtons::kOkBtn(), QString(), QString(), false, false, nullptr,
                                   true);
}

bool openWebAddress(const QUrl& url)
{
    if (!platform::isWebAddress(url))
        return false;
    if (platform::openInBrowser(url))
        return true;
    showNotOpened(GenericErrors::kError_NoBrowser(), GenericErrors::kError_NoBrowserComment(),
                  url.toString());
    return false;
}

} // namespace ferrovane::text
