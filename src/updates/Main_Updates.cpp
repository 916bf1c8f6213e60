// The update triggers of the application object: the launch-time check, the Check for Updates
// menu command and the What's-new window.
#include "app/Main.h"

#include "base/TextUtils.h"
#include "platform/Clock.h"
#include "text/Catalogue.h"
#include "text/moToolbox.h"
#include "updates/Dlg_VersionHistory.h"
#include "updates/cVersionChecker.h"

namespace {
const QString kProductId = QStringLiteral("12");
const QString kProduct = QStringLiteral("Ferrovane");

// manual is true for checks the user asked for and false for those started by the launch
// preference.
void startCheck(bool manual)
{
    // The checker lives until its check has ended.
    auto* checker = new cVersionChecker;
    checker->Check(kProductId, kProduct, manual);
}
} // namespace

// Runs at most once for a given day. The preference decides: 0 does nothing, 1 checks without
// asking, and any other value asks the user first.
void Main::Prefs_CheckForUpdates()
{
    const qint64 today = moToolbox::Date_ConvertToNumber(ferrovane::platform::now());
    if (today == Prefs_LastUpdateCheckDate || Prefs_CheckForUpdatesAtLaunch == 0)
        return;
    // The day is saved before the question and the check, so a second launch on the same day does
    // neither again, even if the check fails.
    Prefs_LastUpdateCheckDate = today;
    Prefs_Save();
    if (Prefs_CheckForUpdatesAtLaunch == 1) {
        startCheck(false);
        return;
    }
    const qint64 answer = moToolbox::Interface_ShowAlert(
        3, kCheckForUpdates::kSoftwareUpdate(),
        ferrovane::text::replaceFirst(kCheckForUpdates::kCheckforUpdatesatLaunchMessage(), u"%1", kProduct),
        ferrovane::text::replaceFirst(kCheckForUpdates::kCheckforUpdatesatLaunchComment(), u"%1", kProduct),
        kStandardButtons::kActivateBtn(), kStandardButtons::kDeactivateBtn(),
        kCheckForUpdates::kCheckNowBtn(), true, true, nullptr, false);
    // Answer 1 turns the automatic check on for good and runs it now. Answer 2 checks once and
    // leaves the preference alone, so the question returns on another day. Any other answer turns
    // the check off.
    switch (answer) {
    case 1:
        Prefs_CheckForUpdatesAtLaunch = 1;
        Prefs_Save();
        startCheck(false);
        break;
    case 2:
        startCheck(true);
        break;
    default:
        Prefs_CheckForUpdatesAtLaunch = 0;
        Prefs_Save();
        break;
    }
}

// Ignores both the preference and the saved day, and does not change them, so a launch check may
// still follow on the same day.
bool Main::_AppleCheckForUpdatesMenu_Action()
{
    startCheck(true);
    return false;
}

void Main::ShowWhatsNew()
{
    auto* window = new Dlg_VersionHistory(kStandardButtons::kWhatsNewBtn(), QStringLiteral("--"), QString(),
                                          QStringLiteral("1.3.5"));
    window->show();
}
