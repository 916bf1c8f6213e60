// The system beep.
#pragma once

#include "platform/Seam.h"

namespace ferrovane::platform {

class Beeper {
public:
    virtual ~Beeper() = default;
    virtual void beep() = 0;
};

// Asks the seam for the beeper at every call and keeps no reference to one.
inline void beep()
{
    Seam<Beeper>::get().beep();
}

// Makes no sound; count only grows.
class CountingBeeper : public Beeper {
public:
    void beep() override { ++count; }
    int count = 0;
};

template <>
Beeper& Seam<Beeper>::defaultInstance();

} // namespace ferrovane::platform
