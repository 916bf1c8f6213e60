/*
 * Wraps a path and returns results as new handles, leaving this one unchanged. Names and parents
 * come from the path text, while exists and isFolder ask the file system.
 */
#include "base/FolderItem.h"

#include <QFileInfo>

namespace ferrovane {

QString FolderItem::name() const
{
    return QFileInfo(m_path).fileName();
}

FolderItem FolderItem::child(const QString& name) const
{
    // Refusing "." and ".." keeps the result an item inside this folder.
    if (isNil() || name.isEmpty() || name.contains(u'/') || name == QLatin1String(".")
        || name == QLatin1String(".."))
        return {};
    return FolderItem(m_path.endsWith(u'/') ? m_path + name : m_path + u'/' + name);
}

FolderItem FolderItem::parent() const
{
    if (isNil())
        return {};
    return FolderItem(QFileInfo(m_path).absolutePath());
}

bool FolderItem::exists() const
{
    return !isNil() && QFileInfo::exists(m_path);
}

bool FolderItem::isFolder() const
{
    return !isNil() && QFileInfo(m_path).isDir();
}

} // namespace ferrovane
