// Questions the program asks the operating system at start-up.
#pragma once

#include "platform/Seam.h"

namespace ferrovane::platform {

class SystemChecks {
public:
    virtual ~SystemChecks() = default;
    // Whether the system offers what the program's windows need. Always true on Linux.
    virtual bool windowSystemAvailable() const = 0;
};

inline SystemChecks& systemChecks()
{
    return Seam<SystemChecks>::get();
}

class FixedSystemChecks : public SystemChecks {
public:
    explicit FixedSystemChecks(bool available)
        : m_available(available)
    {
    }
    bool windowSystemAvailable() const override { return m_available; }

private:
    bool m_available;
};

template <>
SystemChecks& Seam<SystemChecks>::defaultInstance();

} // namespace ferrovane::platform
