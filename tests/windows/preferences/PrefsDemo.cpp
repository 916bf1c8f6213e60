// Shows the preferences window on one page, or the authentication sheet, over a throw-away home,
// to look at them as a user would: prefs_demo [general|files|skip|network|auth].
#include <QApplication>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTimer>

#include "app/Main.h"
#include "app/Menu.h"
#include "platform/CredentialStore.h"
#include "platform/Folders.h"
#include "windows/preferences/Dlg_AuthSettings.h"
#include "windows/preferences/Dlg_Prefs.h"

using namespace ferrovane;

// Sets up an application object with sample settings over a temporary folder and an in-memory
// credential store, then opens one window on it. The folder and credential seams go in before the
// object is created and, being declared first, outlive it. The argument picks the page or the
// authentication sheet, and closing that window ends the event loop.
int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const QString page = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("general");
    QTemporaryDir root;
    platform::RootedFolders folders(root.path());
    platform::ScopedSeam<platform::Folders> foldersSeam(folders);
    platform::MemoryCredentialStore credentials;
    platform::ScopedSeam<platform::CredentialStore> credentialSeam(credentials);

    Main main;
    main.Prefs_CreateFolders();
    main.Prefs_SetDefaults();
    main.Map_Init();
    // The sample values come after the defaults, which would otherwise overwrite them.
    main.Prefs_DephLevel = 12;
    main.Prefs_UseProxy = 1;
    main.Prefs_ProxyServer = QStringLiteral("proxy.example.org");
    main.Prefs_ProxyPort = 3128;
    main.Prefs_ProxyUserID = QStringLiteral("crawler");
    main.Prefs_ProxyPassword = QStringLiteral("secret");
    main.Prefs_URL_Skip.redim(3, 3);
    const char* rules[3][3] = {
        {"0", "http://ads.example.com/", "1"}, {"2", "logout", "1"}, {"1", ".pdf", "0"}};
    // The array counts from 0 and the table from 1, hence the + 1 on both indexes.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            main.Prefs_URL_Skip.at(r + 1, c + 1) = QLatin1String(rules[r][c]);
    Menu::instance();

    QMainWindow crawl;
    if (page == QLatin1String("auth")) {
        crawl.setWindowTitle(QStringLiteral("untitled"));
        crawl.resize(640, 437);
        crawl.move(40, 40);
        crawl.show();
        main.Prefs_UserID = QStringLiteral("jane");
        Dlg_AuthSettings::showSheet(&crawl, [] { QCoreApplication::quit(); });
    } else {
        Dlg_Prefs* prefs = Dlg_Prefs::instance();
        prefs->move(60, 60);
        const QStringList pages = {"general", "files", "", "skip", "network"};
        // The argument is matched against the start of the item names. A name that fits none
        // triggers nothing, and the window stays on the page it opens with.
        for (QAction* item : prefs->Toolbar_Prefs1()->items())
            if (item->objectName().startsWith(page, Qt::CaseInsensitive))
                item->trigger();
        if (page == QLatin1String("skip"))
            prefs->LB_SkipList()->setSelectedRow(1);
        prefs->showPrefs();
        // The loop ends when the window is destroyed.
        QObject::connect(prefs, &QObject::destroyed, &application, &QCoreApplication::quit);
    }
    const int code = QApplication::exec();
    // The menu is dropped while the application and the main object still exist.
    Menu::reset();
    return code;
}
