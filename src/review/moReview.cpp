#include "review/moReview.h"

#include <cmath>

#include <QDialog>

#include "base/Failure.h"
#include "platform/widgets/ScreenPlacement.h"
#include "review/Dlg_Review.h"
#include "review/ModalRunner.h"

namespace moReview {

void Ask_For_Review(QWidget* parent)
{
    // The remainder takes the sign of the count, so 0 and -25 are due and -15 is not.
    const bool due = !Reviewed && (LaunchCount == 15 || LaunchCount % 25 == 0);
    if (!due)
        return;
    Show_Dialog(Dlg_Review::instance(), parent, true);
}

void Show_Dialog(QDialog* dialog, QWidget* parent, bool modal)
{
    if (!dialog)
        throw ferrovane::NilObjectException();
    if (parent) {
        // Content areas, not frames: geometry(), and setGeometry() rather than move().
        const QRect p = parent->window()->geometry();
        const QRect d = dialog->geometry();
        const int top = int(std::trunc(p.top() + p.height() / 2.0 - d.height() / 2.0));
        const int left = int(std::trunc(p.left() + p.width() / 2.0 - d.width() / 2.0));
        dialog->setGeometry(left, top, d.width(), d.height());
        // Centred over a window that reaches past the screen's edge, it would too.
        ferrovane::platform::keepOnScreen(dialog);
    }
    if (modal)
        ferrovane::review::modalRunner().runModal(*dialog);
    else
        dialog->show();
}

} // namespace moReview

namespace ferrovane::platform {

namespace {
class DialogModalRunner : public review::ModalRunner {
public:
    void runModal(QDialog& dialog) override { dialog.exec(); }
};
} // namespace

template <>
review::ModalRunner& Seam<review::ModalRunner>::defaultInstance()
{
    static DialogModalRunner runner;
    return runner;
}

} // namespace ferrovane::platform
