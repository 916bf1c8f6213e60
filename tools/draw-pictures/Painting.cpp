#include "Painting.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <QImage>
#include <QPainterPathStroker>

namespace draw {

Tone tone(const char* top, const char* bottom, const char* rim)
{
    return {QColor(QLatin1String(top)), QColor(QLatin1String(bottom)), QColor(QLatin1String(rim))};
}

namespace palette {
Tone blue()
{
    return tone("#5eaaff", "#1f66d1", "#1a52a8");
}
Tone lightBlue()
{
    return tone("#8fe1fb", "#35aee0", "#2690bd");
}
Tone orange()
{
    return tone("#ffbb5c", "#ee7d12", "#c9650a");
}
Tone red()
{
    return tone("#ff7b70", "#d8372f", "#b32a23");
}
Tone green()
{
    return tone("#5ad98c", "#1f9a52", "#187d42");
}
Tone grey()
{
    return tone("#c9d0da", "#7d8796", "#5f6877");
}
Tone gold()
{
    return tone("#ffe07a", "#f5a81c", "#d18a08");
}
Tone slate()
{
    return tone("#8c9bb2", "#4b5a72", "#3c4960");
}
}

QLinearGradient verticalGradient(const QRectF& r, const Tone& t)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, t.top);
    g.setColorAt(1, t.bottom);
    return g;
}

namespace {

// One pass of a box blur over the alpha channel of a premultiplied black image.
void boxBlurAlpha(std::vector<int>& a, int w, int h, int r, bool horizontal)
{
    std::vector<int> out(a.size());
    const int n = horizontal ? w : h;
    const int lines = horizontal ? h : w;
    for (int line = 0; line < lines; ++line) {
        auto at = [&](int i) -> int& { return horizontal ? a[line * w + i] : a[i * w + line]; };
        auto put = [&](int i) -> int& { return horizontal ? out[line * w + i] : out[i * w + line]; };
        int sum = 0;
        for (int i = -r; i <= r; ++i)
            sum += (i >= 0 && i < n) ? at(i) : 0;
        for (int i = 0; i < n; ++i) {
            put(i) = sum / (2 * r + 1);
            const int leaving = i - r;
            const int entering = i + r + 1;
            if (leaving >= 0)
                sum -= at(leaving);
            if (entering < n)
                sum += at(entering);
        }
    }
    a.swap(out);
}

} // namespace

void softShadow(QPainter& p, const QPainterPath& path, qreal dx, qreal dy, qreal radius, int alpha)
{
    // Work in device pixels, so that the shadow falls down the screen whatever the painter's
    // rotation, and the blur is as wide at every scale.
    const QTransform t = p.transform();
    const qreal scale = std::hypot(t.m11(), t.m12());
    const QPainterPath device = t.map(path).translated(dx * scale, dy * scale);
    const qreal blur = radius * scale;
    const QRect area =
        device.boundingRect().adjusted(-2 * blur, -2 * blur, 2 * blur, 2 * blur).toAlignedRect();
    QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter q(&image);
        q.setRenderHint(QPainter::Antialiasing);
        q.fillPath(device.translated(-area.topLeft()), QColor(0, 0, 0, alpha));
    }
    const int w = image.width();
    const int h = image.height();
    std::vector<int> a(std::size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            a[std::size_t(y) * w + x] = qAlpha(image.pixel(x, y));
    const int r = std::max(1, int(std::lround(blur / 2)));
    for (int pass = 0; pass < 3; ++pass) {
        boxBlurAlpha(a, w, h, r, true);
        boxBlurAlpha(a, w, h, r, false);
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgba(0, 0, 0, a[std::size_t(y) * w + x]));
    p.save();
    p.resetTransform();
    p.drawImage(area.topLeft(), image);
    p.restore();
}

