// The operating system's log.
#pragma once

#include <QString>
#include <QStringList>

#include "platform/Seam.h"

namespace ferrovane::platform {

// Code that logs reaches this through systemLog(), which looks up the installed log on each call.
class SystemLog {
public:
    virtual ~SystemLog() = default;
    // Writes one debug-level entry.
    virtual void debug(const QString& message) = 0;
};

inline SystemLog& systemLog()
{
    return Seam<SystemLog>::get();
}

// Keeps messages in memory in call order and writes nothing to the system's log.
class RecordingSystemLog : public SystemLog {
public:
    void debug(const QString& message) override { entries << message; }
    QStringList entries;
};

template <>
SystemLog& Seam<SystemLog>::defaultInstance();

} // namespace ferrovane::platform
