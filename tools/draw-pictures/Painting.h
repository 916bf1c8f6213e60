// Small drawing helpers shared by the artwork: colour tones, gradients, soft shadows, rounded
// glyph shapes and arrows.
#pragma once

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>

namespace draw {

// A colour with the lighter and darker shades a gradient and a rim are made of.
struct Tone {
    QColor top;
    QColor bottom;
    QColor rim;
};

Tone tone(const char* top, const char* bottom, const char* rim);

// The palette every picture draws from, so the set reads as one family.
namespace palette {
Tone blue();
Tone lightBlue();
Tone orange();
Tone red();
Tone green();
Tone grey();
Tone gold();
Tone slate();
}

QLinearGradient verticalGradient(const QRectF& r, const Tone& t);

// A blurred shadow of path, offset by (dx, dy); radius is the blur in device-independent pixels.
void softShadow(QPainter& p, const QPainterPath& path, qreal dx, qreal dy, qreal radius, int alpha);

// Fills path with the tone's gradient and draws its rim inside the edge.
void fillToned(QPainter& p, const QPainterPath& path, const Tone& t, qreal rimWidth = 1.0);

// A round button face: shadow, gradient disc, rim and a faint highlight along the top.
void badge(QPainter& p, QPointF centre, qreal radius, const Tone& t);

// A white glyph with a faint shadow below it, as drawn on a badge.
void glyph(QPainter& p, const QPainterPath& path, const QColor& colour = Qt::white, int shadowAlpha = 60);

// path grown by w/2 with round joins: turns a sharp polygon into a rounded one.
QPainterPath rounded(const QPainterPath& path, qreal w);
QPainterPath polygon(std::initializer_list<QPointF> points);
// A stroke of path as an area (pen width w, round caps and joins).
QPainterPath stroked(const QPainterPath& path, qreal w, Qt::PenCapStyle cap = Qt::RoundCap);

// A circular arc from startDeg over spanDeg (counter-clockwise positive) with an arrow head at
// its end, as one area.
QPainterPath arcArrow(QPointF centre, qreal radius, qreal startDeg, qreal spanDeg, qreal width, qreal head);

// A five-pointed star.
QPainterPath star(QPointF centre, qreal outer, qreal inner);

// A gear with the given number of teeth and a hole.
QPainterPath gear(QPointF centre, qreal outer, qreal inner, qreal hole, int teeth);

} // namespace draw
