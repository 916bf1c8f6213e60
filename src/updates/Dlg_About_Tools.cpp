// The about box's tools menu: the licence agreement and the factory reset.
#include "updates/Dlg_About.h"

#include <QAction>
#include <QFile>
#include <QMenu>

#include "app/Main.h"
#include "app/Pictures.h"
#include "base/Failure.h"
#include "base/TextUtils.h"
#include "settings/SettingsFile.h"
#include "text/Catalogue.h"
#include "text/moToolbox.h"
#include "updates/Dlg_LicenseAgreement.h"
#include "updates/FactoryReset.h"
#include "platform/widgets/PopupMenu.h"

using namespace ferrovane;

bool Dlg_About::CV_Tools_MouseDown(Canvas&, qint64, qint64)
{
    // Qt reads "&" in menu text as a shortcut mark, hence the escaping. The escaped strings are
    // kept because the choice is recognised by them.
    const QString licenseCaption = escapeMenuText(GenericStrings::kLicenseAgreement());
    const QString resetCaption = escapeMenuText(kStandardButtons::kRestoreFactorySettingsBtn());
    QMenu menu;
    QAction* license = menu.addAction(licenseCaption);
    license->setIcon(QIcon(Icon_Menu_License_Show()));
    menu.addSeparator();
    QAction* reset = menu.addAction(resetCaption);
    reset->setIcon(QIcon(Icon_Menu_License_ResetPrefs()));

    // The actions belong to the local menu, so chosen is valid only until this function returns.
    const QAction* chosen = updates::popupMenu().choose(menu);
    // Null means that the menu was closed without a choice.
    if (!chosen)
        return false;
    // The captions have to differ: if a translation made them equal, the licence branch would win.
    const QString caption = chosen->text();
    if (caption == licenseCaption) {
        auto* window = new Dlg_LicenseAgreement(GenericStrings::kLicenseAgreement(), QStringLiteral("--"));
        window->show();
    } else if (caption == resetCaption) {
        const qint64 answer = moToolbox::Interface_ShowAlert(
            1, GenericStrings::kWarning(),
            text::replaceFirst(kGenericAlerts::kAlert_ResetPreferencesToFactoryDefault(), u"%1",
                               u"Ferrovane"),
            kGenericAlerts::kAlert_ResetPreferencesToFactoryDefaultComment(), kStandardButtons::kOkBtn(),
            kStandardButtons::kCancelBtn(), QString(), true, false, nullptr, true);
        // 1 is the OK button. Cancel gives 0 and leaves file and settings untouched.
        if (answer != 1)
            return false;
        const FolderItem& folder = App().Folder_Prefs;
        // Checked before anything is deleted or reset, so a missing preferences folder changes
        // nothing.
        if (folder.isNil())
            throw NilObjectException();
        const FolderItem file = folder.child(QString::fromLatin1(settings::kSettingsFileName));
        // No settings file is not an error: the settings in memory are still reset.
        if (!file.isNil() && file.exists())
            QFile::remove(file.path());
        // The next save would otherwise write every old setting back.
        updates::resetSettingsToFirstRun(App());
    }
    return false;
}
