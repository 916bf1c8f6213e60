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

// Quits after every window has closed, so their closing handlers save; from the call on no
// window asks anything before it closes (termination signals, the end of the session). Asking
// again while the quit is on its way changes nothing.
void requestQuit(int exitCode);

// The user's quit (File > Quit): the crawl windows close one by one, the front one first, each
// asking first when it holds addresses never exported; one the user keeps open keeps the program
// running. Once all have closed, as requestQuit.
void requestUserQuit(int exitCode);

// True once the program ends without asking: windows close as they are.
bool quittingWithoutQuestions();

} // namespace ferrovane
