/*
 * Builds a small window by hand and draws it at once with repaint(). show must come before
 * setValue, which does nothing without a window.
 */
#include "platform/widgets/ProgressWindow.h"

#include <QLabel>
#include <QProgressBar>

namespace ferrovane::platform {

void ProgressWindow::show(const QString& text, int value, int maximum)
{
    // A second show replaces the window, so at most one is open.
    close();
    auto* window = new QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    window->setObjectName(QStringLiteral("Dlg_Progress"));
    window->setWindowTitle(QStringLiteral("Progress"));
    window->setFixedSize(400, 64);
    auto* status = new QLabel(window);
    status->setObjectName(QStringLiteral("ST_Status"));
    status->setTextFormat(Qt::PlainText);
    status->setGeometry(20, 8, 360, 20);
    status->setText(text);
    auto* bar = new QProgressBar(window);
    bar->setObjectName(QStringLiteral("ProgressBar1"));
    bar->setGeometry(20, 34, 360, 20);
    bar->setTextVisible(false);
    bar->setRange(0, maximum);
    bar->setValue(value);
    m_window = window;
    m_status = status;
    m_bar = bar;
    window->show();
    window->repaint();
}

void ProgressWindow::setValue(int value)
{
    if (!m_bar)
        return;
    m_bar->setValue(value);
    // Start-up runs no event loop yet: draw now.
    m_bar->repaint();
}

void ProgressWindow::close()
{
    // Takes the label and the bar along as its children; all three QPointers turn null, so a later
    // setValue or second close does nothing.
    delete m_window;
}

} // namespace ferrovane::platform
