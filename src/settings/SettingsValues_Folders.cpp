// The settings' two folder trees: the settings folder and the support tree, with the one-time move of
// the support tree that older versions kept in the documents folder.
#include "settings/SettingsValues.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "base/Failure.h"
#include "base/FileIO.h"
#include "platform/Folders.h"

using namespace ferrovane;

namespace {

const QString kMaker = QStringLiteral("Talvenor");
const QString kProduct = QStringLiteral("Ferrovane");

// A root folder the platform names; a root it does not give is the nil-object failure.
FolderItem rootFolder(const QString& path)
{
    if (path.isEmpty())
        throw NilObjectException();
    return FolderItem(path);
}

// The named child of parent, a symbolic link standing for the item it points to.
FolderItem childOf(const FolderItem& parent, const QString& name)
{
    if (parent.isNil())
        throw NilObjectException();
    const FolderItem child = parent.child(name);
    const QFileInfo info(child.path());
    if (info.isSymLink()) {
        const QString target = info.canonicalFilePath();
        if (!target.isEmpty())
            return FolderItem(target);
    }
    return child;
}

// Creates the folder when no item of its name exists and leaves it open to its owner alone
// (0700); an item that is not a folder is left as it is. Outcomes are not tested: what is later
// written into a missing folder fails there.
void ensureFolder(const FolderItem& folder)
{
    if (!folder.exists())
        fileio::makePrivateFolder(folder.path());
    if (folder.isFolder())
        QFile::setPermissions(folder.path(), fileio::kPrivateFile | QFileDevice::ExeOwner);
}

} // namespace

void ferrovane::SettingsValues::Prefs_CreateFolders()
{
    guarded(placeText("Main", "Prefs_CreateFolders"), [&] {
        const FolderItem preferences = rootFolder(platform::folders().preferences());
        Folder_Prefs = childOf(preferences, kMaker);
        ensureFolder(Folder_Prefs);
        Folder_Prefs = childOf(Folder_Prefs, kProduct);
        ensureFolder(Folder_Prefs);

        FolderItem support = Prefs_GetAppSupportFolder();
        if (support.isNil())
            support = rootFolder(platform::folders().applicationSupport());
        const FolderItem maker = childOf(support, kMaker);
        ensureFolder(maker);
        const FolderItem product = childOf(maker, kProduct);
        ensureFolder(product);

        const std::pair<FolderItem ferrovane::SettingsValues::*, const char*> tree[] = {
            {&ferrovane::SettingsValues::Folder_ConnectionLogs, "Connection Logs"},
            {&ferrovane::SettingsValues::Folder_Cookies, "Cookies"},
            {&ferrovane::SettingsValues::Folder_Contents, "Contents"},
            {&ferrovane::SettingsValues::Folder_Links, "Links"},
            {&ferrovane::SettingsValues::Folder_Emails, "E-mail addresses"},
            {&ferrovane::SettingsValues::Folder_TemporaryFiles, "Temporary Files"},
            {&ferrovane::SettingsValues::Folder_Icons, "Icons"},
            {&ferrovane::SettingsValues::Folder_ErrorLogs, "Error Logs"},
            {&ferrovane::SettingsValues::Folder_Trash, "Old files"},
        };
        for (const auto& [property, name] : tree) {
            this->*property = childOf(product, QString::fromLatin1(name));
            ensureFolder(this->*property);
        }
    });
}

FolderItem ferrovane::SettingsValues::Prefs_GetAppSupportFolder()
{
    const FolderItem support = rootFolder(platform::folders().applicationSupport());
    const FolderItem documents = rootFolder(platform::folders().documents());
    const FolderItem oldMaker = childOf(documents, kMaker);
    const FolderItem newMaker = childOf(support, kMaker);
    ensureFolder(newMaker);
    if (oldMaker.exists() && newMaker.exists()) {
        const FolderItem oldProduct = childOf(oldMaker, kProduct);
        const FolderItem newProduct = childOf(newMaker, kProduct);
        // Only the product folder moves, and only when the new tree has none yet; a failed move
        // leaves it where it was.
        if (oldProduct.exists() && !newProduct.exists())
            QDir().rename(oldProduct.path(), newMaker.child(kProduct).path());
    }
    return support;
}
