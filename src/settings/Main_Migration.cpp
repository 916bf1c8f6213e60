// Main's migration of the files an older version left.
#include "app/Main.h"

#include "settings/OldFilesMigration.h"

void Main::Prefs_CopyOldFiles()
{
    ferrovane::settings::OldFilesMigration(*this, ferrovane::settings::kSystemTextEncoding).run();
}
