/*
 * Derives fonts from a copy of the application's font, leaving that font itself unchanged.
 */
#include "platform/widgets/Fonts.h"

#include <QApplication>

namespace ferrovane {

QFont systemFont(qreal pointSize, bool bold)
{
    QFont font = QApplication::font();
    if (pointSize > 0)
        font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

QFont smallSystemFont()
{
    QFont font = QApplication::font();
    const qreal size = font.pointSizeF() > 0 ? font.pointSizeF() : 10.0;
    // Rounded to half points, at least 7: 13 gives 11, 10 gives 8.46 and so 8.5.
    font.setPointSizeF(qMax(7.0, qRound(size * 11.0 / 13.0 * 2.0) / 2.0));
    return font;
}

} // namespace ferrovane
