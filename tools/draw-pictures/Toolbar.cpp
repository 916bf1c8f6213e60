// The toolbar buttons: action buttons are round badges with a white glyph; the objects
// (documents, gear, server, pencil, lifebuoy) are drawn as themselves.
#include "Drawings.h"

#include "Painting.h"

namespace draw {

namespace {

// Shapes given in plain numbers below are mostly balanced about 16 as well, so moving this point
// alone would pull glyphs and badges apart.
const QPointF kCentre(16, 16);
constexpr qreal kBadge = 13;

QPainterPath roundedRect(qreal x, qreal y, qreal w, qreal h, qreal r)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(x, y, w, h), r, r);
    return path;
}

// arm is measured from the centre, so the bars are 2 * arm long, and a radius of half the
// thickness makes their ends round. plus(6.6, 3.0) reaches from 9.4 to 22.6 both ways.
QPainterPath plus(qreal arm, qreal thickness)
{
    QPainterPath path = roundedRect(kCentre.x() - arm, kCentre.y() - thickness / 2, 2 * arm, thickness,
                                    thickness / 2);
    // The bars are united rather than appended, since under the default odd-even rule the square
    // where they cross would be left unfilled.
    return path.united(
        roundedRect(kCentre.x() - thickness / 2, kCentre.y() - arm, thickness, 2 * arm, thickness / 2));
}

