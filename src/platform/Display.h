// Whether the program can open windows, judged before Qt's platform is started: Qt aborts the
// whole process when its platform finds no display, so the program asks first.
#pragma once

#include <QString>
#include <QStringList>

namespace ferrovane::platform {

// What decides where windows go: the platform Qt is told to use (QT_QPA_PLATFORM, or the
// -platform argument, which wins) and the display variables.
struct DisplayEnvironment {
    QString platform;
    QString display;
    QString waylandDisplay;
};

// The environment of this process; arguments are the program's (without its name).
DisplayEnvironment displayEnvironment(const QStringList& arguments);

// False only when windows surely cannot open: a desktop platform (or none named) and no display
// variable for it. Platforms that draw off screen need none.
bool displayAvailable(const DisplayEnvironment& environment);

// Holds back what Qt reports while its platform starts. When the platform fails to start (a
// display named but not reachable), Qt would abort with a core dump: the program instead says
// so in one line and exits 1. Once started, what was held back is passed on.
class DisplayStartGuard {
public:
    explicit DisplayStartGuard(QString programName);
    ~DisplayStartGuard();
    // The platform started: hand what was held back to the usual output.
    void started();
    DisplayStartGuard(const DisplayStartGuard&) = delete;
    DisplayStartGuard& operator=(const DisplayStartGuard&) = delete;
};

// The one line a program without a display writes.
QString noDisplayMessage(const QString& programName, const DisplayEnvironment& environment);

} // namespace ferrovane::platform
