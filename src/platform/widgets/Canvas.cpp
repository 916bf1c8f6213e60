/*
 * Paints the stored picture first and the handler's drawing over it, and forwards presses and the
 * pointer's entry; each handler is tested before its call, so any may stay unset.
 */
#include "platform/widgets/Canvas.h"

#include <QMouseEvent>
#include <QPainter>

namespace ferrovane {

Canvas::Canvas(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void Canvas::setBackdrop(const QPixmap& picture)
{
    // The picture on show again (a crawl sends one for every row): nothing to repaint.
    if (!picture.isNull() && picture.cacheKey() == m_backdrop.cacheKey())
        return;
    m_backdrop = picture;
    update();
}

void Canvas::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!m_backdrop.isNull())
        painter.drawPixmap(0, 0, m_backdrop);
    if (onPaint)
        onPaint(painter);
}

void Canvas::mousePressEvent(QMouseEvent* event)
{
    // A press that is not taken falls to QWidget, which ignores it so that Qt offers it to the
    // parent.
    if (onMouseDown && onMouseDown(event->position().toPoint())) {
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void Canvas::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    if (onMouseEnter)
        onMouseEnter();
}

} // namespace ferrovane
