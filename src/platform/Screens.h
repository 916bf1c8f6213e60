// The screens: each one's whole area and the area left free by panels and docks, in global
// coordinates, the main screen first.
#pragma once

#include <QList>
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

inline Screens& screens() { return Seam<Screens>::get(); }

// A fixed set of screens, for tests.
class FixedScreens : public Screens {
public:
    FixedScreens() = default;
    FixedScreens(std::initializer_list<ScreenArea> areas) : areas(areas) {}
    QList<ScreenArea> screens() const override { return areas; }
    QList<ScreenArea> areas;
};

template <>
Screens& Seam<Screens>::defaultInstance();

} // namespace ferrovane::platform
