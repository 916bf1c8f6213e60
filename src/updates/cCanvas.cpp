/*
 * Paints the backdrop and then lets the owner's handler draw over it, and offers left-button
 * presses to a second handler. Both handlers run inside asUnhandled, so a standard exception does
 * not pass through Qt's event dispatch, and either may be unset.
 */
#include "updates/cCanvas.h"

#include <QMouseEvent>
#include <QPainter>

#include "updates/Unhandled.h"

namespace ferrovane::updates {

cCanvas::cCanvas(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
}

void cCanvas::setBackdrop(const QPixmap& picture)
{
    m_backdrop = picture;
    update();
}

void cCanvas::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!m_backdrop.isNull())
        painter.drawPixmap(0, 0, m_backdrop);
    if (m_paint)
        asUnhandled([&] { m_paint(*this, painter); });
}

void cCanvas::mousePressEvent(QMouseEvent* event)
{
    // Stays false when there is no handler, another button was pressed or the handler threw, so in
    // those cases the press goes on to the parent widget.
    bool claimed = false;
    if (m_mouseDown && event->button() == Qt::LeftButton)
        asUnhandled([&] {
            const QPoint at = event->position().toPoint();
            claimed = m_mouseDown(*this, at.x(), at.y());
        });
    // A canvas that does not claim the press leaves the drag and the release to others.
    if (claimed)
        event->accept();
    else
        event->ignore();
}

} // namespace ferrovane::updates
