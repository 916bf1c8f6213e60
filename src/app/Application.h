// The Qt application: the last-resort failure handler and the events the menus follow.
#pragma once

#include <QApplication>

#include "app/Quitting.h"

namespace ferrovane {

class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);

    // Nothing may unwind through Qt's event dispatch: every exception ends here.
    bool notify(QObject* receiver, QEvent* event) override;

    // Logout, shutdown and termination signals end the program as File > Quit does, so every
    // window stores its state first.
    void quitWithTheSession();
};

// The user's quit (File > Quit): the crawl windows close one by one, the front one first, each
// asking first when it holds addresses never exported; one the user keeps open keeps the program
// running. Once all have closed, as requestQuit.
void requestUserQuit(int exitCode);

} // namespace ferrovane
