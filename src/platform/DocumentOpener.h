// Opening a document with the program the desktop associates with it.
#pragma once

#include <QString>
#include <QStringList>

#include "platform/Seam.h"

namespace ferrovane::platform {

class DocumentOpener {
public:
    virtual ~DocumentOpener() = default;
    // Asks the desktop to open the file or folder at path and bring its program to the front;
    // false when the desktop could not.
    virtual bool open(const QString& path) = 0;
};

inline DocumentOpener& documentOpener()
{
    return Seam<DocumentOpener>::get();
}

// Records each path it is asked to open.
class RecordingDocumentOpener : public DocumentOpener {
public:
    bool open(const QString& path) override
    {
        opened << path;
        return true;
    }
    QStringList opened;
};

// Opens through QDesktopServices (the desktop's handler for the file's type).
template <>
DocumentOpener& Seam<DocumentOpener>::defaultInstance();

} // namespace ferrovane::platform
