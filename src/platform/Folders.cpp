/*
 * Supplies the default folder lookup, a single object built on first use that asks Qt for each
 * path at every call and caches none.
 */
#include "platform/Folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace ferrovane::platform {

namespace {
class StandardFolders : public Folders {
public:
    QString preferences() const override
    {
        return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    }
    QString applicationSupport() const override
    {
        return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    }
    QString documents() const override
    {
        return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    }
    QString home() const override { return QDir::homePath(); }
    QString desktop() const override
    {
        return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    }
    QString temporary() const override { return QDir::tempPath(); }
    QString application() const override { return QCoreApplication::applicationDirPath(); }
    QStringList applicationData() const override
    {
        // cleanPath resolves the ".." by text alone: an executable in /usr/bin gives
        // /usr/share/ferrovane.
        QStringList folders{
            QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/ferrovane"))};
        for (const QString& data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
            folders << QDir::cleanPath(data + QStringLiteral("/ferrovane"));
        // With /usr/share among the data folders, that same path comes up twice; the first
        // occurrence stays, so the folder beside the executable keeps its precedence.
        folders.removeDuplicates();
        return folders;
    }
};
}

template <>
Folders& Seam<Folders>::defaultInstance()
{
    static StandardFolders folders;
    return folders;
}

} // namespace ferrovane::platform
