/*
 * Gives tests a way to read a file as UTF-8 text and to direct app's log folders to the temporary
 * root without running Prefs_CreateFolders.
 */
#include "AppFixture.h"

#include <QFile>

#include "base/FileIO.h"

namespace ferrovane::testing {

QString AppFixture::readText(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty text, the same as an empty file.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

void AppFixture::useLogFoldersUnderRoot()
{
    // These names have to match the paths assigned below.
    for (const char* name : {"Connection Logs", "Contents", "Links", "Cookies", "Error Logs"})
        fileio::makePrivateFolder(root.path() + u'/' + QLatin1String(name));
    app->Folder_ConnectionLogs = FolderItem(root.path() + QStringLiteral("/Connection Logs"));
    app->Folder_Contents = FolderItem(root.path() + QStringLiteral("/Contents"));
    app->Folder_Links = FolderItem(root.path() + QStringLiteral("/Links"));
    app->Folder_Cookies = FolderItem(root.path() + QStringLiteral("/Cookies"));
    app->Folder_ErrorLogs = FolderItem(root.path() + QStringLiteral("/Error Logs"));
}

} // namespace ferrovane::testing
