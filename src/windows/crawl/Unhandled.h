// Runs a handler that catches nothing of its own: an exception it raises goes to the
// application's handler of last resort here, so that none unwinds through Qt's event dispatch.
#pragma once

#include <exception>
#include <type_traits>

#include "app/Main.h"

namespace ferrovane::crawlwindow {

template <class F>
auto unhandled(F&& body) -> std::invoke_result_t<F>
{
    using R = std::invoke_result_t<F>;
    try {
        return std::forward<F>(body)();
    } catch (const std::exception& e) {
        App().Event_UnhandledException(e);
        if constexpr (!std::is_void_v<R>)
            return R{};
    }
}

} // namespace ferrovane::crawlwindow
