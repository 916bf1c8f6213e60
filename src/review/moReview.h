// The review offer: whether this launch offers the review window, and showing it centred on the
// first crawl window. The kept state is in moReview_State.h.
#pragma once

#include "settings/moReview_State.h"

class QDialog;
class QWidget;

namespace moReview {

// Offers the review window, modally, when this launch is due for it: the 15th launch and every
// launch whose number is divisible by 25, until a review has been accepted. Returns when the
// window has closed, or at once.
void Ask_For_Review(QWidget* parent);
// Centres dialog on parent (when given), each coordinate truncated toward zero, and shows it,
// modally when asked. Throws NilObjectException without a dialog.
void Show_Dialog(QDialog* dialog, QWidget* parent, bool modal);

} // namespace moReview
