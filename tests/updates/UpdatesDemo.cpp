// Shows one of the update windows over a throw-away home, the web pages served by a local
// stand-in, to look at them as a user would: updates_demo [about|dark|menu|whatsnew|failed|licence|progress].
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>

#include "TestHttpServer.h"
#include "app/Main.h"
#include "app/Menu.h"
#include "platform/CredentialStore.h"
#include "platform/Folders.h"
#include "platform/ServiceUrl.h"
#include "text/moToolbox.h"
#include "updates/Dlg_About.h"
#include "updates/Dlg_LicenseAgreement.h"
#include "updates/Dlg_Progress.h"
#include "updates/Dlg_VersionHistory.h"
#include "platform/widgets/PopupMenu.h"
#include "updates/ServiceTrust.h"

using namespace ferrovane;

namespace {
// Builds the application over a temporary home and a local HTTPS server, opens the window named by
// the first argument and runs the event loop. The replacements for folders, credentials, service
// address, trust and pop-up menu are installed before Main is created; as locals declared earlier,
// they are also destroyed after it. An absent or unknown argument shows the about window, and dark
// and menu are variations of that same branch.
const QByteArray kNews = R"(<html><body>
<h2>What's new in Ferrovane 2.0.0</h2>
<ul><li>Crawls twice as many pages per second.</li>
<li>Exports in every encoding the system knows.</li>
<li>A new list of recently used start addresses.</li></ul>
<h3>Fixed in 1.3.5</h3><p>Redirect loops no longer stall a crawl. <a href="https://example.com/notes">Full notes</a></p>
</body></html>)";

// Opens the tools menu where the tools button is, and keeps it open.
class OpenMenu : public updates::PopupMenu {
public:
    // The about window must be open, since its coordinates place the menu. exec runs a nested
    // event loop and returns null when the user dismisses the menu without choosing.
    QAction* choose(QMenu& menu) override
    {
        return menu.exec(Dlg_About::openWindow()->mapToGlobal(QPoint(386, 30)));
    }
};
} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const QString what = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("about");
    // The folder is deleted by this object's destructor. It is declared before everything that
    // uses the path, so it goes only after those objects are gone.
    QTemporaryDir root;
    platform::RootedFolders folders(root.path());
    platform::ScopedSeam<platform::Folders> foldersSeam(folders);
    platform::MemoryCredentialStore credentials;
    platform::ScopedSeam<platform::CredentialStore> credentialSeam(credentials);

    testing::TestHttpsServer server;
    server.route("/store/getnews.php", testing::route::page(kNews));
    server.route(
        "/site/support/us/common/license_agreement.php",
        testing::route::page("<html><body><h2>License Agreement</h2><p>This software is licensed, not sold."
                             "</p></body></html>"));
    // The address comes from the running server, so the server has to be created first and stay
    // alive as long as this override.
    platform::ScopedServiceUrl serviceUrl(server.url(QString()));
    updates::FixedServiceTrust trust(testing::TestCertificates::authority());
    platform::ScopedSeam<updates::ServiceTrust> trustSeam(trust);
    OpenMenu menu;
    platform::ScopedSeam<updates::PopupMenu> menuSeam(menu);

    Main main;
    main.Prefs_CreateFolders();
    main.Prefs_AppVersion = moToolbox::Application_GetLongVersion();
    main.Interface_InitIcons();
    Menu::instance();

    if (what == QLatin1String("whatsnew")) {
        main.ShowWhatsNew();
    } else if (what == QLatin1String("failed")) {
        // The failing answer must be in place before the window asks for its page.
        server.route("/store/getnews.php",
                     testing::route::status(500, "<html><body>Internal trouble</body></html>"));
        main.ShowWhatsNew();
    } else if (what == QLatin1String("licence")) {
        (new Dlg_LicenseAgreement(QStringLiteral("License Agreement"), QStringLiteral("--")))->show();
    } else if (what == QLatin1String("progress")) {
        // No download runs behind this window; its values are set once by hand and stay as they
        // are.
        auto& progress = Dlg_Progress();
        progress.setWindowTitle(QStringLiteral("Ferrovane Update"));
        progress.ShowCancelButton(true);
        progress.ProgressBar1()->setBarMaximum(100);
        progress.UpdateStatus(QStringLiteral("Downloading new version..."), 300, 120);
    } else {
        // The palette is set on the application before the about window is opened, so the window
        // is built with the dark colours.
        if (what == QLatin1String("dark")) {
            QPalette dark;
            dark.setColor(QPalette::Window, QColor(40, 40, 42));
            dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
            dark.setColor(QPalette::Button, QColor(60, 60, 62));
            dark.setColor(QPalette::ButtonText, QColor(230, 230, 230));
            QApplication::setPalette(dark);
        }
        main._AppleAboutMenu_Action();
        // The menu blocks in its own event loop, so it is opened from a timer once the main loop
        // runs. At 300 ms it comes after the 200 ms focus timer below, when the about window has
        // already been activated.
        if (what == QLatin1String("menu"))
            QTimer::singleShot(300, [] {
                auto& box = Dlg_About();
                box.CV_Tools_MouseDown(*box.CV_Tools(), 0, 0);
            });
    }
    // No window manager under a bare display gives the new window the focus: ask for it.
    QTimer::singleShot(200, [] {
        // Hidden windows and menus are passed over, so an open pop-up does not compete for the
        // focus.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && !qobject_cast<QMenu*>(w))
                w->activateWindow();
    });
    const int code = QApplication::exec();
    // Matches the Menu::instance() call above, and runs while both Main and the QApplication still
    // exist.
    Menu::reset();
    return code;
}