void fillToned(QPainter& p, const QPainterPath& path, const Tone& t, qreal rimWidth)
{
    p.fillPath(path, verticalGradient(path.boundingRect(), t));
    if (rimWidth <= 0)
        return;
    p.save();
    p.setClipPath(path, Qt::IntersectClip);
    p.setPen(QPen(t.rim, rimWidth * 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    p.restore();
}

void badge(QPainter& p, QPointF centre, qreal radius, const Tone& t)
{
    QPainterPath disc;
    disc.addEllipse(centre, radius, radius);
    softShadow(p, disc, 0, radius * 0.1, radius * 0.14, 110);
    fillToned(p, disc, t, 0.8);
    // A faint light along the upper half gives the face some depth.
    QPainterPath upper;
    upper.addEllipse(centre + QPointF(0, -radius * 0.05), radius - 1.2, radius - 1.2);
    QLinearGradient light(centre - QPointF(0, radius), centre);
    light.setColorAt(0, QColor(255, 255, 255, 110));
    light.setColorAt(1, QColor(255, 255, 255, 0));
    p.save();
    p.setClipPath(disc);
    p.setPen(QPen(QBrush(light), 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawPath(upper);
    p.restore();
}

void glyph(QPainter& p, const QPainterPath& path, const QColor& colour, int shadowAlpha)
{
    if (shadowAlpha > 0)
        p.fillPath(path.translated(0, 0.7), QColor(0, 0, 0, shadowAlpha));
    p.fillPath(path, colour);
}

QPainterPath rounded(const QPainterPath& path, qreal w)
{
    QPainterPathStroker s;
    s.setWidth(w);
    s.setJoinStyle(Qt::RoundJoin);
    s.setCapStyle(Qt::RoundCap);
    return s.createStroke(path).united(path).simplified();
}

QPainterPath polygon(std::initializer_list<QPointF> points)
{
    QPainterPath path;
    bool first = true;
    for (const QPointF& pt : points) {
        if (first)
            path.moveTo(pt);
        else
            path.lineTo(pt);
        first = false;
    }
    path.closeSubpath();
    return path;
}

QPainterPath stroked(const QPainterPath& path, qreal w, Qt::PenCapStyle cap)
{
    QPainterPathStroker s;
    s.setWidth(w);
    s.setJoinStyle(Qt::RoundJoin);
    s.setCapStyle(cap);
    return s.createStroke(path).simplified();
}

QPainterPath arcArrow(QPointF c, qreal r, qreal startDeg, qreal spanDeg, qreal width, qreal head)
{
    const qreal pi = 3.14159265358979323846;
    const qreal sign = spanDeg < 0 ? -1 : 1;
    // The head covers the last part of the arc.
    const qreal headDeg = (head * 0.55 / r) * 180 / pi;
    const qreal arcSpan = spanDeg - sign * headDeg;
    auto pointAt = [&](qreal deg) {
        const qreal a = deg * pi / 180;
        return QPointF(c.x() + r * std::cos(a), c.y() - r * std::sin(a));
    };
    QPainterPath arc;
    arc.moveTo(pointAt(startDeg));
    arc.arcTo(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), startDeg, arcSpan);
    QPainterPath shape = stroked(arc, width, Qt::FlatCap);
    const qreal e = (startDeg + arcSpan) * pi / 180;
    const QPointF base = pointAt(startDeg + arcSpan);
    const QPointF dir = QPointF(-std::sin(e), -std::cos(e)) * sign;
    const QPointF normal(-dir.y(), dir.x());
    const QPointF tip = base + dir * head;
    QPainterPath tri = polygon({base + normal * head * 0.85, tip, base - normal * head * 0.85});
    // Start the body a hair before the head, so the two overlap without a seam.
    return shape.united(rounded(tri, width * 0.35)).simplified();
}

QPainterPath star(QPointF c, qreal outer, qreal inner)
{
    const qreal pi = 3.14159265358979323846;
    QPainterPath path;
    for (int i = 0; i < 10; ++i) {
        const qreal r = (i % 2 == 0) ? outer : inner;
        const qreal a = -pi / 2 + i * pi / 5;
        const QPointF pt(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
        if (i == 0)
            path.moveTo(pt);
        else
            path.lineTo(pt);
    }
    path.closeSubpath();
    return path;
}

QPainterPath gear(QPointF c, qreal outer, qreal inner, qreal hole, int teeth)
{
    const qreal pi = 3.14159265358979323846;
    QPainterPath body;
    const qreal step = 2 * pi / teeth;
    for (int i = 0; i < teeth; ++i) {
        const qreal a = i * step;
        // Each tooth is a trapezium: wide at its root, narrower at its tip.
        const qreal root = step * 0.30;
        const qreal tip = step * 0.20;
        const QPointF pts[] = {
            {c.x() + inner * std::cos(a - root), c.y() + inner * std::sin(a - root)},
            {c.x() + outer * std::cos(a - tip), c.y() + outer * std::sin(a - tip)},
            {c.x() + outer * std::cos(a + tip), c.y() + outer * std::sin(a + tip)},
            {c.x() + inner * std::cos(a + root), c.y() + inner * std::sin(a + root)},
        };
        if (i == 0)
            body.moveTo(pts[0]);
        else
            body.lineTo(pts[0]);
        body.lineTo(pts[1]);
        body.lineTo(pts[2]);
        body.lineTo(pts[3]);
        // The rim between two teeth follows the root circle.
        const qreal nextA = (i + 1) * step - root;
        const qreal from = (a + root) * 180 / pi;
        const qreal to = nextA * 180 / pi;
        body.arcTo(QRectF(c.x() - inner, c.y() - inner, 2 * inner, 2 * inner), -from, -(to - from));
    }
    body.closeSubpath();
    QPainterPath holePath;
    holePath.addEllipse(c, hole, hole);
    return rounded(body, 0.8).subtracted(holePath);
}

} // namespace draw
