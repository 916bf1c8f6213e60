// Status, row and menu icons: small, so shapes are simple and strokes sit near whole pixels.
#include "Drawings.h"

#include <cmath>

#include "Painting.h"

namespace draw {

namespace {

// Takes a centre and a radius, unlike roundedRect, which takes a top left corner: disc((10, 8),
// 7.3) covers x 2.7 to 17.3 and y 0.7 to 15.3.
QPainterPath disc(QPointF c, qreal r)
{
    QPainterPath path;
    path.addEllipse(c, r, r);
    return path;
}

QPainterPath roundedRect(qreal x, qreal y, qreal w, qreal h, qreal r)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(x, y, w, h), r, r);
    return path;
}

QPainterPath line(QPointF a, QPointF b)
{
    QPainterPath path;
    path.moveTo(a);
    path.lineTo(b);
    return path;
}

// Strokes the open path a, b, c and returns the result as a shape to fill, so a tick can be passed
// on as a mark like any other path. Both callers put b lowest, where the pen turns.
QPainterPath tick(QPointF a, QPointF b, QPointF c, qreal w)
{
    QPainterPath path;
    path.moveTo(a);
    path.lineTo(b);
    path.lineTo(c);
    return stroked(path, w);
}

// A small server: three stacked units with a lamp and a slot each.
void serverUnits(QPainter& p, QRectF r, int units)
{
    const Tone t = palette::blue();
    const qreal gap = 1.0;
    // The gaps between units come off the height before it is shared out, so the last unit ends
    // exactly at r's bottom. For server's 14 high rectangle and 3 units, h is (14 - 2) / 3 = 4 and
    // the units start at y 1, 6 and 11.
    const qreal h = (r.height() - gap * (units - 1)) / units;
    for (int i = 0; i < units; ++i) {
        const qreal y = r.top() + i * (h + gap);
        fillToned(p, roundedRect(r.left(), y, r.width(), h, 1.1), t, 0.6);
        p.fillPath(disc(QPointF(r.left() + 2.2, y + h / 2), 0.8), QColor("#8af5b4"));
        p.fillPath(stroked(line({r.left() + 4.6, y + h / 2}, {r.right() - 2.0, y + h / 2}), 0.9),
                   QColor(255, 255, 255, 170));
    }
}

// A person's head and shoulders.
QPainterPath person(QPointF head, qreal scale)
{
    QPainterPath path = disc(head, 2.7 * scale);
    QPainterPath shoulders;
    // The head reaches 2.7 below its centre and the shoulders begin at 3.9, which leaves a gap of
    // 1.2, all times scale. At scale 1 with the head at (6.3, 4.2), the figure spans x 1.0 to 11.6
    // and y 1.5 to 14.1.
    const qreal top = head.y() + 3.9 * scale;
    const qreal bottom = head.y() + 9.9 * scale;
    const qreal half = 5.3 * scale;
    shoulders.moveTo(head.x() - half, bottom);
    // The first control point stands straight above the lower corner and the second is level with
    // the top, so the side rises upright and meets its mirror image at the neck without a kink.
    // The 0.8 is not multiplied by scale.
    shoulders.cubicTo(head.x() - half, top + 0.8, head.x() - 2.6 * scale, top, head.x(), top);
    shoulders.cubicTo(head.x() + 2.6 * scale, top, head.x() + half, top + 0.8, head.x() + half, bottom);
    shoulders.closeSubpath();
    return path.united(shoulders);
}

// The small round mark at the lower right of a recipient icon.
void recipientBadge(QPainter& p, const Tone& t, const QPainterPath& mark)
{
    const QPointF c(11.9, 11.6);
    // The white disc is 0.8 wider all round than the coloured one drawn over it, and the ring left
    // visible parts the badge from the figure. It has to come after the figure and before the
    // mark. The mark is given in picture coordinates, so callers centre it near c themselves.
    p.fillPath(disc(c, 4.3), Qt::white);
    fillToned(p, disc(c, 3.5), t, 0.5);
    p.fillPath(mark, Qt::white);
}

