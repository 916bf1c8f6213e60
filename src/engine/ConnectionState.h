// Where a connection is in its crawl: one value, changed only through its own class, by the
// moves the table in ConnectionState.cpp allows. The user's cancel is a request the connection
// polls at its next step, not a place in the crawl: it is kept beside the state, and only ever set.
#pragma once

#include <QtGlobal>

namespace ferrovane::engine {

class ConnectionState {
public:
    enum class Phase {
        New,         // made, not started
        Started,     // started by the pool, no row claimed yet (or woken to claim again)
        Working,     // holds a claimed row and fetches it
        Analysing,   // holds its row while its page is analysed on the pool
        Ahead,       // as Analysing, and already fetches the next row it holds
        KeptForPage, // kept through a pause only to apply its page; closes then instead of claiming
        Idle,        // a claim found no free row: waits in the pool to be woken
        Closed,      // takes no further part in the crawl
    };

    Phase phase() const { return m_phase; }
    // Moves to next when the table allows it; a refused move leaves the state as it was and
    // returns false. Staying where it is is always allowed.
    bool moveTo(Phase next);
    static bool allows(Phase from, Phase to);

    void requestCancel() { m_cancelRequested = true; }
    bool cancelRequested() const { return m_cancelRequested; }

    bool is(Phase p) const { return m_phase == p; }
    // Started by the pool and not closed since: the starter leaves it alone.
    bool isStarted() const { return m_phase != Phase::New && m_phase != Phase::Closed; }
    bool holdsRow() const
    {
        return m_phase == Phase::Working || m_phase == Phase::Analysing || m_phase == Phase::Ahead
               || m_phase == Phase::KeptForPage;
    }
    bool isAnalysing() const
    {
        return m_phase == Phase::Analysing || m_phase == Phase::Ahead || m_phase == Phase::KeptForPage;
    }

private:
    Phase m_phase = Phase::New;
    bool m_cancelRequested = false;
};

} // namespace ferrovane::engine
