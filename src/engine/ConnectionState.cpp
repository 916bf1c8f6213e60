#include "engine/ConnectionState.h"

namespace ferrovane::engine {

bool ConnectionState::allows(Phase from, Phase to)
{
    using P = Phase;
    if (from == to || to == P::Closed)
        return true;
    switch (from) {
    case P::New:
        // A connection driven directly (not by the pool's starter) claims without a start.
        return to == P::Started || to == P::Working || to == P::Idle || to == P::Analysing;
    case P::Started:
        return to == P::Working || to == P::Idle || to == P::Analysing;
    case P::Idle:
        // Woken, it claims again.
        return to == P::Started || to == P::Working;
    case P::Working:
        return to == P::Analysing || to == P::Idle;
    case P::Analysing:
        // Its page applied, it holds its row until it claims the next; or it claims the next
        // while the page is still out.
        return to == P::Working || to == P::Ahead || to == P::KeptForPage;
    case P::Ahead:
        // Its page applied, it goes on with the request already out; a pause drops that request.
        return to == P::Working || to == P::KeptForPage;
    case P::KeptForPage:
        return to == P::Analysing;
    case P::Closed:
        return false;
    }
    return false;
}

bool ConnectionState::moveTo(Phase next)
{
    if (!allows(m_phase, next))
        return false;
    m_phase = next;
    return true;
}

} // namespace ferrovane::engine
