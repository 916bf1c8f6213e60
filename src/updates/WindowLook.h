// What the information windows and the progress window share of their look: fixed text colours,
// the version line and the application icon.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include "platform/widgets/Fonts.h"

class QLabel;
class QPainter;
class QRect;
class QWidget;

namespace ferrovane::updates {

// The product name's and the version line's colours, the same in light and dark appearance.
inline const QColor kNameColour{0x4F, 0x4F, 0x4F};
inline const QColor kVersionColour{0x2D, 0x53, 0x82};

// The application font at the size the system uses for small labels.
// The application font at pointSize points, bold or plain.
// Gives a label one fixed text colour in every appearance.
void setTextColour(QWidget* label, const QColor& colour);
// A label named name that shows plain text in font and colour, aligned so and never selectable.
QLabel* newPlainLabel(QWidget* parent, const char* name, const QFont& font, const QColor& colour,
                      Qt::Alignment alignment);

// The running version text, " 64bit", then " (SandBoxed)" while sandboxed.
QString versionLineText();
// Draws the application icon (the default icon while none is set) scaled into the whole
// area, each direction by itself; throws NilObjectException when neither picture is there.
void drawApplicationIcon(QPainter& painter, const QRect& area);

} // namespace ferrovane::updates
