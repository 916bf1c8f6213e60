// Helpers the preferences forms share: placing a control by its position in the window's content
// area, the fonts and fixed colours of the forms, and running an event handler so that nothing
// unwinds through the toolkit's event dispatch.
#pragma once

#include <QColor>
#include <QFont>
#include <QRect>

#include "app/AsEvent.h"
#include "platform/widgets/Fonts.h"
#include "app/Main.h"

class QWidget;

namespace ferrovane::prefs {

// Places control at rect, given in content coordinates, whatever container holds it.
void placeInContent(QWidget* control, QWidget* content, const QRect& rect);
// The control's rectangle in content coordinates.
QRect contentRect(const QWidget* control, const QWidget* content);

// The platform's user-interface font, its small variant, and the bold variant of a font.
QFont boldFont(QFont font);

// Fixed text and background colours, in every appearance; a disabled control keeps the style's
// dimmed look.
void setTextColour(QWidget* control, const QColor& colour);
void setFieldColours(QWidget* field, const QColor& background, const QColor& text);

} // namespace ferrovane::prefs