void starPicture(QPainter& p, const Tone& t, bool shadow)
{
    const QPainterPath shape = rounded(star(QPointF(11.5, 12.2), 10.3, 4.4), 1.8);
    // Drawn before the shape so that it lies beneath it.
    if (shadow)
        softShadow(p, shape, 0, 0.8, 1.0, 90);
    fillToned(p, shape, t, 0.8);
    // A soft sheen on the upper half.
    p.save();
    // The clip ends the sheen in a straight edge at y 11, while the shape itself keeps it inside
    // the star. Without the save and restore around it, later drawing with this painter would be
    // clipped too.
    p.setClipRect(QRectF(0, 0, 23, 11));
    p.fillPath(shape, QColor(255, 255, 255, 45));
    p.restore();
}

} // namespace

void note(QPainter& p)
{
    const QPointF c(10, 8);
    fillToned(p, disc(c, 7.3), palette::blue(), 0.6);
    // The dot ends at y 5.9 and the stem starts at 6.5, so the two stay apart and read as a letter
    // i.
    p.fillPath(disc(QPointF(10, 4.7), 1.2).united(roundedRect(9.0, 6.5, 2.0, 5.7, 0.9)), Qt::white);
}

void stop(QPainter& p)
{
    const qreal pi = 3.14159265358979323846;
    QPainterPath octagon;
    for (int i = 0; i < 8; ++i) {
        // Starting an eighth of pi round puts corners at 22.5, 67.5 degrees and so on, which gives
        // flat sides at the top, bottom, left and right. Those sides lie 7.6 * cos(22.5°), about
        // 7.02, from the centre, so the sign spans y 0.98 to 15.02.
        const qreal a = pi / 8 + i * pi / 4;
        const QPointF pt(10 + 7.6 * std::cos(a), 8 + 7.6 * std::sin(a));
        // The first corner must open the path: a lineTo on an empty path would start from (0, 0).
        if (i == 0)
            octagon.moveTo(pt);
        else
            octagon.lineTo(pt);
    }
    octagon.closeSubpath();
    fillToned(p, rounded(octagon, 0.8), palette::red(), 0.6);
    p.fillPath(roundedRect(5.8, 6.9, 8.4, 2.4, 1.0), Qt::white);
}

void alert(QPainter& p)
{
    const QPainterPath triangle = rounded(polygon({{8, 1.6}, {14.8, 13.9}, {1.2, 13.9}}), 1.8);
    fillToned(p, triangle, tone("#ffdc5e", "#f0a30a", "#c48306"), 0.6);
    const QColor ink("#4a3300");
    p.fillPath(roundedRect(7.15, 5.0, 1.7, 5.0, 0.85), ink);
    p.fillPath(disc(QPointF(8, 11.9), 1.0), ink);
}

void server(QPainter& p)
{
    serverUnits(p, QRectF(2, 1, 12, 14), 3);
}

void plugged(QPainter& p)
{
    const Tone t = palette::green();
    // Both leads go down first because the bodies cover their inner ends: the left body starts at
    // 3.5 and the right one ends at 17.5. Everything is centred on y 5.5.
    p.fillPath(stroked(line({0.5, 5.5}, {4.5, 5.5}), 1.8), t.rim);
    p.fillPath(stroked(line({17, 5.5}, {21.5, 5.5}), 1.8), t.rim);
    fillToned(p, roundedRect(3.5, 2.0, 7.0, 7.0, 1.6), t, 0.6);
    fillToned(p, roundedRect(10.0, 0.8, 7.5, 9.4, 2.0), t, 0.6);
    // The right body starts at 10.0 and overlaps the left one, which ends at 10.5; this pale line
    // marks the joint there.
    p.fillPath(stroked(line({10.5, 2.3}, {10.5, 8.7}), 0.8), QColor(255, 255, 255, 150));
}

