// A small progress display for work that runs before any window is open: a status text and a
// bar. The default shows nothing; the program installs a window at start-up.
#pragma once

#include <QString>
#include <QStringList>

#include "platform/Seam.h"

namespace ferrovane::platform {

class ProgressIndicator {
public:
    virtual ~ProgressIndicator() = default;
    // Opens the display with the status text and the bar at value of maximum.
    virtual void show(const QString& text, int value, int maximum) = 0;
    // Moves the bar and redraws it.
    virtual void setValue(int value) = 0;
    virtual void close() = 0;
};

inline ProgressIndicator& progressIndicator()
{
    return Seam<ProgressIndicator>::get();
}

// Records every call, one text per call: "show <text> <value>/<maximum>", "value <n>", "close".
class RecordingProgressIndicator : public ProgressIndicator {
public:
    void show(const QString& text, int value, int maximum) override
    {
        calls << QStringLiteral("show %1 %2/%3").arg(text).arg(value).arg(maximum);
    }
    void setValue(int value) override { calls << QStringLiteral("value %1").arg(value); }
    void close() override { calls << QStringLiteral("close"); }
    QStringList calls;
};

template <>
ProgressIndicator& Seam<ProgressIndicator>::defaultInstance();

} // namespace ferrovane::platform
