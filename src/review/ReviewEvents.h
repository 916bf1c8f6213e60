// Event handlers of the review window run through asEvent: a failure that leaves one goes to the
// application's handler of unhandled exceptions, which logs the five kinds and lets the program
// go on, and never unwinds through Qt's event dispatch.
#pragma once

#include <exception>

#include "app/Main.h"

namespace ferrovane::review {

template <class F>
void asEvent(F&& body)
{
    try {
        body();
    } catch (const std::exception& e) {
        App().Event_UnhandledException(e);
    }
}

} // namespace ferrovane::review
