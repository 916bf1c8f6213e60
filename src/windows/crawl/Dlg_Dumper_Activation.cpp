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
    ferrovane::CrawlSettings snapshot;
    // The window's own choices stay as they are.
    snapshot.Prefs_Auth = m_session->Prefs_Auth;
    snapshot.Prefs_ExtractLinks = m_session->Prefs_ExtractLinks;
    snapshot.Prefs_Download_Path = app.Prefs_Download_Path;
    snapshot.Prefs_etx_map = app.etx_map;
    snapshot.Prefs_URL_Skip = app.Prefs_URL_Skip;
    snapshot.Prefs_HeadBeforeGet = 0;
    snapshot.Prefs_LogTransactions = app.Prefs_LogTransactions;
    snapshot.Prefs_LogAllContents = app.Prefs_LogAllContents;
    snapshot.Prefs_LogLinks = app.Prefs_LogURLs;
    snapshot.Prefs_LogCookies = app.Prefs_LogCookies;
    snapshot.Prefs_LogEmails = app.Prefs_LogEmails;
    snapshot.Prefs_FileSize1 = app.Prefs_FileSize1;
    snapshot.Prefs_FileSize1Rule = app.Prefs_FileSize1Rule;
    snapshot.Prefs_FileSize1Size = app.Prefs_FileSize1Size;
    snapshot.Prefs_FileSize1Unit = app.Prefs_FileSize1Unit;
    snapshot.Prefs_FileSize2 = app.Prefs_FileSize2;
    snapshot.Prefs_FileSize2Rule = app.Prefs_FileSize2Rule;
    snapshot.Prefs_FileSize2Size = app.Prefs_FileSize2Size;
    snapshot.Prefs_FileSize2Unit = app.Prefs_FileSize2Unit;
    snapshot.Prefs_RebuildHierarchy = app.Prefs_RebuildHierarchy;
    snapshot.Prefs_FileHandling = app.Prefs_FileHandling;
    snapshot.Prefs_SaveFile = false;
    snapshot.Prefs_AllowExternalURL = app.Prefs_External_Links;
    snapshot.Prefs_Relink = app.Prefs_Relink;
    snapshot.Prefs_UserID = app.Prefs_UserID;
    snapshot.Prefs_Password = app.Prefs_Password;
    snapshot.Prefs_DepthLevel = app.Prefs_DephLevel;
    snapshot.Prefs_OnlyDeeperURLs = app.Prefs_OnlyDeeperURLs;
    // The pool always has connection 0, and a request always waits at least a second.
    snapshot.Prefs_Connections = std::max<qint64>(app.Prefs_Connections, 1) - 1;
    snapshot.Prefs_Bandwidth = app.Prefs_Bandwidth;
    snapshot.Prefs_UserAgent = app.Prefs_UserAgent;
    snapshot.Prefs_TimeOut = std::max<qint64>(app.Prefs_TimeOut, 1);
    snapshot.Prefs_UseProxy = app.Prefs_UseProxy;
    snapshot.Prefs_ProxyServer = app.Prefs_ProxyServer;
    snapshot.Prefs_ProxyPort = app.Prefs_ProxyPort;
    snapshot.Prefs_ProxyUserID = app.Prefs_ProxyUserID;
    snapshot.Prefs_ProxyPassword = app.Prefs_ProxyPassword;
    m_session->setSettings(snapshot);
}
