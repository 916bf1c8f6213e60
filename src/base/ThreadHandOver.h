// Work handed to another thread through Qt: its thread pool or another thread's event queue.
#pragma once

#include <utility>

#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>
#endif

namespace ferrovane {

#if defined(__SANITIZE_THREAD__)

// Qt hands a runnable or a queued call over under locks of its own library, which is built
// without ThreadSanitizer, so the sanitizer cannot tell that the call comes after all the caller
// wrote before handing it over, nor that the one who frees the call (the caller itself, after a
// blocking call) comes after the call's end. The wrapper tells it: each copy marks its own place
// once it is whole, the call starts from that mark and marks it again at its end, and the copy
// is freed from there.
template <class F>
class HandedOver {
public:
    explicit HandedOver(F f)
        : m_f(std::move(f))
    {
        __tsan_release(this);
    }
    HandedOver(const HandedOver& other)
        : m_f(other.m_f)
    {
        __tsan_release(this);
    }
    HandedOver(HandedOver&& other)
        : m_f(std::move(other.m_f))
    {
        __tsan_release(this);
    }
    HandedOver& operator=(const HandedOver&) = delete;
    HandedOver& operator=(HandedOver&&) = delete;
    ~HandedOver() { __tsan_acquire(this); }

    decltype(auto) operator()()
    {
        __tsan_acquire(this);
        const Ended ended{this};
        return m_f();
    }

private:
    struct Ended {
        void* at;
        ~Ended() { __tsan_release(at); }
    };

    F m_f;
};

template <class F>
HandedOver<F> handedOver(F f)
{
    return HandedOver<F>(std::move(f));
}

#else

// Without ThreadSanitizer the work goes over as it is.
template <class F>
F handedOver(F f)
{
    return f;
}

#endif

} // namespace ferrovane