// A sheet of paper with its upper right corner folded; lines adds list rows.
void sheet(QPainter& p, QRectF r, qreal fold, const Tone& t, bool lines)
{
    // Five corners: the upper right one is replaced by a slanting cut, fold units long on each
    // side, which the flap drawn later fills in.
    const QPainterPath outline = rounded(polygon({r.topLeft(),
                                                  {r.right() - fold, r.top()},
                                                  {r.right(), r.top() + fold},
                                                  r.bottomRight(),
                                                  r.bottomLeft()}),
                                         1.4);
    softShadow(p, outline, 0, 0.8, 1.2, 90);
    QLinearGradient paper(r.topLeft(), r.bottomLeft());
    paper.setColorAt(0, QColor("#fbfeff"));
    paper.setColorAt(1, QColor("#d9f1fb"));
    p.fillPath(outline, paper);
    p.save();
    // The pen is centred on the outline, so with the outer half clipped away the 2.0 wide stroke
    // leaves a border of 1.0 inside the sheet's edge.
    p.setClipPath(outline);
    p.setPen(QPen(t.rim, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(outline);
    p.restore();
    const QPainterPath corner = rounded(
        polygon(
            {{r.right() - fold, r.top()}, {r.right() - fold, r.top() + fold}, {r.right(), r.top() + fold}}),
        1.0);
    fillToned(p, corner, t, 0.6);
    if (!lines)
        return;
    const qreal left = r.left() + 3.4;
    const qreal right = r.right() - 3.2;
    // Rows start 3.2 below the fold and repeat every 3.6 while they stay more than 3 above the
    // bottom edge. For the sheet in documentLightBlue this gives y 12.7, 16.3, 19.9 and 23.5; the
    // next, 27.1, is past the limit of 26.
    qreal y = r.top() + fold + 3.2;
    int row = 0;
    while (y < r.bottom() - 3) {
        QPainterPath dot;
        dot.addEllipse(QPointF(left + 0.8, y), 1.1, 1.1);
        p.fillPath(dot, t.bottom);
        QPainterPath line;
        line.moveTo(left + 3.4, y);
        // Only the fourth row is shortened, like the last line of a paragraph. The front sheet in
        // duplicateLightBlue has room for three rows, so all of its rows are full length.
        line.lineTo(row == 3 ? right - 4 : right, y);
        p.fillPath(stroked(line, 1.5), t.top.darker(115));
        y += 3.6;
        ++row;
    }
}

} // namespace

void runBlue(QPainter& p)
{
    badge(p, kCentre, kBadge, palette::blue());
    // The corners average to (16, 16), so the triangle's weight sits on the badge's centre
    // although its box lies to the right: (12.6 + 12.6 + 22.8) / 3 = 16.
    glyph(p, rounded(polygon({{12.6, 9.8}, {12.6, 22.2}, {22.8, 16}}), 2.4));
}

void pauseOrange(QPainter& p)
{
    badge(p, kCentre, kBadge, palette::orange());
    // The bars run from 10.8 to 14.6 and from 17.4 to 21.2, the same distance either side of x 16.
    glyph(p, roundedRect(10.8, 10, 3.8, 12, 1.5).united(roundedRect(17.4, 10, 3.8, 12, 1.5)));
}

void stopRed(QPainter& p)
{
    badge(p, kCentre, kBadge, palette::red());
    glyph(p, roundedRect(10.6, 10.6, 10.8, 10.8, 2.2));
}

void documentLightBlue(QPainter& p)
{
    sheet(p, QRectF(6.5, 3.5, 19, 25.5), 6, palette::lightBlue(), true);
}

void resetBlue(QPainter& p)
{
    badge(p, kCentre, kBadge, palette::blue());
    // 290 is 110 plus 180, so the second arrow repeats the first half a turn further round.
    const QPainterPath arrows = arcArrow(kCentre, 6.0, 110, 150, 2.3, 3.3)
                                    .united(arcArrow(kCentre, 6.0, 290, 150, 2.3, 3.3));
    glyph(p, arrows);
}

void exportGreen(QPainter& p)
{
    badge(p, kCentre, kBadge, palette::green());
    QPainterPath tray;
    tray.moveTo(10, 17.5);
    tray.lineTo(10, 21.8);
    tray.lineTo(22, 21.8);
    tray.lineTo(22, 17.5);
    QPainterPath shaft;
    shaft.moveTo(16, 18.2);
    shaft.lineTo(16, 9.6);
    QPainterPath head;
    head.moveTo(12.4, 13.0);
    head.lineTo(16, 9.4);
    head.lineTo(19.6, 13.0);
    // Each part is stroked as an open line and the results are united, because glyph takes a
    // single path. The shaft stops at y 18.2, clear of the tray's floor at 21.8.
    glyph(p, stroked(tray, 2.2).united(stroked(shaft, 2.2)).united(stroked(head, 2.2)));
}

void supportBlue(QPainter& p)
{
    QPainterPath outer;
    outer.addEllipse(kCentre, 13, 13);
    QPainterPath inner;
    inner.addEllipse(kCentre, 6.2, 6.2);
    // Subtracting the inner disc leaves a real hole, so whatever lies behind the picture shows
    // through the middle.
    const QPainterPath ring = outer.subtracted(inner);
    softShadow(p, ring, 0, 1.2, 1.6, 110);
    QLinearGradient white(0, 3, 0, 29);
    white.setColorAt(0, QColor("#ffffff"));
    white.setColorAt(1, QColor("#dfe6ee"));
    p.fillPath(ring, white);
    // Four coloured bands across the ring, between the white ones.
    const Tone t = palette::blue();
    QPainterPath bands;
    for (int i = 0; i < 4; ++i) {
        QPainterPath wedge;
        wedge.moveTo(kCentre);
        // Each wedge is 48 degrees wide and centred on a diagonal: the first runs from 21 to 69
        // degrees, which leaves white bands of 42 between them. The radius of 15 is larger than
        // the ring's 13, so the ring alone decides the outer edge when the two are intersected.
        wedge.arcTo(QRectF(1, 1, 30, 30), 45 + 90 * i - 24, 48);
        wedge.closeSubpath();
        bands = bands.united(wedge);
    }
    p.fillPath(ring.intersected(bands), verticalGradient(QRectF(3, 3, 26, 26), t));
    p.setPen(QPen(QColor("#5b7290"), 0.9));
    p.setBrush(Qt::NoBrush);
    // The radii are 13 - 0.45 and 6.2 + 0.45, half a pen inside each edge, so both outlines stay
    // within the ring.
    p.drawEllipse(kCentre, 12.55, 12.55);
    p.drawEllipse(kCentre, 6.65, 6.65);
}

void prefs(QPainter& p)
{
    const Tone metal = tone("#e4e8ee", "#858f9e", "#5a6372");
    const QPainterPath wheel = gear(kCentre, 13.4, 10.2, 4.3, 9);
    softShadow(p, wheel, 0, 1.2, 1.5, 110);
    fillToned(p, wheel, metal, 0.9);
    // A recessed hub around the hole.
    QPainterPath hub;
    hub.addEllipse(kCentre, 7.2, 7.2);
    QPainterPath hole;
    // The radius 4.3 is also passed to gear above; change both together, or the hub no longer
    // meets the edge of the hole.
    hole.addEllipse(kCentre, 4.3, 4.3);
    QLinearGradient hubShade(0, 9, 0, 23);
    // Dark at the top and light at the bottom, the way light falls into a hollow, which makes the
    // hub look sunken.
    hubShade.setColorAt(0, QColor("#8e98a7"));
    hubShade.setColorAt(1, QColor("#d8dde4"));
    p.fillPath(hub.subtracted(hole), hubShade);
    p.setPen(QPen(QColor(90, 99, 114, 160), 0.8));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(kCentre, 4.7, 4.7);
}

void duplicateLightBlue(QPainter& p)
{
    // The rear sheet is drawn first and has no rows; the front one, 7 to the right and 5.5 lower,
    // covers much of it.
    sheet(p, QRectF(4.5, 3, 16, 20.5), 5, palette::lightBlue(), false);
    sheet(p, QRectF(11.5, 8.5, 16, 20.5), 5, palette::lightBlue(), true);
}

void skipOrange(QPainter& p)
{
    badge(p, kCentre, kBadge, palette::orange());
    // Skip forward: two heads and a bar.
    const QPainterPath first = rounded(polygon({{9.6, 11.0}, {9.6, 21.0}, {15.2, 16.0}}), 1.8);
    const QPainterPath second = rounded(polygon({{15.2, 11.0}, {15.2, 21.0}, {20.8, 16.0}}), 1.8);
    const QPainterPath bar = roundedRect(20.4, 10.4, 2.6, 11.2, 1.3);
    glyph(p, first.united(second).united(bar));
}

void serverBlue(QPainter& p)
{
    const Tone t = palette::blue();
    QPainterPath all;
    for (int i = 0; i < 3; ++i)
        all = all.united(roundedRect(5.5, 4.5 + i * 8, 21, 6.6, 1.8));
    // One shadow for all three units, drawn before any is filled, so no unit casts a shadow on its
    // neighbour. The rectangles in the two loops must stay the same: y 4.5, 12.5 and 20.5, with
    // 1.4 between units.
    softShadow(p, all, 0, 1.0, 1.4, 100);
    for (int i = 0; i < 3; ++i) {
        const qreal y = 4.5 + i * 8;
        fillToned(p, roundedRect(5.5, y, 21, 6.6, 1.8), t, 0.8);
        QPainterPath led;
        led.addEllipse(QPointF(9.3, y + 3.3), 1.25, 1.25);
        p.fillPath(led, QColor("#7ff0a8"));
        for (int slot = 0; slot < 4; ++slot) {
            QPainterPath line;
            line.moveTo(14.5 + slot * 2.6, y + 1.9);
            line.lineTo(14.5 + slot * 2.6, y + 4.7);
            p.fillPath(stroked(line, 1.1), QColor(255, 255, 255, 150));
        }
    }
}

void addBlue(QPainter& p)
{
    badge(p, kCentre, kBadge, palette::blue());
    glyph(p, plus(6.6, 3.0));
}

void composingOrange(QPainter& p)
{
    p.save();
    // The pencil is laid out along the x axis around its own origin, and the painter then turns
    // it. The move must precede the turn, or the offset would be rotated as well. The point at
    // (-13.5, 0) ends up near (7, 25), at the lower left.
    p.translate(kCentre + QPointF(0.5, -0.5));
    p.rotate(-45);
    const qreal hw = 3.6;
    QPainterPath body = roundedRect(-6.5, -hw, 12.5, 2 * hw, 0.6);
    QPainterPath tip = polygon({{-13.5, 0}, {-6.5, -hw}, {-6.5, hw}});
    // Neighbouring parts overlap by 0.4 (the body ends at 6.0, this starts at 5.6) so that no gap
    // shows between them.
    QPainterPath ferrule = roundedRect(5.6, -hw, 3.0, 2 * hw, 0.4);
    QPainterPath eraser = roundedRect(8.2, -hw, 4.6, 2 * hw, 1.8);
    softShadow(p, body.united(tip).united(ferrule).united(eraser), 0.9, 0.9, 1.4, 100);
    // The body is shaded across its width, as a round pencil.
    QLinearGradient round(0, -hw, 0, hw);
    round.setColorAt(0.0, QColor("#ffcf7a"));
    round.setColorAt(0.45, QColor("#f59a1f"));
    round.setColorAt(1.0, QColor("#c9650a"));
    p.fillPath(body, round);
    QLinearGradient wood(0, -hw, 0, hw);
    wood.setColorAt(0, QColor("#fbe3bf"));
    wood.setColorAt(1, QColor("#d9b07a"));
    p.fillPath(tip, wood);
    // The lead follows the slope of the wood: 2.9 from the point, the tip's half width is 3.6 *
    // 2.9 / 7, about 1.5.
    p.fillPath(polygon({{-13.5, 0}, {-10.6, -1.5}, {-10.6, 1.5}}), QColor("#3a3f4a"));
    QLinearGradient steel(0, -hw, 0, hw);
    steel.setColorAt(0, QColor("#f1f3f6"));
    steel.setColorAt(1, QColor("#8a94a3"));
    p.fillPath(ferrule, steel);
    QLinearGradient rubber(0, -hw, 0, hw);
    rubber.setColorAt(0, QColor("#ffb3c4"));
    rubber.setColorAt(1, QColor("#e0607f"));
    // The ferrule is cut out because the eraser starts under it at 8.2 and, filled later, would
    // paint over the metal up to 8.6.
    p.fillPath(eraser.subtracted(ferrule), rubber);
    p.setPen(QPen(QColor(150, 80, 10, 160), 0.7));
    p.setBrush(Qt::NoBrush);
    // Outlining the union draws only the outer contour, with no lines where the parts meet.
    p.drawPath(body.united(tip).united(ferrule).united(eraser));
    p.restore();
}

void deleteRed(QPainter& p)
{
    badge(p, kCentre, kBadge, palette::red());
    QTransform turn;
    // QTransform applies the last call first: the centre is moved to the origin, turned by 45
    // degrees, and moved back. This makes addBlue's plus into a cross of the same size.
    turn.translate(kCentre.x(), kCentre.y());
    turn.rotate(45);
    turn.translate(-kCentre.x(), -kCentre.y());
    glyph(p, turn.map(plus(6.6, 3.0)));
}

} // namespace draw
