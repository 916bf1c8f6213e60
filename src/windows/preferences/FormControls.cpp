/*
 * Converts between a control's container and the content area, and recolours controls through
 * their palettes, setting only the Active and Inactive groups.
 */
#include "windows/preferences/FormControls.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

namespace ferrovane::prefs {

void placeInContent(QWidget* control, QWidget* content, const QRect& rect)
{
    // The container's corner within content, which must be an ancestor of that container. With the
    // container at (20, 30), a rect at (50, 70) is set at (30, 40). It stays (0, 0) when content
    // itself is the parent.
    QPoint origin;
    if (QWidget* parent = control->parentWidget(); parent && parent != content)
        origin = parent->mapTo(content, QPoint(0, 0));
    control->setGeometry(rect.translated(-origin));
}

QRect contentRect(const QWidget* control, const QWidget* content)
{
    return QRect(control->mapTo(content, QPoint(0, 0)), control->size());
}

QFont boldFont(QFont font)
{
    font.setBold(true);
    return font;
}

void setTextColour(QWidget* control, const QColor& colour)
{
    QPalette palette = control->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::WindowText, colour);
        palette.setColor(group, QPalette::Text, colour);
        palette.setColor(group, QPalette::ButtonText, colour);
    }
    control->setPalette(palette);
}

void setFieldColours(QWidget* field, const QColor& background, const QColor& text)
{
    QPalette palette = field->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Base, background);
        palette.setColor(group, QPalette::Text, text);
    }
    field->setPalette(palette);
}

} // namespace ferrovane::prefs
