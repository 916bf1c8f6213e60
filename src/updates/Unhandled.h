// The windows of this folder catch nothing themselves: a failure in one of their handlers goes
// to the application's handler of unhandled exceptions, which logs it, and the program goes on.
// Qt's event dispatch is never unwound.
#pragma once

#include <exception>

#include "app/Main.h"

namespace ferrovane::updates {

template <class F>
void asUnhandled(F&& body)
{
    try {
        body();
    } catch (const std::exception& e) {
        App().Event_UnhandledException(e);
    }
}

} // namespace ferrovane::updates
