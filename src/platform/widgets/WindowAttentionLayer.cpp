#include "platform/widgets/WindowAttentionLayer.h"

#include <QApplication>
#include <QWidget>

namespace ferrovane::platform {

int WindowAttentionLayer::install(NotificationRequest& request)
{
    if (request.nmMark) {
        // A duration of 0 keeps the mark until the window is activated.
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible())
                QApplication::alert(window, 0);
        }
    }
    if (request.nmSound == NotificationRequest::kAlertSound)
        QApplication::beep();
    return 0;
}

void WindowAttentionLayer::remove(NotificationRequest&)
{
    // Nothing to undo: the window system clears the mark when the user activates the window.
}

} // namespace ferrovane::platform
