/*
 * Shows the progress of work that runs elsewhere. Owners reach the window through the accessor,
 * which creates it on demand, and feed it through UpdateStatus. The bar keeps the exact 64-bit
 * maximum and fractional value and passes a scaled, clamped copy to QProgressBar after each
 * change. Cancelling only sets a flag, so the window stays open until its owner closes it.
 */
#include "updates/Dlg_Progress.h"

#include <cmath>

#include <QCloseEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>

#include "text/Catalogue.h"
#include "text/widgets/moToolboxWidgets.h"
#include "updates/WindowLook.h"

namespace ferrovane::updates {

cProgressBar::cProgressBar(QWidget* parent)
    : QProgressBar(parent)
{
    setTextVisible(false);
    showState();
}

void cProgressBar::setBarMaximum(qint64 maximum)
{
    m_maximum = maximum;
    showState();
}

void cProgressBar::setBarValue(double value)
{
    m_value = value;
    showState();
}

// QProgressBar keeps an int range and ignores values outside it: show a clamped copy.
void cProgressBar::showState()
{
    // In Qt the range 0 to 0 means a busy bar. The stored value is kept and shows again once a
    // positive maximum is set.
    if (m_maximum <= 0) {
        setRange(0, 0);
        return;
    }
    constexpr qint64 kWidest = 1'000'000'000;
    // Large maxima are scaled down to fit an int: with a maximum of 4,000,000,000 the scale is
    // 0.25, and a value of 1,000,000,000 is shown as 250,000,000.
    const double scale = m_maximum > kWidest ? double(kWidest) / double(m_maximum) : 1.0;
    const int top = int(std::llround(double(m_maximum) * scale));
    setRange(0, top);
    // NaN or infinity is shown as 0, since neither could be converted to an int.
    const double shown = std::isfinite(m_value) ? m_value * scale : 0.0;
    setValue(int(std::clamp(shown, 0.0, double(top))));
}

} // namespace ferrovane::updates

namespace {
QPointer<class Dlg_Progress> g_progress;
}

Dlg_Progress::Dlg_Progress()
    : QWidget(nullptr,
              Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint)
{
    setObjectName(QStringLiteral("Dlg_Progress"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(GenericStrings::kProgress());
    setFixedSize(400, 64);

    m_bar = new ferrovane::updates::cProgressBar(this);
    m_bar->setObjectName(QStringLiteral("ProgressBar1"));
    m_bar->setAccessibleName(GenericStrings::kProgress());
    m_bar->setGeometry(16, 14, 364, 18);

    m_status = new QLabel(QStringLiteral(" "), this);
    m_status->setObjectName(QStringLiteral("ST_Status"));
    m_status->setAccessibleDescription(Multilingua::kStatus());
    m_status->setGeometry(16, 39, 364, 16);
    m_status->setTextFormat(Qt::PlainText);
    m_status->setFont(ferrovane::smallSystemFont());
    ferrovane::updates::setTextColour(m_status, QColor(0x4C, 0x4C, 0x4C));

    m_cancel = new QPushButton(kStandardButtons::kCancelBtn(), this);
    m_cancel->setObjectName(QStringLiteral("PB_Cancel"));
    // The window is 400 wide, so x = 422 puts the button outside it until ShowCancelButton moves
    // it in.
    m_cancel->setGeometry(422, 13, 90, 20);
    m_cancel->setAutoDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, [this] { PB_Cancel_Pressed(); });
    // The window's cancel button: Escape presses it, wherever it stands.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, m_cancel, &QPushButton::click);

    Event_Opening();
}

void Dlg_Progress::PB_Cancel_Pressed()
{
    // Stops nothing by itself; the owner has to look at the flag between its steps.
    isCancelled = true;
}

void Dlg_Progress::Event_Opening()
{
    moToolbox::Interface_SetButtonHeight(m_cancel);
}

void Dlg_Progress::UpdateStatus(const QString& text)
{
    m_status->setText(text);
    // Counts on the exact value, which may pass the maximum; only the display is clamped.
    m_bar->setBarValue(m_bar->barValue() + 1);
    update();
}

void Dlg_Progress::UpdateStatus(const QString& text, qint64 total, qint64 current)
{
    m_status->setText(text);
    // 30 of 120 gives 25.0, so the bar fills up at the end only if its maximum is 100.
    if (total > 0)
        m_bar->setBarValue(double(current) / double(total) * 100.0);
    update();
}

void Dlg_Progress::ShowCancelButton(bool show)
{
    const int w = width();
    if (show) {
        m_cancel->setVisible(true);
        // At 400 wide with a button of 90, the button lands at x = 290 and the bar gets 290 - 16 -
        // 14 = 260. The button must move first, because the bar's width is taken from its new
        // position.
        m_cancel->move(w - m_cancel->width() - 20, m_cancel->y());
        m_cancel->move(m_cancel->x(), m_bar->y() - 1);
        m_bar->resize(m_cancel->x() - m_bar->x() - 14, m_bar->height());
        m_bar->update();
    } else {
        m_cancel->setVisible(false);
        m_bar->resize(w - 20, m_bar->height());
    }
}

// Only an owner closes the window; the window manager's close is refused.
void Dlg_Progress::closeEvent(QCloseEvent* event)
{
    // Spontaneous events come from the window system; a close() call in the program is not one and
    // goes through.
    if (event->spontaneous()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
    // Gone for the accessor at once, though the object itself goes with the next event cycle.
    if (g_progress == this)
        g_progress = nullptr;
}

class Dlg_Progress* Dlg_Progress::openWindow()
{
    return g_progress;
}

class Dlg_Progress& Dlg_Progress()
{
    if (!g_progress) {
        g_progress = new class Dlg_Progress;
        g_progress->show();
    }
    return *g_progress;
}
