// Start-up, the application events and the application-level menu handlers.
#include "app/Main.h"

#include <QUrl>

#include "app/Menu.h"
#include "app/Pictures.h"
#include "app/moNotifierModule.h"
#include "base/Failure.h"
#include "base/TextUtils.h"
#include "platform/ServiceUrl.h"
#include "platform/SystemChecks.h"
#include "text/Catalogue.h"
#include "text/moToolbox.h"
#include "app/Application.h"
#include "settings/moReview_State.h"
#include "updates/Dlg_About.h"
#include "windows/crawl/Dlg_Dumper.h"

using ferrovane::guarded;

namespace {
const QString kProduct = QStringLiteral("Ferrovane");
const QString kMaker = QStringLiteral("Talvenor");

} // namespace

// Each handler is stored under its item's name, and Menu::dispatch runs it only when the active
// window has not already handled that name, so these serve as the fallback and as the commands
// that work with no crawl window open. The lambdas hold this, so the Menu must not dispatch to
// them after this Main is gone. dispatch ignores the bool they return.
void Main::AddMenuHandlers()
{
    Menu& menu = Menu::instance();
    menu.addApplicationHandler(QStringLiteral("FileNew"), [this] { return _FileNew_Action(); });
    menu.addApplicationHandler(QStringLiteral("AppleAboutMenu"), [this] { return _AppleAboutMenu_Action(); });
    menu.addApplicationHandler(QStringLiteral("FileOpen"), [this] { return _FileOpen_Action(); });
    menu.addApplicationHandler(QStringLiteral("WindowMenuUntitled"),
                               [this] { return _WindowMenuUntitled_Action(-1); });
    menu.addApplicationHandler(QStringLiteral("HelpAppMenu"), [this] { return _HelpAppMenu_Action(); });
    menu.addApplicationHandler(QStringLiteral("HelpHomePageMenu"),
                               [this] { return _HelpHomePageMenu_Action(); });
    menu.addApplicationHandler(QStringLiteral("HelpSupportMenu"),
                               [this] { return _HelpSupportMenu_Action(); });
    menu.addApplicationHandler(QStringLiteral("AppleCheckForUpdatesMenu"),
                               [this] { return _AppleCheckForUpdatesMenu_Action(); });
    menu.addApplicationHandler(QStringLiteral("HelpWhatsNewMenu"),
                               [this] { return _HelpWhatsNewMenu_Action(); });
    menu.addApplicationHandler(QStringLiteral("FileQuit"), [] {
        ferrovane::requestUserQuit(0);
        return true;
    });
    // Menu::evaluate calls this before it asks the active window, so a window can still overrule
    // what Main enables.
    menu.setApplicationEnabler([this] { Event_MenuBarSelected(); });
}

void Main::Event_Opening()
{
    guarded(QStringLiteral("[Main] Open (event)"), [this] {
        isSandBoxed = moToolbox::Sandbox_isSandboxed();
        if (!ferrovane::platform::systemChecks().windowSystemAvailable()) {
            moToolbox::Interface_ShowAlert(
                2, GenericStrings::kError(),
                ferrovane::text::replaceFirst(GenericErrors::kError_ApplicationLibraryRequirement(), u"%1",
                                              u"Qt 6.4"),
                QString(), kStandardButtons::kOkBtn(), QString(), QString(), false, false, nullptr, true);
            m_quitRequested = true;
            ferrovane::requestQuit(1);
        }
        // Right-to-left layout is on for Arabic and Hebrew only; the comparison ignores case, so
        // "ar" and "AR" both set it.
        Status_RTL = false;
        const QString language = Version::kLanguageCode();
        if (ferrovane::text::equalsIgnoringCase(language, u"AR")
            || ferrovane::text::equalsIgnoringCase(language, u"HE"))
            Status_RTL = true;
        // Stays true until the first Document_Create has finished. Meanwhile Document_SetSize does
        // not cascade and a relaunch event is ignored, so start-up does not end with two windows.
        Startingup = true;
        Prefs_AppVersion = moToolbox::Application_GetLongVersion();
        Prefs_CreateFolders();
        Prefs_CopyOldFiles();
        Interface_InitIcons();
        Window_Count = 0;
        // Interface_UpdateWindowMenu adds one before it uses the number, so starting at -1 gives
        // the first window number 0, the one that takes over the template menu item.
        Window_Number = -1;
        // The template item stays hidden until window 0 claims it and gives it a title.
        WindowMenuUntitled(-1)->setVisible(false);
        // Menu::build sets the catalogue captions as they are, with the %1 placeholder still in
        // them; the names are filled in here. The actions are shared, so menus that already hold
        // them change too.
        AppleAboutMenu()->setText(
            ferrovane::text::replaceFirst(StandardMenus::kAppleAboutMenu(), u"%1", kProduct));
        HelpAppMenu()->setText(
            ferrovane::text::replaceFirst(StandardMenus::kHelpAppHelpMenu(), u"%1", kProduct));
        HelpHomePageMenu()->setText(
            ferrovane::text::replaceFirst(StandardMenus::kHelpHomePageMenu(), u"%1", kMaker));
        icon_Img = 600;
        icon_htm = 610;
        icon_txt = 620;
        icon_mov = 630;
        icon_div = 640;
        icon_sit = 650;
        icon_pdf = 660;
        icon_doc = 670;
        icon_zip = 680;
        Prefs_Load();
        moReview::LaunchCount += 1;
    });
}

