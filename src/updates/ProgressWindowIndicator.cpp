/*
 * Passes progress calls on to the progress window. show fills the window and brings it up, while
 * setValue and close act only on one that is already open.
 */
#include "updates/ProgressWindowIndicator.h"

#include <QLabel>

#include "updates/Dlg_Progress.h"

namespace ferrovane::updates {

void ProgressWindowIndicator::show(const QString& text, int value, int maximum)
{
    auto& window = Dlg_Progress();
    window.ST_Status()->setText(text);
    window.ProgressBar1()->setBarMaximum(maximum);
    window.ProgressBar1()->setBarValue(value);
    window.show();
    // repaint draws at once, where update would wait for an event loop.
    window.repaint();
}

void ProgressWindowIndicator::setValue(int value)
{
    // The word class is needed because a function of the same name hides the type.
    if (class Dlg_Progress* window = Dlg_Progress::openWindow()) {
        window->ProgressBar1()->setBarValue(value);
        window->ProgressBar1()->repaint();
    }
}

void ProgressWindowIndicator::close()
{
    if (class Dlg_Progress* window = Dlg_Progress::openWindow())
        window->close();
}

void installProgressWindow()
{
    // Static because the seam is given its address and uses it after this function returns.
    static ProgressWindowIndicator indicator;
    platform::Seam<platform::ProgressIndicator>::set(&indicator);
}

} // namespace ferrovane::updates
