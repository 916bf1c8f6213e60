/*
 * Turns Qt's paint, enter and press events into calls of the attached handlers, each run through
 * asEvent so that a standard exception does not reach Qt's dispatch; an event without a handler
 * draws or reports nothing.
 */
#include "review/PaintCanvas.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>

#include "review/ReviewEvents.h"

namespace ferrovane::review {

PaintCanvas::PaintCanvas(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void PaintCanvas::paintEvent(QPaintEvent*)
{
    if (!onPaint)
        return;
    QPainter painter(this);
    asEvent([&] { onPaint(painter); });
}

void PaintCanvas::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    if (onMouseEnter)
        asEvent([&] { onMouseEnter(); });
}

void PaintCanvas::mousePressEvent(QMouseEvent* event)
{
    // Stays false without a handler or when the handler throws, so the press is ignored and Qt
    // offers it to the parent widget.
    bool claimed = false;
    if (onMouseDown)
        asEvent([&] { claimed = onMouseDown(int(event->position().x()), int(event->position().y())); });
    if (claimed)
        event->accept();
    else
        event->ignore();
}

void drawStretched(QPainter& painter, const QWidget& canvas, const QPixmap& picture)
{
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(QRectF(0, 0, canvas.width(), canvas.height()), picture, QRectF(picture.rect()));
}

} // namespace ferrovane::review
