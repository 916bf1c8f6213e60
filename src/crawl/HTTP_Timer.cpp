/*
 * Brings the further connections of a crawl to life from a QTimer tick. A tick runs from fired to
 * Event_Action, which asks planStarterTick what to do, starts the stopped slots through the target
 * and lets starterSwitchesOff decide whether the timer ends. The mode governs the QTimer: apply
 * starts or stops it after each mode change.
 */
#include "crawl/HTTP_Timer.h"

#include <algorithm>
#include <limits>

#include "base/Failure.h"

namespace ferrovane {

StarterPlan planStarterTick(qint64 highestConnection, qint64 queueRows, bool isPaused)
{
    StarterPlan plan;
    // With 4 as the highest connection, 8 rows are not enough and 9 are.
    if (!(2 * highestConnection < queueRows))
        return plan;
    plan.acts = true;
    plan.clearPaused = isPaused;
    plan.last = isPaused ? std::min<qint64>(highestConnection, 1) : highestConnection;
    return plan;
}

bool starterSwitchesOff(const std::vector<StarterSlot>& furtherSlots)
{
    return std::none_of(furtherSlots.begin(), furtherSlots.end(),
                        [](StarterSlot s) { return s == StarterSlot::Stopped; });
}

} // namespace ferrovane

using namespace ferrovane;

HTTP_Timer::HTTP_Timer(Target* targetDlg, qint64 period, qint64 mode, QObject* parent)
    : QObject(parent)
{
    connect(&m_timer, &QTimer::timeout, this, &HTTP_Timer::fired);
    // This may start the QTimer before period and target are set, which does no harm: a tick needs
    // the event loop, and setInterval also applies to a running timer.
    setMode(mode);
    setPeriod(period);
    m_target = targetDlg;
}

void HTTP_Timer::setMode(qint64 mode)
{
    m_mode = mode;
    apply();
}

void HTTP_Timer::setPeriod(qint64 period)
{
    m_period = period;
    m_timer.setInterval(int(std::clamp<qint64>(period, 0, std::numeric_limits<int>::max())));
}

void HTTP_Timer::apply()
{
    if (m_mode != ModeSingle && m_mode != ModeMultiple) {
        m_timer.stop();
        return;
    }
    m_timer.setSingleShot(m_mode == ModeSingle);
    if (!m_timer.isActive())
        m_timer.start();
}

void HTTP_Timer::fired()
{
    // Switched off before the action, so a mode set during the action is not overwritten.
    if (m_mode == ModeSingle)
        setMode(ModeOff);
    Event_Action();
}

void HTTP_Timer::Event_Action()
{
    guarded(placeText("HTTP_Timer", "Action", true), [this] {
        Target& target = *notNil(m_target);
        const StarterPlan plan = planStarterTick(target.starterHighestConnection(), target.starterQueueRows(),
                                                 target.starterIsPaused());
        if (!plan.acts)
            return;
        if (plan.clearPaused)
            target.starterClearPaused();
        for (qint64 i = plan.first; i <= plan.last; ++i)
            if (target.starterSlot(i) == StarterSlot::Stopped)
                target.starterStart(i);
        std::vector<StarterSlot> further;
        // The slots are read again after the starts, so those just started count. With no further
        // connections the list is empty and the timer switches off.
        const qint64 c = target.starterHighestConnection();
        for (qint64 i = 1; i <= c; ++i)
            further.push_back(target.starterSlot(i));
        if (starterSwitchesOff(further))
            setMode(ModeOff);
    });
}
