// Reading the settings file whole. Tests install a reader that fails as an unreadable file does
// for a user who is not root (the tests run as root, who can read a file of mode 000).
#pragma once

#include <QByteArray>
#include <QString>

#include "platform/Seam.h"

namespace ferrovane::settings {

struct ReadResult {
    bool ok = false;
    QByteArray bytes;
    // The system's reason when the file could not be read.
    QString error;
};

class SettingsReader {
public:
    virtual ~SettingsReader() = default;
    virtual ReadResult read(const QString& path) = 0;
};

ReadResult readWholeFile(const QString& path);

} // namespace ferrovane::settings

namespace ferrovane::platform {
template <>
settings::SettingsReader& Seam<settings::SettingsReader>::defaultInstance();
}
