/*
 * Gives labels and icons their common look: newPlainLabel builds a label and colours it through
 * setTextColour, while the version line and the icon are read from the application object at each
 * call.
 */
#include "updates/WindowLook.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QWidget>

#include "app/Main.h"
#include "app/Pictures.h"
#include "base/Failure.h"

namespace ferrovane::updates {

// All three colour groups are set, or the label would change colour when its window becomes
// inactive or the label is disabled.
void setTextColour(QWidget* label, const QColor& colour)
{
    QPalette palette = label->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::WindowText, colour);
        palette.setColor(group, QPalette::Text, colour);
    }
    label->setPalette(palette);
}

QLabel* newPlainLabel(QWidget* parent, const char* name, const QFont& font, const QColor& colour,
                      Qt::Alignment alignment)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    // Plain text is forced because a QLabel otherwise guesses, and would render text that looks
    // like HTML as markup.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    label->setAlignment(alignment);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    setTextColour(label, colour);
    return label;
}

// For example, "1.3.5 64bit (SandBoxed)".
QString versionLineText()
{
    QString line = App().Prefs_AppVersion + QStringLiteral(" 64bit");
    if (App().isSandBoxed)
        line += QStringLiteral(" (SandBoxed)");
    return line;
}

void drawApplicationIcon(QPainter& painter, const QRect& area)
{
    const QPixmap& set = App().Prefs_AppIcon;
    const QPixmap& picture = set.isNull() ? Icon_App_Default() : set;
    if (picture.isNull())
        throw NilObjectException();
    // The painter is not saved and restored, so smooth scaling stays on for whatever the caller
    // draws next.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(area, picture, picture.rect());
}

} // namespace ferrovane::updates
