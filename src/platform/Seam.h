// A replaceable service of the platform layer: the program asks Seam<I>::get(); tests install a
// fake for their scope with ScopedSeam.
#pragma once

namespace ferrovane::platform {

template <class I>
class Seam {
public:
    // The service in use: the installed one, else the default that I's source file defines.
    static I& get() { return s_current ? *s_current : defaultInstance(); }
    static void set(I* service) { s_current = service; }
    static I* current() { return s_current; }

private:
    static I& defaultInstance();
    static inline I* s_current = nullptr;
};

// Installs service for the lifetime of this object and restores the previous one.
template <class I>
class ScopedSeam {
public:
    explicit ScopedSeam(I& service)
        : m_previous(Seam<I>::current())
    {
        Seam<I>::set(&service);
    }
    ~ScopedSeam() { Seam<I>::set(m_previous); }
    ScopedSeam(const ScopedSeam&) = delete;
    ScopedSeam& operator=(const ScopedSeam&) = delete;

private:
    I* m_previous;
};

} // namespace ferrovane::platform
