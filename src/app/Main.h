// The application object: every setting and every piece of state that windows, modules and
// connections share. Reached everywhere through App().
//
// Its members are defined by topic: the state and the logs in this folder's GUI-free part, the
// settings file in settings/, start-up, menus and the window registry in this folder's GUI part.
#pragma once

#include <exception>
#include <optional>
#include <span>
#include <variant>

#include <QObject>
#include <QIcon>
#include <QPixmap>
#include <QPointer>
#include <QString>

#include "base/FolderItem.h"
#include "base/LogHost.h"
#include "base/Table2D.h"
#include "base/TextEncoding.h"
#include "base/VersionData.h"

class Dlg_Dumper;
class QWidget;
class cWindowMenuItem;

class Main : public QObject, public ferrovane::LogHost {
    Q_OBJECT
public:
    Main();
    ~Main() override;

    // Crawl settings.
    qint64 Prefs_DephLevel = 0;
    qint64 Prefs_ExtractLinks = 0;
    qint64 Prefs_External_Links = 0;
    qint64 Prefs_OnlyDeeperURLs = 0;
    qint64 Prefs_Bandwidth = 0;
    qint64 Prefs_Connections = 0;
    qint64 Prefs_TimeOut = 0;
    QString Prefs_UserAgent;
    qint64 Prefs_UseProxy = 0;
    QString Prefs_ProxyServer;
    qint64 Prefs_ProxyPort = 0;
    QString Prefs_ProxyUserID;
    QString Prefs_ProxyPassword;
    QString Prefs_UserID;
    QString Prefs_Password;

    // File-saving settings.
    QString Prefs_Download_Path;
    qint64 Prefs_Relink = 0;
    qint64 Prefs_RebuildHierarchy = 0;
    qint64 Prefs_FileHandling = 0;
    qint64 Prefs_FileSize1 = 0;
    qint64 Prefs_FileSize1Rule = 0;
    qint64 Prefs_FileSize1Size = 0;
    qint64 Prefs_FileSize1Unit = 0;
    qint64 Prefs_FileSize2 = 0;
    qint64 Prefs_FileSize2Rule = 0;
    qint64 Prefs_FileSize2Size = 0;
    qint64 Prefs_FileSize2Unit = 0;

    // Log settings.
    qint64 Prefs_LogTransactions = 0;
    qint64 Prefs_LogURLs = 0;
    qint64 Prefs_LogCookies = 0;
    qint64 Prefs_LogEmails = 0;
    qint64 Prefs_LogAllContents = 0;
    // Prefs_LogDebugInfo: LogHost.

    // Update-check settings.
    qint64 Prefs_CheckForUpdatesAtLaunch = 0;
    qint64 Prefs_LastUpdateCheckDate = 0;

    // Export choices.
    qint64 Prefs_ExportResults = 0;
    QString Prefs_ExportFields;
    QString Prefs_ExportDelimiter;
    ferrovane::TextEncoding Exportation_Encoding;
    bool Exportation_Headers = false;
    bool Exportation_EncloseEmail = false;
    qint64 Exportation_SelectedEncoding = 0;
    qint64 Exportation_SelectedDelimiter = 0;

    // Window bounds and list layout.
    qint64 Prefs_Window_Left = 0;
    qint64 Prefs_Window_Top = 0;
    qint64 Prefs_Window_Width = 0;
    qint64 Prefs_Window_Height = 0;
    qint64 Prefs_ListWindow_Left = 0;
    qint64 Prefs_ListWindow_Top = 0;
    qint64 Prefs_ListWindow_Width = 0;
    qint64 Prefs_ListWindow_Height = 0;
    QString Prefs_ListWindow_ListColumnWidths;
    qint64 Prefs_ListWindow_ListSortColumn = 0;
    qint64 Prefs_ListWindow_ListSortDirection = 0;
    qint64 Prefs_KnowledgeBaseWindow_Left = 0;
    qint64 Prefs_KnowledgeBaseWindow_Top = 0;
    qint64 Prefs_KnowledgeBaseWindow_Width = 0;
    qint64 Prefs_KnowledgeBaseWindow_Height = 0;
    qint64 Prefs_KnowledgeBaseWindow_Splitter_Top = 0;

    // Settings-file bookkeeping.
    qint64 Prefs_FileVersion = 0;
    qint64 Prefs_HistoryMaximun = 0;

