// The screens: each one's whole area and the area left free by panels and docks, in global
// coordinates, the main screen first.
#pragma once

#include <QList>
#include <QMargins>
#include <QRect>

#include "platform/Seam.h"

namespace ferrovane::platform {

struct ScreenArea {
    QRect geometry;
    QRect available;
};

class Screens {
public:
    virtual ~Screens() = default;
    virtual QList<ScreenArea> screens() const = 0;
};

inline Screens& screens()
{
    return Seam<Screens>::get();
}

// A fixed set of screens, for tests.
class FixedScreens : public Screens {
public:
    FixedScreens() = default;
    FixedScreens(std::initializer_list<ScreenArea> areas)
        : areas(areas)
    {
    }
    QList<ScreenArea> screens() const override { return areas; }
    QList<ScreenArea> areas;
};

template <>
Screens& Seam<Screens>::defaultInstance();

// A window's content bounds, moved and, where larger, cut down so that the window and its frame
// lie wholly inside area. An empty area leaves the bounds as they are.
QRect keepInside(QRect bounds, const QRect& area, const QMargins& frame = {});

// The free area of the screen that holds the largest part of bounds, or of the main screen when
// none holds any; empty when there are no screens.
QRect availableAreaFor(const QRect& bounds);

} // namespace ferrovane::platform
