// Runs a window's event handler the way the event loop would: a failure no handler caught goes
// to the application's unhandled-exception handler, and the program goes on.
#pragma once

#include <exception>
#include <type_traits>
#include <utility>

#include "app/Main.h"

namespace ferrovane {

template <class F>
auto asEvent(F&& body) -> std::invoke_result_t<F>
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

} // namespace ferrovane