void unplugged(QPainter& p)
{
    const Tone t = palette::grey();
    p.fillPath(stroked(line({0.5, 5.5}, {3.5, 5.5}), 1.8), t.rim);
    p.fillPath(stroked(line({18.5, 5.5}, {21.5, 5.5}), 1.8), t.rim);
    fillToned(p, roundedRect(2.5, 2.0, 6.0, 7.0, 1.6), t, 0.6);
    // Flat caps end the pins exactly at x 10.6, leaving 1.9 clear before the other body at 12.5.
    p.fillPath(stroked(line({8.5, 3.9}, {10.6, 3.9}), 1.2, Qt::FlatCap), t.rim);
    p.fillPath(stroked(line({8.5, 7.1}, {10.6, 7.1}), 1.2, Qt::FlatCap), t.rim);
    fillToned(p, roundedRect(12.5, 0.8, 6.5, 9.4, 2.0), t, 0.6);
    // The holes are centred on y 3.9 and 7.1, the heights of the pins; move them together.
    p.fillPath(roundedRect(13.4, 3.3, 1.4, 1.2, 0.4).united(roundedRect(13.4, 6.5, 1.4, 1.2, 0.4)),
               QColor("#3c4450"));
}

void locked(QPainter& p)
{
    QPainterPath shackle;
    shackle.moveTo(5.0, 8.0);
    shackle.lineTo(5.0, 5.4);
    // Qt counts angles anticlockwise from three o'clock, so 180 with a sweep of -180 runs from the
    // left leg over the top to (11, 5.4), where the right leg begins.
    shackle.arcTo(QRectF(5.0, 2.4, 6.0, 6.0), 180, -180);
    shackle.lineTo(11.0, 8.0);
    // Filled before the body, which starts at y 7.2 and hides the flat ends of the legs at 8.0.
    p.fillPath(stroked(shackle, 1.7, Qt::FlatCap), QColor("#6b7482"));
    fillToned(p, roundedRect(2.8, 7.2, 10.4, 7.6, 1.7), tone("#dfe3e8", "#8d97a5", "#5f6877"), 0.6);
    p.fillPath(disc(QPointF(8, 10.3), 1.15).united(roundedRect(7.45, 10.3, 1.1, 2.5, 0.4)),
               QColor("#3c4450"));
}

void doubleArrow(QPainter& p)
{
    // A middle grey reads on light and dark forms alike.
    const QColor ink("#6e7785");
    // The two heads mirror each other about y 7, with 2.8 between their bases.
    p.fillPath(rounded(polygon({{3.2, 5.6}, {8.8, 5.6}, {6, 2.4}}), 1.0), ink);
    p.fillPath(rounded(polygon({{3.2, 8.4}, {8.8, 8.4}, {6, 11.6}}), 1.0), ink);
}

void menuServer(QPainter& p)
{
    const QPointF c(8, 8);
    const QPainterPath globe = disc(c, 6.9);
    fillToned(p, globe, tone("#6cc3ff", "#1f6fd1", "#1a57a8"), 0.6);
    p.save();
    // The lines below run past the edge on purpose: at y 4.8 the globe spans only about 1.9 to
    // 14.1, and the clip cuts each line off at the rim.
    p.setClipPath(globe);
    p.setPen(QPen(QColor(255, 255, 255, 200), 0.9));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, 3.0, 6.9);
    p.drawLine(QPointF(8, 1), QPointF(8, 15));
    p.drawLine(QPointF(1, 8), QPointF(15, 8));
    p.drawLine(QPointF(1.5, 4.8), QPointF(14.5, 4.8));
    p.drawLine(QPointF(1.5, 11.2), QPointF(14.5, 11.2));
    p.restore();
}

void menuWebPage(QPainter& p)
{
    const QPainterPath window = roundedRect(1.5, 2.5, 13, 11, 1.8);
    QLinearGradient paper(0, 2.5, 0, 13.5);
    paper.setColorAt(0, QColor("#ffffff"));
    paper.setColorAt(1, QColor("#e8eef5"));
    p.fillPath(window, paper);
    p.save();
    // Clipping to the window gives the square-cornered title band the window's rounded upper
    // corners.
    p.setClipPath(window);
    p.fillRect(QRectF(1.5, 2.5, 13, 3.2), verticalGradient(QRectF(1.5, 2.5, 13, 3.2), palette::blue()));
    p.restore();
    p.setPen(QPen(QColor("#6d7888"), 0.9));
    p.setBrush(Qt::NoBrush);
    // Inset by 0.45, half the pen's width, so the outer edge of the frame falls on the window's
    // edge: 1.95 - 0.45 = 1.5.
    p.drawPath(roundedRect(1.95, 2.95, 12.1, 10.1, 1.5));
    const QColor text("#8d9ab0");
    p.fillPath(stroked(line({4, 8.0}, {12, 8.0}), 1.1), text);
    p.fillPath(stroked(line({4, 10.6}, {9.5, 10.6}), 1.1), text);
}

