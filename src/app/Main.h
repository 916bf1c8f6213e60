// The application object: every setting and every piece of state that windows, modules and
// connections share. Reached everywhere through App().
//
// Its members are defined by topic: the state and the logs in this folder's GUI-free part, the
// settings file in settings/, the file-type icons in the part the windows share, start-up, menus
// and the window registry in this folder's GUI part, which is above the windows.
#pragma once

#include <exception>

#include <QObject>
#include <QIcon>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

#include "base/FolderItem.h"
#include "base/Table2D.h"
#include "settings/SettingsValues.h"

class Dlg_Dumper;
class QWidget;
class cWindowMenuItem;

class Main : public QObject, public ferrovane::SettingsValues {
    Q_OBJECT
public:
    Main();
    ~Main() override;

    // Crawl-window registry and counters.
    QPointer<Dlg_Dumper> DumperDlg;
    ferrovane::Array1D<QPointer<Dlg_Dumper>> WindowPtr{0};
    ferrovane::Array1D<QPointer<cWindowMenuItem>> WindowMenuItem{0};
    qint64 Window_Number = 0;
    qint64 MainWindowCount = 0;
    qint64 Window_Count = 0;
    // The crawl window the URL-lists window and the export dialog belong to; a plain widget, so
    // that those windows need nothing of the crawl window.
    QPointer<QWidget> ParentWindow;
    // The crawl window that was last in front, which a second launch brings forward.
    QPointer<Dlg_Dumper> FrontWindow;

    // Status flags.
    bool Startingup = false;
    bool Activated = false;
    bool isSandBoxed = false;
    bool Status_RTL = false;

    // The program's icon (the version data and text: SettingsValues).
    QPixmap Prefs_AppIcon;

    // Logs (Main_Logs.cpp).
    void Log_Exception(const QString& place, const QString& text) override;
    void Log_DebugInfo(qint64 index, const QString& place, const QString& text) override;
    bool Event_UnhandledException(const std::exception& error) override;

    // Start-up and application events (Main_Startup.cpp).
    void Event_Opening();
    // The first crawl window, or one per address given on the command line.
    void Event_DocumentCreated(const QStringList& addresses = {});
    void Event_Activated();
    void Event_Deactivated();
    bool Event_AppleEventReceived(const QString& eventClass, const QString& eventID);
    void Event_MenuBarSelected();
    void Event_DocumentOpened(const ferrovane::FolderItem& document);
    bool _FileNew_Action();
    bool _AppleAboutMenu_Action();
    bool _FileOpen_Action();
    bool _WindowMenuUntitled_Action(qint64 index);
    bool _HelpAppMenu_Action();
    bool _HelpHomePageMenu_Action();
    bool _HelpSupportMenu_Action();
    bool _AppleCheckForUpdatesMenu_Action();
    bool _HelpWhatsNewMenu_Action();
    void Interface_InitIcons();
    // Leaves the field's text unchanged; text fields of the preferences call it.
    void RemoveBOM(QObject* field);
    // Binds the application-level menu items to their handlers.
    void AddMenuHandlers();
    // True once the start-up check asked the program to quit.
    bool quitRequested() const { return m_quitRequested; }

    // The file-type icon for a URL or file name (Main_Icons.cpp): mode 2 gives the check mark.
    QIcon Map_SetIcon(const QString& mimeType, const QString& url, qint64 mode, qint64 size1 = 0,
                      qint64 size2 = 16);

    // Crawl-window registry (Main_Windows.cpp).
    void Document_Create();
    // A crawl window per address, each with its address in the start box, not started.
    void Document_OpenAddresses(const QStringList& addresses);
    void Interface_UpdateWindowMenu(const QString& title);
    void Document_SetSize();
    // The crawl window a second launch brings forward: the one last in front, else the newest
    // open one; none when no crawl window is open.
    Dlg_Dumper* frontCrawlWindow() const;

signals:
    // The last open crawl window has gone (it has stored its bounds and saved).
    void lastCrawlWindowClosed();

public:
    // Updates, information windows and rating (their own folders).
    void Prefs_CheckForUpdates();
    void ShowWhatsNew();

    // User guide (Main_Help.cpp): opens the guide of the running translation, or of the one
    // languageCode names; does nothing when no guide is installed, and says so when no program
    // could be started for it.
    void Help_Show();
    void Help_Show(const QString& languageCode);
    // The guide from the first of the places beside the application that holds one.
    ferrovane::FolderItem Help_GetManual(const QString& folderName, const QString& languageFolder,
                                         const QString& guideFile);
    ferrovane::FolderItem Help_GetManual(const QString& folderName, const QString& languageFolder,
                                         const QString& guideFile, const QString& languageCode);
    // Opens a web address in the user's browser; says so when none could be started.
    void Browser_Open(const QUrl& url);

private:
    Main* m_previous = nullptr;
    bool m_quitRequested = false;
};

// The running application object.
Main& App();
