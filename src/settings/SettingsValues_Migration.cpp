// The migration of the files an older version left.
#include "settings/SettingsValues.h"

#include "settings/OldFilesMigration.h"

void ferrovane::SettingsValues::Prefs_CopyOldFiles()
{
    ferrovane::settings::OldFilesMigration(*this, ferrovane::settings::kSystemTextEncoding).run();
}
