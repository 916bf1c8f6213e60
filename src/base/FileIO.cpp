/*
 * Appends to files and creates folders with owner-only access, reporting failure through the
 * return value.
 */
#include "base/FileIO.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ferrovane::fileio {

AppendResult appendToFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append, kPrivateFile))
        return AppendResult::OpenFailed;
    const bool written = file.write(bytes) == bytes.size();
    file.close();
    // The error is read after close, since buffered bytes may be written, and fail, only then.
    return written && file.error() == QFileDevice::NoError ? AppendResult::Ok : AppendResult::WriteFailed;
}

bool makePrivateFolder(const QString& path)
{
    const QFileInfo info(path);
    if (info.isDir())
        return true;
    if (info.exists())
        return false;
    const QString parent = info.absolutePath();
    // For /a/b/c with only /a present, this makes b before c; the root, being its own parent, ends
    // the recursion.
    if (parent != info.absoluteFilePath() && !QFileInfo(parent).isDir() && !makePrivateFolder(parent))
        return false;
    // When mkdir fails because another process has just made the folder, the result is still true.
    if (!QDir().mkdir(info.absoluteFilePath(),
                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
        return QFileInfo(path).isDir();
    return true;
}

} // namespace ferrovane::fileio
