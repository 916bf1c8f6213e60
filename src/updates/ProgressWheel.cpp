/*
 * Draws a ring of spokes and turns it with a timer. Each tick advances m_step and asks for a
 * repaint, and paintEvent derives every spoke's opacity from that step. The timer runs only
 * between the show and hide events.
 */
#include "updates/ProgressWheel.h"

#include <QPainter>

namespace ferrovane::updates {

namespace {
constexpr int kSpokes = 12;
}

// Twelve steps of 80 ms make one turn in 0.96 seconds.
ProgressWheel::ProgressWheel(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    m_timer.setInterval(80);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_step = (m_step + 1) % kSpokes;
        update();
    });
}

void ProgressWheel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal side = qMin(width(), height());
    painter.translate(width() / 2.0, height() / 2.0);
    QColor colour = palette().color(QPalette::WindowText);
    QPen pen;
    pen.setWidthF(qMax(1.5, side / 9.0));
    pen.setCapStyle(Qt::RoundCap);
    // Adding kSpokes keeps the remainder from going negative: at step 0, spoke 11 has age 1, not
    // -11. Opacity falls from 1.0 at age 0 to 0.25 at age 11.
    for (int i = 0; i < kSpokes; ++i) {
        // The spoke at the current step is darkest; the ones behind it fade.
        const int age = (m_step - i + kSpokes) % kSpokes;
        colour.setAlphaF(1.0 - 0.75 * age / (kSpokes - 1));
        pen.setColor(colour);
        painter.setPen(pen);
        painter.save();
        painter.rotate(i * 360.0 / kSpokes);
        painter.drawLine(QPointF(0, -side * 0.22), QPointF(0, -side * 0.44));
        painter.restore();
    }
}

void ProgressWheel::showEvent(QShowEvent*)
{
    m_timer.start();
}

// m_step is kept, so the wheel resumes where it stopped.
void ProgressWheel::hideEvent(QHideEvent*)
{
    m_timer.stop();
}

} // namespace ferrovane::updates
