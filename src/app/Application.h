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
};

// Quits after every window has closed, so their closing handlers save.
void requestQuit(int exitCode);

} // namespace ferrovane
