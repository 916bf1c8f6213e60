// Folding the work queue away with the disclosure triangle, and the rule that keeps the triangle
// and the queue in step with the window's height.
#include "windows/crawl/Dlg_Dumper.h"

#include <QLabel>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

namespace {
// The window's height with the queue folded away: just above the queue list.
int foldedHeight(const QTreeView* queue)
{
    return queue->geometry().top() - 1;
}
} // namespace

void Dlg_Dumper::ShowList(bool show)
{
    // A window resized from inside its own resize event may keep its content at the old size:
    // the change waits until the event is over.
    if (m_inResizeEvent) {
        QTimer::singleShot(0, this, [this, show] { ShowList(show); });
        return;
    }
    if (show) {
        setContentHeight(int(FullHeight));
        setMinimumSize(minimumBounds());
        // The restored minimum may have raised the height again.
        if (!isVisible())
            syncContent();
    } else {
        // The fold goes below the minimum height, which binds only the user's resizing.
        const int folded = foldedHeight(m_LB_Queue);
        setMinimumSize(minimumBounds().width(), folded + m_barsHeight);
        setContentHeight(folded);
    }
}

void Dlg_Dumper::DisclosureTriangle1_Opening()
{
    ShowList(false);
}

void Dlg_Dumper::DisclosureTriangle1_ValueChanged()
{
    ShowList(m_DisclosureTriangle1->isChecked());
}

void Dlg_Dumper::Event_Resized()
{
    const int height = contentSize().height();
    if (foldedHeight(m_LB_Queue) < height) {
        FullHeight = height;
        m_DisclosureTriangle1->setChecked(true);
    } else {
        m_DisclosureTriangle1->setChecked(false);
    }
    const bool shown = m_DisclosureTriangle1->isChecked();
    for (QWidget* control : std::initializer_list<QWidget*>{
             m_LB_Queue, m_StaticText8, m_StaticTiempo, m_StaticText9, m_StaticText1, m_StaticCurrentRate,
             m_StaticText6, m_StaticText4, m_StaticRate, m_StaticText5, m_StaticText3, m_ED_Errors})
        control->setVisible(shown);
}
