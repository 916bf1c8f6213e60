// The system's icon for a kind of file, found from the file's name alone: nothing is read from
// or written to the disk.
#pragma once

#include <QPixmap>
#include <QString>
#include <QStringList>

#include "platform/Seam.h"

namespace ferrovane::platform {

class FileIcons {
public:
    virtual ~FileIcons() = default;
    // The icon of a file named fileName at size by size pixels; null when the system has none.
    // flags is passed on from the caller and means nothing on this system.
    virtual QPixmap iconForFile(const QString& fileName, int size, qint64 flags) = 0;
};

inline FileIcons& fileIcons()
{
    return Seam<FileIcons>::get();
}

// Gives a new picture for every request and records each request ("name@size"), for tests.
class RecordingFileIcons : public FileIcons {
public:
    QPixmap iconForFile(const QString& fileName, int size, qint64 flags) override;
    QStringList requests;
    // When false, the system has no icon for anything.
    bool available = true;
};

template <>
FileIcons& Seam<FileIcons>::defaultInstance();

} // namespace ferrovane::platform
