/*
 * Gives callers a display that ignores its calls, so that they need no check for whether one is
 * installed.
 */
#include "platform/ProgressIndicator.h"

namespace ferrovane::platform {

namespace {
class NoProgress : public ProgressIndicator {
public:
    void show(const QString&, int, int) override {}
    void setValue(int) override {}
    void close() override {}
};
}

template <>
ProgressIndicator& Seam<ProgressIndicator>::defaultInstance()
{
    static NoProgress none;
    return none;
}

} // namespace ferrovane::platform
