// Solid pictures of known colours and sizes in place of the shipped artwork, so a test can
// tell by a pixel which picture a canvas drew.
#pragma once

#include <map>

#include <QColor>
#include <QPixmap>
#include <QWidget>

#include "app/Pictures.h"

namespace ferrovane::testing {

class SolidPictures : public PictureLoader {
public:
    struct Picture {
        QColor colour;
        QSize size;
    };
    SolidPictures() { forgetLoadedPictures(); }
    ~SolidPictures() override { forgetLoadedPictures(); }
    QPixmap load(const QString& name) override
    {
        const auto it = pictures.find(name);
        if (it == pictures.end())
            return {};
        QPixmap picture(it->second.size);
        picture.fill(it->second.colour);
        return picture;
    }
    std::map<QString, Picture> pictures;
};

// The colour widget shows at point, drawn as the window draws it.
inline QColor shownColour(QWidget* widget, QPoint point)
{
    return widget->grab().toImage().pixelColor(point);
}

} // namespace ferrovane::testing
