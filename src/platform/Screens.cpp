/*
 * Lists the desktop's screens and fits windows to them. A caller takes the free area for a
 * window's bounds from availableAreaFor and passes it to keepInside. Without screens that area is
 * empty, and keepInside then leaves the bounds alone.
 */
#include "platform/Screens.h"

#include <algorithm>

#include <QGuiApplication>
#include <QScreen>

namespace ferrovane::platform {

namespace {
class QtScreens : public Screens {
public:
    QList<ScreenArea> screens() const override
    {
        QList<ScreenArea> areas;
        // A program with only a QCoreApplication has no screens to ask for.
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            return areas;
        QScreen* primary = QGuiApplication::primaryScreen();
        if (primary)
            areas.append({primary->geometry(), primary->availableGeometry()});
        for (QScreen* screen : QGuiApplication::screens())
            if (screen != primary)
                areas.append({screen->geometry(), screen->availableGeometry()});
        return areas;
    }
};
} // namespace

template <>
Screens& Seam<Screens>::defaultInstance()
{
    static QtScreens screens;
    return screens;
}

QRect keepInside(QRect bounds, const QRect& area, const QMargins& frame)
{
    if (area.isEmpty())
        return bounds;
    const QRect inner = area.marginsRemoved(frame);
    bounds.setWidth(std::min(bounds.width(), inner.width()));
    bounds.setHeight(std::min(bounds.height(), inner.height()));
    // QRect's right() is left + width - 1, hence the + 1: with inner from 0 to 999 and a width of
    // 300, left may be at most 700. The size is cut first, since std::clamp needs a lower limit no
    // greater than the upper.
    bounds.moveLeft(std::clamp(bounds.left(), inner.left(), inner.right() - bounds.width() + 1));
    bounds.moveTop(std::clamp(bounds.top(), inner.top(), inner.bottom() - bounds.height() + 1));
    return bounds;
}

QRect availableAreaFor(const QRect& bounds)
{
    const QList<ScreenArea> all = screens().screens();
    if (all.isEmpty())
        return {};
    QRect best = all.first().available;
    qint64 bestShare = 0;
    for (const ScreenArea& s : all) {
        const QRect common = s.available.intersected(bounds);
        const qint64 share = common.isEmpty() ? 0 : qint64(common.width()) * common.height();
        // Strictly greater, so on equal shares the earlier screen wins, and the main screen stays
        // when nothing overlaps.
        if (share > bestShare) {
            best = s.available;
            bestShare = share;
        }
    }
    return best;
}

} // namespace ferrovane::platform
