/*
 * Draws a picture unscaled from the widget's origin, then lends the same open painter to an
 * optional handler through asEvent(); the handler must not keep it.
 */
#include "windows/export/Canvas.h"

#include <QPainter>

#include "windows/export/EventGuard.h"

namespace ferrovane {

Canvas::Canvas(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TranslucentBackground);
}

void Canvas::setBackdrop(const QPixmap& picture)
{
    m_backdrop = picture;
    update();
}

void Canvas::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!m_backdrop.isNull())
        painter.drawPixmap(0, 0, m_backdrop);
    if (onPaint)
        asEvent([&] { onPaint(painter); });
}

} // namespace ferrovane
