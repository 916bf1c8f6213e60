// Small file operations: each opens, writes and closes within the call and reports failure.
#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

namespace ferrovane::fileio {

// Owner read and write only: logs and settings files.
constexpr QFileDevice::Permissions kPrivateFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

enum class AppendResult { Ok, OpenFailed, WriteFailed };

// Appends bytes to path, creating the file with kPrivateFile when it does not exist.
AppendResult appendToFile(const QString& path, const QByteArray& bytes);

// Creates path and every missing parent as a folder with owner-only access.
bool makePrivateFolder(const QString& path);

} // namespace ferrovane::fileio
