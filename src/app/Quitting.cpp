/*
 * One flag, never cleared, ends the questions; once closeWithoutQuestions has set it, requestQuit
 * queues nothing.
 */
#include "app/Quitting.h"

#include <QApplication>
#include <QTimer>

namespace ferrovane {

namespace {
bool g_quitRequested = false;
}

bool quittingWithoutQuestions()
{
    return g_quitRequested;
}

void closeWithoutQuestions()
{
    g_quitRequested = true;
}

void requestQuit(int exitCode)
{
    if (g_quitRequested)
        return;
    g_quitRequested = true;
    // Deferred to the event loop so the caller returns first; the windows close before exit is
    // called.
    QTimer::singleShot(0, qApp, [exitCode] {
        QApplication::closeAllWindows();
        QCoreApplication::exit(exitCode);
    });
}

} // namespace ferrovane
