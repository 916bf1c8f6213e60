// What the lower layers need of the application object: its logs, the folders of the crawl logs
// and whether the debug trace is on. The application object is one; it registers itself while it
// lives, so a connection logs without knowing the application above it.
#pragma once

#include <exception>

#include <QString>

#include "base/FolderItem.h"

namespace ferrovane {

class LogHost {
public:
    virtual ~LogHost() = default;

    virtual void Log_Exception(const QString& place, const QString& text) = 0;
    virtual void Log_DebugInfo(qint64 index, const QString& place, const QString& text) = 0;
    // The handler of last resort: logs a failure of the five kinds; always reports it handled.
    virtual bool Event_UnhandledException(const std::exception& error) = 0;

    qint64 Prefs_LogDebugInfo = 0;

    // Folder handles; nil until the settings store has created the folders.
    FolderItem Folder_ConnectionLogs;
    FolderItem Folder_Cookies;
    FolderItem Folder_Contents;
    FolderItem Folder_Links;
};

// Registers the running host (none with nullptr).
void setLogHost(LogHost* host);
// The running host; throws NilObjectException when none is registered.
LogHost& logHost();

} // namespace ferrovane
