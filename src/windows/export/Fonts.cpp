#include "windows/export/Fonts.h"

#include <algorithm>

#include <QGuiApplication>

namespace ferrovane {

QFont smallSystemFont()
{
    QFont font = QGuiApplication::font();
    // The small system font is about 11 points where the regular one has 13.
    if (font.pointSizeF() > 0)
        font.setPointSizeF(std::max(8.0, font.pointSizeF() * 11.0 / 13.0));
    return font;
}

} // namespace ferrovane
