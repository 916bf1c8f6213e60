// A connection's request watchdog: a single-shot timer that fires when its connection has shown
// no sign of progress for one time-out period, and retries or gives up the connection's row.
#pragma once

#include <functional>
#include <memory>

#include <QDeadlineTimer>
#include <QTimer>

class HTTP_Socket;

class HTTP_TimeOut : public QTimer {
    Q_OBJECT
public:
    // target owns the watchdog; the watchdog does not own it.
    explicit HTTP_TimeOut(HTTP_Socket* target);

    // Starts a countdown of one full period from now, also after the watchdog has fired; the
    // period is taken from the target's time-out setting at this moment.
    void Reset();
    void stop();
    // No progress is due until the next Reset: a firing meanwhile does nothing. Cheaper than a
    // stop and a start, for a wait of every page.
    void hold() { m_held = true; }
    // Counting down and not held.
    bool running() const { return isActive() && !m_held; }

    void Event_Action();

    HTTP_Socket* Target = nullptr;
    // When above 0, the period in milliseconds instead of the target's setting (tests).
    qint64 periodOverrideMs = 0;
    // The steady clock the countdown reads, in milliseconds; tests move one by hand.
    std::function<qint64()> clockMs = [] { return QDeadlineTimer::current().deadline(); };

private:
    // A request resets its watchdog several times: the countdown running is kept when it ends no
    // later than the new one, and started again for what is left when it ends.
    void onTimeout();
    qint64 m_due = 0;
    qint64 m_armedUntil = 0;
    bool m_held = false;
};
