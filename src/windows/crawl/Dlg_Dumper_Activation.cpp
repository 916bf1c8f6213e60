// Activation: the Window menu's check mark, the idle toolbar and the snapshot of the crawl
// settings that the window's next crawl runs with.
#include "windows/crawl/Dlg_Dumper.h"

#include <algorithm>

#include <QPushButton>

#include "app/Main.h"
#include "base/Failure.h"
#include "text/Catalogue.h"
#include "windows/crawl/Toolbar_Main.h"

namespace {

// The item, or a nil-object failure when there is none.
template <class T>
T* required(T* item)
{
    if (!item)
        throw ferrovane::NilObjectException();
    return item;
}

const QString kActivatePlace = QStringLiteral("[Dlg_Dumper] Activate (event)");
}

bool Dlg_Dumper::isIdleCaption() const
{
    return m_Push_Start->text().compare(kStandardButtons::kStartBtn(), Qt::CaseInsensitive) == 0;
}

void Dlg_Dumper::Event_Activated()
{
    ferrovane::guarded(kActivatePlace, [this] {
        required(windowMenuItem())->setChecked(true);
        if (!isIdleCaption())
            return;
        m_ToolbarMain->DumpButton->setEnabled(true);
        m_ToolbarMain->PauseButton->setEnabled(false);
        m_ToolbarMain->StopButton->setEnabled(false);
        m_ToolbarMain->PreferencesButton->setEnabled(true);
        takeSettingsSnapshot();
    });
}

void Dlg_Dumper::Event_Deactivated()
{
    ferrovane::guarded(QStringLiteral("[Dlg_Dumper] Deactivate (event)"),
                       [this] { required(windowMenuItem())->setChecked(false); });
}

void Dlg_Dumper::takeSettingsSnapshotWhileIdle()
{
    ferrovane::guarded(kActivatePlace, [this] {
        if (isIdleCaption())
            takeSettingsSnapshot();
    });
}

void Dlg_Dumper::takeSettingsSnapshot()
{
    const Main& app = App();
    Prefs_Download_Path = app.Prefs_Download_Path;

    const int mapRows = app.etx_map.lastRow();
    etx_map.redim(mapRows, 9);
    for (int i = 1; i <= mapRows; ++i)
        for (int j = 1; j <= 9; ++j)
            etx_map.at(i, j) = app.etx_map.at(i, j);

    const int skipRows = app.Prefs_URL_Skip.lastRow();
    Prefs_URL_Skip.redim(skipRows, 3);
    for (int i = 1; i <= skipRows; ++i)
        for (int j = 1; j <= 3; ++j)
            Prefs_URL_Skip.at(i, j) = app.Prefs_URL_Skip.at(i, j);

    Prefs_HeadBeforeGet = 0;
    Prefs_LogTransactions = app.Prefs_LogTransactions;
    Prefs_LogAllContents = app.Prefs_LogAllContents;
    Prefs_LogLinks = app.Prefs_LogURLs;
    Prefs_LogCookies = app.Prefs_LogCookies;
    Prefs_LogEmails = app.Prefs_LogEmails;
    Prefs_FileSize1 = app.Prefs_FileSize1;
    Prefs_FileSize1Rule = app.Prefs_FileSize1Rule;
    Prefs_FileSize1Size = app.Prefs_FileSize1Size;
    Prefs_FileSize1Unit = app.Prefs_FileSize1Unit;
    Prefs_FileSize2 = app.Prefs_FileSize2;
    Prefs_FileSize2Rule = app.Prefs_FileSize2Rule;
    Prefs_FileSize2Size = app.Prefs_FileSize2Size;
    Prefs_FileSize2Unit = app.Prefs_FileSize2Unit;
    Prefs_RebuildHierarchy = app.Prefs_RebuildHierarchy;
    Prefs_FileHandling = app.Prefs_FileHandling;
    Prefs_SaveFile = false;
    Prefs_AllowExternalURL = app.Prefs_External_Links;
    Prefs_Relink = app.Prefs_Relink;
    Prefs_UserID = app.Prefs_UserID;
    Prefs_Password = app.Prefs_Password;
    Prefs_DepthLevel = app.Prefs_DephLevel;
    Prefs_OnlyDeeperURLs = app.Prefs_OnlyDeeperURLs;
    // The pool always has connection 0, and a request always waits at least a second.
    Prefs_Connections = std::max<qint64>(app.Prefs_Connections, 1) - 1;
    Prefs_UserAgent = app.Prefs_UserAgent;
    Prefs_TimeOut = std::max<qint64>(app.Prefs_TimeOut, 1);
    Prefs_UseProxy = app.Prefs_UseProxy;
    Prefs_ProxyServer = app.Prefs_ProxyServer;
    Prefs_ProxyPort = app.Prefs_ProxyPort;
    Prefs_ProxyUserID = app.Prefs_ProxyUserID;
    Prefs_ProxyPassword = app.Prefs_ProxyPassword;
}
