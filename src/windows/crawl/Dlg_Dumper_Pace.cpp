// The frames of a running crawl: the queue list, the address lists and the selections of their
// newest rows follow the crawl at a bounded rate, and the window repaints once per frame, so that
// a fast crawl does not spend its time laying out and painting long lists.
#include "windows/crawl/Dlg_Dumper.h"

#include <utility>

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

#include "windows/crawl/QueueListModel.h"

namespace {
constexpr int kFrameMs = 100;
} // namespace

void Dlg_Dumper::Interface_SetPaced(bool paced)
{
    if (paced == m_paced)
        return;
    m_paced = paced;
    if (paced) {
        if (!m_frameTimer) {
            m_frameTimer = new QTimer(this);
            m_frameTimer->setInterval(kFrameMs);
            connect(m_frameTimer, &QTimer::timeout, this, [this] { Interface_ShowFrame(); });
        }
        m_queueList->setPaced(true);
        m_frameTimer->start();
        return;
    }
    m_frameTimer->stop();
    m_queueList->setPaced(false);
    flushListRows();
    flushTexts();
    applySelections();
    if (m_repaintWaiting) {
        m_repaintWaiting = false;
        QCoreApplication::postEvent(this, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
    }
}

void Dlg_Dumper::Interface_ShowFrame()
{
    m_queueList->sync();
    flushListRows();
    flushTexts();
    applySelections();
    if (!m_repaintWaiting)
        return;
    m_repaintWaiting = false;
    m_inFrameRepaint = true;
    QEvent repaint(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(this, &repaint);
    m_inFrameRepaint = false;
}

void Dlg_Dumper::flushTexts()
{
    for (std::size_t i = 0; i < m_textGates.size(); ++i)
        if (std::exchange(m_textGates[i], {}).waiting)
            applyText(ferrovane::CrawlText(i), std::exchange(m_textsWaiting[i], {}));
    if (std::exchange(m_countersGate, {}).waiting)
        applyAddressCounters();
    if (std::exchange(m_barGate, {}).waiting)
        applyProgressBar(m_barWaiting);
}

bool Dlg_Dumper::event(QEvent* event)
{
    // Between frames a repaint waits for the next frame.
    if (event->type() == QEvent::UpdateRequest && m_paced && !m_inFrameRepaint) {
        m_repaintWaiting = true;
        return true;
    }
    return QMainWindow::event(event);
}