// No address gives one blank window; otherwise each address gets a window of its own. The update
// check comes after the windows have been created.
void Main::Event_DocumentCreated(const QStringList& addresses)
{
    guarded(QStringLiteral("[Main] NewDocument (event)"), [&] {
        if (addresses.isEmpty())
            Document_Create();
        else
            Document_OpenAddresses(addresses);
        Prefs_CheckForUpdates();
    });
}

void Main::Event_Activated()
{
    guarded(QStringLiteral("[Main] Activate (event)"), [this] {
        // Another window may be in front now, and the enabling depends on the active window, so it
        // is worked out again.
        Menu::instance().evaluate();
        Activated = true;
        moNotifierModule::KillNotifiers();
    });
}

void Main::Event_Deactivated()
{
    Activated = false;
}

// Only the reopen event (class "aevt", ID "rapp") is acted on, and only once start-up is over.
// With no crawl window open it creates one, otherwise it brings the front one forward. The result
// is false in every case.
bool Main::Event_AppleEventReceived(const QString& eventClass, const QString& eventID)
{
    guarded(QStringLiteral("[Main] HandleAppleEvent (event)"), [&] {
        if (!ferrovane::text::equalsIgnoringCase(eventClass, u"aevt")
            || !ferrovane::text::equalsIgnoringCase(eventID, u"rapp") || Startingup)
            return;
        if (MainWindowCount < 1) {
            Document_Create();
            return;
        }
        // A second launch while windows are open shows the user where the program is.
        if (Dlg_Dumper* window = frontCrawlWindow()) {
            // Only the minimized bit is cleared, so a maximized window comes back maximized.
            window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
            window->show();
            window->raise();
            window->activateWindow();
        }
    });
    return false;
}

// Both items are registered with auto-enable off, so each Menu::evaluate first disables them; this
// turns them on again whichever window is active, or with none.
void Main::Event_MenuBarSelected()
{
    guarded(QStringLiteral("[Main] EnableMenuItems (event)"), [] {
        AppleAboutMenu()->setEnabled(true);
        FileNew()->setEnabled(true);
    });
}

void Main::Event_DocumentOpened(const ferrovane::FolderItem&) {}

bool Main::_FileNew_Action()
{
    Document_Create();
    return false;
}

bool Main::_AppleAboutMenu_Action()
{
    auto& box = Dlg_About();
    // Raising and activating as well brings forward a box that is already open behind another
    // window.
    box.show();
    box.raise();
    box.activateWindow();
    return false;
}

bool Main::_FileOpen_Action()
{
    return false;
}

// Nothing is left to do here: cWindowMenuItem::Event_MenuItemSelected has already brought the
// window forward before dispatch reaches this handler.
bool Main::_WindowMenuUntitled_Action(qint64)
{
    return false;
}

bool Main::_HelpAppMenu_Action()
{
    Help_Show();
    return true;
}

bool Main::_HelpHomePageMenu_Action()
{
    Browser_Open(ferrovane::platform::serviceUrl(QStringLiteral("/")));
    return false;
}

bool Main::_HelpSupportMenu_Action()
{
    Browser_Open(ferrovane::platform::serviceUrl(QStringLiteral("/site/support/dashboard.php")));
    return false;
}

bool Main::_HelpWhatsNewMenu_Action()
{
    ShowWhatsNew();
    return true;
}

void Main::Interface_InitIcons()
{
    Prefs_AppIcon = Icon_App_128x128();
}