void okThick(QPainter& p)
{
    fillToned(p, disc(QPointF(8, 8), 7.2), palette::green(), 0.6);
    p.fillPath(tick({4.5, 8.3}, {7.0, 10.8}, {11.5, 5.6}, 2.0), Qt::white);
}

void koThick(QPainter& p)
{
    fillToned(p, disc(QPointF(8, 8), 7.2), palette::red(), 0.6);
    p.fillPath(
        stroked(line({5.4, 5.4}, {10.6, 10.6}), 2.0).united(stroked(line({10.6, 5.4}, {5.4, 10.6}), 2.0)),
        Qt::white);
}

void cards(QPainter& p)
{
    const Tone back = tone("#ffe2a8", "#f2b350", "#c98a20");
    const Tone front = palette::orange();
    fillToned(p, roundedRect(4.5, 1.5, 10.5, 8.0, 1.4), back, 0.6);
    const QPainterPath card = roundedRect(1.0, 6.0, 10.5, 8.5, 1.4);
    // A hard copy of the front card, shifted by 0.6, darkens the back card along the overlap and
    // keeps the two apart. It must lie between them in the drawing order.
    p.fillPath(card.translated(0.6, 0.6), QColor(0, 0, 0, 50));
    fillToned(p, card, front, 0.6);
    p.fillPath(disc(QPointF(3.9, 9.2), 1.2), Qt::white);
    p.fillPath(stroked(line({6.2, 8.6}, {9.6, 8.6}), 1.0), Qt::white);
    p.fillPath(stroked(line({3.0, 12.0}, {9.6, 12.0}), 1.0), QColor(255, 255, 255, 210));
}

void recipientVerified(QPainter& p)
{
    fillToned(p, person(QPointF(6.3, 4.2), 1.0), palette::slate(), 0.5);
    recipientBadge(p, palette::green(), tick({10.2, 11.7}, {11.4, 12.9}, {13.6, 10.3}, 1.25));
}

void recipientUnsubscribed(QPainter& p)
{
    fillToned(p, person(QPointF(6.3, 4.2), 1.0), palette::slate(), 0.5);
    recipientBadge(p, palette::red(), stroked(line({10.2, 11.6}, {13.6, 11.6}), 1.4));
}

void recipientDuplicate(QPainter& p)
{
    fillToned(p, person(QPointF(9.6, 3.6), 0.85), tone("#c3ccda", "#8593a8", "#6b788c"), 0.5);
    const QPainterPath front = person(QPointF(5.6, 4.8), 0.95);
    // The white layer covers the rear figure before the front one is toned, so the order is rear
    // figure, white, front figure, badge.
    p.fillPath(rounded(front, 1.6), Qt::white);
    fillToned(p, front, palette::slate(), 0.5);
    recipientBadge(p, palette::orange(),
                   stroked(line({10.3, 10.6}, {13.5, 10.6}), 1.1)
                       .united(stroked(line({10.3, 12.7}, {13.5, 12.7}), 1.1)));
}

void starOff(QPainter& p)
{
    // All three stars share starPicture's geometry, so swapping one for another changes colour and
    // shadow but not position.
    starPicture(p, tone("#f4f5f7", "#d5d9df", "#a9b1bc"), false);
}

void starOn(QPainter& p)
{
    starPicture(p, palette::gold(), true);
}

void starBlue(QPainter& p)
{
    starPicture(p, palette::blue(), true);
}

} // namespace draw
