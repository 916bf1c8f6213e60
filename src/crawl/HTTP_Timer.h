// The connection starter of a crawl: a repeating timer that brings connections 1 to c of the
// pool into the crawl once the work queue holds more than 2 × c rows (c being the window's
// highest connection number), and switches itself off once all of them run. Connection 0 is the
// crawl start's. The tick's decisions are the pure functions below; the timer reads and starts
// its window's connections through HTTP_Timer::Target.
#pragma once

#include <vector>

#include <QObject>
#include <QTimer>

namespace ferrovane {

enum class StarterSlot { Empty, Stopped, Started }; // no connection; isLocked false; isLocked true

struct StarterPlan {
    bool acts = false;        // 2 × c < rows
    bool clearPaused = false; // the paused flag was set: clear it and consider connection 1 only
    qint64 first = 1;         // the connections this tick considers, ascending
    qint64 last = 0;
    bool operator==(const StarterPlan&) const = default;
};
StarterPlan planStarterTick(qint64 highestConnection, qint64 queueRows, bool isPaused);

// After the starts: true when every slot of connections 1 to c that holds a connection runs.
bool starterSwitchesOff(const std::vector<StarterSlot>& furtherSlots);

} // namespace ferrovane

class HTTP_Timer : public QObject {
    Q_OBJECT
public:
    // What the starter reads and does on its crawl window.
    class Target {
    public:
        virtual ~Target() = default;
        virtual qint64 starterHighestConnection() const = 0; // Prefs_Connections
        virtual qint64 starterQueueRows() const = 0;         // every row of LB_Queue
        virtual bool starterIsPaused() const = 0;
        virtual void starterClearPaused() = 0;
        virtual ferrovane::StarterSlot starterSlot(qint64 connection) const = 0;
        // Sets the connection's isLocked, then calls its Connect.
        virtual void starterStart(qint64 connection) = 0;
    };

    enum { ModeOff = 0, ModeSingle = 1, ModeMultiple = 2 };

    // Sets Mode, Period (milliseconds) and TargetDlg, in this order. The target must outlive
    // the timer: the crawl window owns its starter.
    HTTP_Timer(Target* targetDlg, qint64 period, qint64 mode, QObject* parent = nullptr);

    qint64 Mode() const { return m_mode; }
    void setMode(qint64 mode);
    qint64 Period() const { return m_period; }
    void setPeriod(qint64 period);
    Target* TargetDlg() const { return m_target; }

    // The tick. Catches the five failure kinds and logs them as "[HTTP_Timer] Action (event)",
    // leaving the mode as it was.
    void Event_Action();

private:
    void fired();
    void apply();

    QTimer m_timer;
    qint64 m_mode = ModeOff;
    qint64 m_period = 0;
    Target* m_target = nullptr;
};
