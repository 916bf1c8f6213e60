// The Qt application: the last-resort failure handler and the events the menus follow.
#pragma once

#include <QApplication>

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

// Quits after every window has closed, so their closing handlers save. Asking again while the
// quit is on its way changes nothing.
void requestQuit(int exitCode);

} // namespace ferrovane
