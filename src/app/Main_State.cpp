// Main's shared state: the registration behind App().
#include "app/Main.h"

#include "base/Failure.h"
#include "base/LogHost.h"

namespace {
// The most recently constructed Main that is still alive, or null; App() throws while it is null.
Main* g_app = nullptr;
}

Main::Main()
    : m_previous(g_app)
{
    g_app = this;
    ferrovane::setLogHost(this);
    ferrovane::setFailureLogger(
        [this](const QString& place, const QString& text) { Log_Exception(place, text); });
}

Main::~Main()
{
    // Puts back the Main that was current before this one, so instances must be destroyed in the
    // reverse order of their creation.
    g_app = m_previous;
    ferrovane::setLogHost(m_previous);
    if (m_previous)
        ferrovane::setFailureLogger(
            [p = m_previous](const QString& place, const QString& text) { p->Log_Exception(place, text); });
    else
        ferrovane::setFailureLogger({});
}

void Main::RemoveBOM(QObject*) {}

Main& App()
{
    if (!g_app)
        throw ferrovane::NilObjectException();
    return *g_app;
}
