#include "platform/Screens.h"

#include <QGuiApplication>
#include <QScreen>

namespace ferrovane::platform {

namespace {
class QtScreens : public Screens {
public:
    QList<ScreenArea> screens() const override
    {
        QList<ScreenArea> areas;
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

} // namespace ferrovane::platform
