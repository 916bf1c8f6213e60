// Names and descriptions for assistive technologies, taken from the captions users see.
#pragma once

class QComboBox;
class QLabel;
class QString;
class QWidget;

namespace ferrovane {

// A caption as a name: without a mnemonic's ampersand, line breaks, and a trailing colon or
// ellipsis ("&URL:" reads "URL").
QString nameFromCaption(const QString& caption);

// Gives control the caption that names it on screen as its accessible name.
void nameControl(QWidget* control, const QString& caption);

// Names a combo box that no label beside it names. On Linux a combo box reads its current
// choice as its name and takes what it is from a label that names it: an unseen label does.
void nameComboBox(QComboBox* box, const QString& caption);

// Says what a label that shows a figure stands for. A label's text is its accessible name, so
// the figure stays what a screen reader reads first; the caption goes into the description.
void describeFigure(QLabel* figure, const QString& caption);

} // namespace ferrovane
