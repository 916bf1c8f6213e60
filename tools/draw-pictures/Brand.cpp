// The application icon, the default icon, the maker's logo and the about box's small pictures.
#include "Drawings.h"

#include <QFont>
#include <QFontMetricsF>

#include "Painting.h"

namespace draw {

namespace {

QPainterPath roundedRect(const QRectF& r, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

QPainterPath disc(QPointF c, qreal r)
{
    QPainterPath path;
    path.addEllipse(c, r, r);
    return path;
}

QPainterPath line(QPointF a, QPointF b)
{
    QPainterPath path;
    path.moveTo(a);
    path.lineTo(b);
    return path;
}

// The rounded tile every application icon sits on.
QPainterPath tile()
{
    return roundedRect(QRectF(8, 6, 112, 112), 26);
}

void tileFace(QPainter& p, const QPainterPath& face, const QColor& from, const QColor& to)
{
    softShadow(p, face, 0, 3, 4, 110);
    QLinearGradient fill(20, 6, 108, 118);
    fill.setColorAt(0, from);
    fill.setColorAt(1, to);
    p.fillPath(face, fill);
    // Light from above, fading out by the middle of the tile.
    QLinearGradient sheen(0, 6, 0, 70);
    sheen.setColorAt(0, QColor(255, 255, 255, 60));
    sheen.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillPath(face, sheen);
    p.save();
    p.setClipPath(face);
    p.setPen(QPen(QColor(255, 255, 255, 70), 2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(roundedRect(QRectF(8, 6, 112, 112), 26));
    p.restore();
}

} // namespace

void appIcon(QPainter& p)
{
    const QPainterPath face = tile();
    tileFace(p, face, QColor("#45b3f7"), QColor("#1b3d91"));

    // The envelope: the program gathers addresses.
    const QRectF env(24, 64, 80, 46);
    const QPainterPath envelope = roundedRect(env, 7);
    softShadow(p, envelope, 0, 3, 3.5, 120);
    QLinearGradient paper(env.topLeft(), env.bottomLeft());
    paper.setColorAt(0, QColor("#ffffff"));
    paper.setColorAt(1, QColor("#dfe8f4"));
    p.fillPath(envelope, paper);
    p.save();
    p.setClipPath(envelope);
    QPainterPath folds;
    folds.moveTo(24, 110);
    folds.lineTo(56, 86);
    folds.moveTo(104, 110);
    folds.lineTo(72, 86);
    p.fillPath(stroked(folds, 2.2), QColor("#cbd8ea"));
    QPainterPath flap;
    flap.moveTo(24, 64);
    flap.lineTo(64, 93);
    flap.lineTo(104, 64);
    flap.closeSubpath();
    QLinearGradient flapShade(0, 64, 0, 93);
    flapShade.setColorAt(0, QColor("#f3f7fc"));
    flapShade.setColorAt(1, QColor("#d5e1f0"));
    p.fillPath(flap, flapShade);
    p.fillPath(stroked(flap, 2.0), QColor("#b9c9df"));
    p.restore();

    // The vane: a pole standing on the envelope, an arrow turning on it, compass arms below.
    const QPainterPath pole = roundedRect(QRectF(61.5, 22, 5, 44), 2.5);
    const QPainterPath arms = stroked(line({44, 56}, {84, 56}), 3.0);
    QPainterPath ball = disc(QPointF(64, 20), 4.2);
    QTransform turn;
    turn.translate(64, 39);
    turn.rotate(-12);
    QPainterPath arrow = polygon({{-40, -11},
                                  {-28, -3},
                                  {20, -3.2},
                                  {18, -12},
                                  {41, 0},
                                  {18, 12},
                                  {20, 3.2},
                                  {-28, 3},
                                  {-40, 11},
                                  {-33, 0}});
    arrow = turn.map(rounded(arrow, 1.6));
    const QPainterPath hub = disc(QPointF(64, 39), 5.2);

    const QPainterPath whole = pole.united(arms).united(ball).united(arrow).united(hub);
    softShadow(p, whole, 0, 2.5, 3, 110);
    QLinearGradient steel(61, 0, 67, 0);
    steel.setColorAt(0, QColor("#ffffff"));
    steel.setColorAt(1, QColor("#c5d4e8"));
    p.fillPath(pole, steel);
    p.fillPath(arms, QColor("#e6eef8"));
    p.fillPath(stroked(line({44, 52}, {44, 60}), 2.4).united(stroked(line({84, 52}, {84, 60}), 2.4)),
               QColor("#e6eef8"));
    const Tone gold = tone("#ffd95c", "#f28a14", "#b86407");
    fillToned(p, arrow, gold, 1.0);
    // A lighter upper half on the arrow gives it a folded-metal look.
    p.save();
    p.setClipPath(arrow);
    QPainterPath upperHalf;
    upperHalf.addRect(QRectF(-50, -20, 100, 20));
    p.fillPath(turn.map(upperHalf), QColor(255, 255, 255, 55));
    p.restore();
    fillToned(p, hub, gold, 1.0);
    fillToned(p, ball, gold, 1.0);
    p.fillPath(disc(QPointF(64, 39), 1.8), QColor("#b86407"));
}

void appIconDefault(QPainter& p)
{
    const QPainterPath face = tile();
    tileFace(p, face, QColor("#e8ecf1"), QColor("#98a2b0"));
    // A generic program: a window with a title bar and a few blocks of content.
    const QRectF win(30, 32, 68, 58);
    const QPainterPath frame = roundedRect(win, 8);
    softShadow(p, frame, 0, 2.5, 3, 90);
    p.fillPath(frame, QColor("#ffffff"));
    p.save();
    p.setClipPath(frame);
    p.fillRect(QRectF(30, 32, 68, 13), QColor("#7c8797"));
    p.restore();
    for (int i = 0; i < 3; ++i)
        p.fillPath(disc(QPointF(39 + i * 7, 38.5), 2.2), QColor(255, 255, 255, 200));
    p.fillPath(roundedRect(QRectF(38, 52, 22, 30), 3), QColor("#c6ced9"));
    p.fillPath(stroked(line({66, 56}, {90, 56}), 3.2), QColor("#c6ced9"));
    p.fillPath(stroked(line({66, 65}, {90, 65}), 3.2), QColor("#c6ced9"));
    p.fillPath(stroked(line({66, 74}, {82, 74}), 3.2), QColor("#c6ced9"));
}

void logo(QPainter& p, bool inverted)
{
    // Two peaks, the maker's mark, then the name.
    const Tone back = inverted ? tone("#a9e6ff", "#5cc4f0", "#5cc4f0")
                               : tone("#7fd3f7", "#2fa6dc", "#2fa6dc");
    const Tone front = inverted ? tone("#8cc4ff", "#4f94f0", "#4f94f0")
                                : tone("#4f9df5", "#1a5cc4", "#1a5cc4");
    fillToned(p, rounded(polygon({{7.5, 17.2}, {13.6, 6.0}, {19.6, 17.2}}), 1.0), back, 0);
    fillToned(p, rounded(polygon({{0.8, 17.2}, {7.6, 3.2}, {14.4, 17.2}}), 1.0), front, 0);
    p.fillPath(
        rounded(polygon({{7.6, 3.2}, {9.8, 7.7}, {8.4, 7.0}, {7.6, 8.2}, {6.6, 7.0}, {5.4, 7.7}}), 0.6),
        Qt::white);

    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(14);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.2);
    const QString name = QStringLiteral("Talvenor");
    // Fit the name into the space right of the mark.
    while (QFontMetricsF(font).horizontalAdvance(name) > 66 && font.pixelSize() > 8)
        font.setPixelSize(font.pixelSize() - 1);
    QPainterPath text;
    text.addText(QPointF(23, 15.6), font, name);
    p.fillPath(text, inverted ? QColor("#f3f6fa") : QColor("#26303d"));
}

void toolsButton(QPainter& p)
{
    const QPainterPath face = roundedRect(QRectF(0.5, 0.5, 25, 17), 4.5);
    QLinearGradient fill(0, 0, 0, 18);
    fill.setColorAt(0, QColor("#ffffff"));
    fill.setColorAt(1, QColor("#e0e4ea"));
    p.fillPath(face, fill);
    p.setPen(QPen(QColor("#a3abb6"), 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawPath(face);
    const QColor ink("#535c6a");
    p.fillPath(gear(QPointF(9.5, 9), 5.6, 4.1, 1.7, 8), ink);
    p.fillPath(rounded(polygon({{16.6, 7.6}, {21.4, 7.6}, {19, 10.6}}), 0.8), ink);
}

void licenseShow(QPainter& p)
{
    const QPainterPath page = roundedRect(QRectF(1.5, 1.5, 10.5, 13), 1.3);
    QLinearGradient paper(0, 1.5, 0, 14.5);
    paper.setColorAt(0, QColor("#ffffff"));
    paper.setColorAt(1, QColor("#e9eef4"));
    p.fillPath(page, paper);
    p.setPen(QPen(QColor("#7d8796"), 0.9));
    p.setBrush(Qt::NoBrush);
    p.drawPath(roundedRect(QRectF(1.95, 1.95, 9.6, 12.1), 1.0));
    const QColor text("#9aa5b5");
    for (int i = 0; i < 3; ++i)
        p.fillPath(stroked(line({3.9, 4.6 + i * 2.3}, {i == 2 ? 7.0 : 9.6, 4.6 + i * 2.3}), 1.0), text);
    // The seal with its two ribbon tails.
    const Tone t = palette::red();
    p.fillPath(rounded(polygon({{10.0, 12.0}, {9.0, 15.4}, {10.6, 14.6}, {11.6, 12.6}}), 0.5), t.rim);
    p.fillPath(rounded(polygon({{12.6, 12.0}, {13.6, 15.4}, {12.0, 14.6}, {11.0, 12.6}}), 0.5), t.rim);
    p.fillPath(disc(QPointF(11.3, 10.6), 3.4), Qt::white);
    fillToned(p, disc(QPointF(11.3, 10.6), 2.8), t, 0.5);
}

void licenseResetPrefs(QPainter& p)
{
    const Tone t = palette::orange();
    const QPainterPath arrow = arcArrow(QPointF(8, 8.3), 5.2, 70, 280, 2.0, 3.0);
    p.fillPath(arrow, verticalGradient(QRectF(1, 1, 14, 14), t));
    p.fillPath(disc(QPointF(8, 8.3), 1.7), t.rim);
}

} // namespace draw
