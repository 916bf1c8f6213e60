/*
 * Fits windows to the screen at the moment they are shown. The event filter passes shown widgets
 * to keepOnScreen, which skips those that are not ordinary windows, such as menus and tooltips. It
 * then compares the present geometry with the fitted one and touches the window only if they
 * differ.
 */
#include "platform/widgets/ScreenPlacement.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

#include "platform/Screens.h"

namespace ferrovane::platform {

namespace {

// The frame around the content, once the window system has told; nothing before the first show.
QMargins frameOf(const QWidget* window)
{
    const QWindow* handle = window->windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}

bool placedWindow(const QWidget* widget)
{
    if (!widget->isWindow())
        return false;
    switch (widget->windowType()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Sheet:
    case Qt::Tool:
        return true;
    default:
        return false;
    }
}

} // namespace

void keepOnScreen(QWidget* window)
{
    if (!window || !placedWindow(window))
        return;
    const QRect bounds = window->geometry();
    const QRect area = availableAreaFor(bounds);
    if (area.isEmpty())
        return;
    const QMargins frame = frameOf(window);
    QRect kept = keepInside(bounds, area, frame);
    // Puts the position back for a window that was not placed, so being off the edge alone leaves
    // it equal to bounds.
    if (!window->testAttribute(Qt::WA_Moved))
        kept.moveTopLeft(bounds.topLeft());
    if (kept == bounds)
        return;
    // A minimum larger than the screen would undo the cut.
    window->setMinimumSize(window->minimumSize().boundedTo(kept.size()));
    // setGeometry would mark the window as moved, so an unplaced one is resized instead.
    if (window->testAttribute(Qt::WA_Moved))
        window->setGeometry(kept);
    else
        window->resize(kept.size());
}

bool WindowsOnScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && !event->spontaneous() && watched->isWidgetType())
        keepOnScreen(static_cast<QWidget*>(watched));
    return false;
}

} // namespace ferrovane::platform
