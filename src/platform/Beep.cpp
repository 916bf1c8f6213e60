#include "platform/Beep.h"

namespace ferrovane::platform {

namespace {
// Without Qt Widgets there is no beep to give; the widget services install the real one.
class SilentBeeper : public Beeper {
public:
    void beep() override {}
};
} // namespace

template <>
Beeper& Seam<Beeper>::defaultInstance()
{
    static SilentBeeper beeper;
    return beeper;
}

} // namespace ferrovane::platform
