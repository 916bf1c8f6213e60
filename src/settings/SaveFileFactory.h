// Whole-file replacement for the settings file and migrated files: the bytes go to a temporary
// file beside the target, which is renamed into place only once it is complete.
#pragma once

#include <memory>

#include <QByteArray>
#include <QSaveFile>
#include <QString>

#include "platform/Seam.h"

namespace ferrovane::settings {

// Makes the QSaveFile a replacement writes through; tests install one whose writes fail.
class SaveFileFactory {
public:
    virtual ~SaveFileFactory() = default;
    virtual std::unique_ptr<QSaveFile> create(const QString& path) = 0;
};

struct WriteResult {
    bool ok = false;
    // The system's reason when the write failed.
    QString error;
};

// Replaces the file at path with bytes, the new file private to the user (0600). On failure the
// file that was there stays whole.
WriteResult replaceFile(const QString& path, const QByteArray& bytes);

// Puts a save file whose bytes are all written in place: written out and checked first, so that a
// full disk leaves the old file as it was. On failure the temporary file is gone and the error
// is the system's reason.
WriteResult commitSaveFile(QSaveFile& file);

} // namespace ferrovane::settings

namespace ferrovane::platform {
template <>
settings::SaveFileFactory& Seam<settings::SaveFileFactory>::defaultInstance();
}
