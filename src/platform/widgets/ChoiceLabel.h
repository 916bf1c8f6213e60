// A caption-less radio button and the label (and picture) beside it acting as one choice: a
// click on the label or the picture selects the button, and the label names the button for
// assistive technologies.
#pragma once

class QAbstractButton;
class QLabel;
class QWidget;

namespace ferrovane {

// Makes label (and picture, when given) select button when clicked, and gives button the
// label's text as its accessible name and the label as its buddy.
void labelChoice(QAbstractButton* button, QLabel* label, QWidget* picture = nullptr);

} // namespace ferrovane
