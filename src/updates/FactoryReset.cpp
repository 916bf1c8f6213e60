#include "updates/FactoryReset.h"

#include "app/Main.h"
#include "platform/CredentialCalls.h"
#include "settings/SettingsFile.h"

namespace ferrovane::updates {

void resetSettingsToFirstRun(Main& app)
{
    // What loading does on a first run: defaults, then the first-run file read back.
    settings::setLoadDefaults(app);
    app.Map_Init();
    const QByteArray firstRunFile = settings::composeSettings(app, settings::Layout::FirstRun);
    app.etx_map.redim(0, 0);
    settings::LoadState state;
    settings::applySettingsFile(app, firstRunFile, state);
    app.Url_History.redim(0);
    app.Prefs_URL_List.redim(0, 5);
    app.Prefs_ProxyPassword.clear();
    platform::CredentialCalls::remove();
}

} // namespace ferrovane::updates