    // Tables; rows and columns count from 1.
    ferrovane::StringTable etx_map{0, 0};
    ferrovane::StringTable Prefs_URL_Skip{0, 3};
    ferrovane::StringTable Prefs_URL_List{0, 5};
    ferrovane::StringArray Url_History{0};

    // Folder handles; nil until Prefs_CreateFolders has run (the crawl logs' four: LogHost).
    ferrovane::FolderItem Folder_Prefs;
    ferrovane::FolderItem Folder_ErrorLogs;
    ferrovane::FolderItem Folder_Icons;
    ferrovane::FolderItem Folder_Trash;
    ferrovane::FolderItem Folder_Emails;
    ferrovane::FolderItem Folder_TemporaryFiles;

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

    // Version data (read-only after start-up), version text and icon.
    ferrovane::VersionData AppVersion = ferrovane::kProgramVersion;
    QString Prefs_AppVersion;
    QPixmap Prefs_AppIcon;

    // Icon numbers (column 9 of the file-type map).
    qint64 icon_Img = 0;
    qint64 icon_htm = 0;
    qint64 icon_txt = 0;
    qint64 icon_mov = 0;
    qint64 icon_div = 0;
    qint64 icon_sit = 0;
    qint64 icon_pdf = 0;
    qint64 icon_doc = 0;
    qint64 icon_zip = 0;

    // Logs (Main_Logs.cpp).
    void Log_Exception(const QString& place, const QString& text) override;
    void Log_DebugInfo(qint64 index, const QString& place, const QString& text) override;
    bool Event_UnhandledException(const std::exception& error) override;

    // Sets every setting to its default (Main_State.cpp), as the settings store does before it
    // reads the settings file.
    void Prefs_SetDefaults();

    // File-type map (Main_FileTypes.cpp): the 21 factory rows, and one row appended after the last.
    void Map_Init();
    void Map_SetEntry(const QString& description, const QString& mimeType, const QString& extension,
                      const QString& kind, const QString& macType, const QString& macCreator,
                      const QString& downloadFlag, const QString& parseFlag, qint64 iconNumber);

    // Settings store (settings/).
    void Prefs_Load();
    void Prefs_Save();
    void Prefs_CreateFolders();
    void Prefs_CopyOldFiles();
    ferrovane::FolderItem Prefs_GetAppSupportFolder();

    // Start-up and application events (Main_Startup.cpp).
    void Event_Opening();
    void Event_DocumentCreated();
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
    QIcon Map_SetIcon(const QString& mimeType, const QString& url, qint64 mode, qint64 size1 = 0, qint64 size2 = 16);

    // Crawl-window registry (Main_Windows.cpp).
    void Document_Create();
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
    // languageCode names; does nothing when no guide is installed.
    void Help_Show();
    void Help_Show(const QString& languageCode);
    // The guide from the first of the places beside the application that holds one.
    ferrovane::FolderItem Help_GetManual(const QString& folderName, const QString& languageFolder, const QString& guideFile);
    ferrovane::FolderItem Help_GetManual(const QString& folderName, const QString& languageFolder, const QString& guideFile,
                                         const QString& languageCode);

private:
    Main* m_previous = nullptr;
    // Set once this run has logged that the proxy password could not go to the credential store.
    bool m_proxyPasswordNotStoredLogged = false;
    // What the credential store is known to hold for the proxy password; none while unknown.
    std::optional<QString> m_storedProxyPassword;
    // The settings file could be neither read nor set aside: a save would replace it, so this run
    // saves nothing.
    bool m_keepUnreadableSettings = false;
    // Puts the proxy password into the credential store when it differs from what the store holds;
    // true when the store holds it afterwards.
    bool storeProxyPassword();
    // Logs and tells the user that the settings file could not be read, and sets it aside.
    void settingsUnreadable(const ferrovane::FolderItem& file, const QString& reason);
    bool m_quitRequested = false;
};

// The running application object.
Main& App();

namespace ferrovane {

// One row per setting of Main: the settings-file key (empty when the setting is not stored) and
// the default a first run, or a missing key, gives it.
struct SettingDef {
    const char* property;
    const char* key;
    std::variant<qint64 Main::*, QString Main::*, bool Main::*> member;
    // For a text setting a null default means the default is computed (the download folder).
    std::variant<qint64, const char*, bool> defaultValue;
};

std::span<const SettingDef> settingDefs();
const SettingDef* findSetting(const char* property);

// The default download folder: "Downloads" in the user's home folder.
QString defaultDownloadPath();

} // namespace ferrovane
