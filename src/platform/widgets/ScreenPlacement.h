// Every window wholly on the free area of a screen: a window placed past an edge (a stored
// corner from a larger screen, a dialog centred over a window partly off screen) is moved back
// inside, and one larger than the screen (a high scale factor) is cut down to it.
#pragma once

#include <QObject>

class QWidget;

namespace ferrovane::platform {

// Keeps one top-level window inside the screen that holds most of it. A window the program never
// placed keeps the place the window manager gives it; only its size is cut down when needed.
void keepOnScreen(QWidget* window);

// Applies keepOnScreen to every top-level window as the program shows it.
class WindowsOnScreen : public QObject {
public:
    explicit WindowsOnScreen(QObject* parent = nullptr)
        : QObject(parent)
    {
    }
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace ferrovane::platform
