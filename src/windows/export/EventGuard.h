// Event handlers of the export and URL-list windows catch nothing themselves: a failure goes to
// the application's unhandled-exception handler. It is handed over here, at the handler, so
// that it never unwinds through Qt's signal and event dispatch.
#pragma once

#include <exception>
#include <utility>

#include "app/Main.h"

namespace ferrovane {

template <class F>
void asEvent(F&& body)
{
    try {
        std::forward<F>(body)();
    } catch (const std::exception& e) {
        App().Event_UnhandledException(e);
    }
}

} // namespace ferrovane
