/*
 * Answers that windows are available unless another implementation has been installed.
 */
#include "platform/SystemChecks.h"

namespace ferrovane::platform {

template <>
SystemChecks& Seam<SystemChecks>::defaultInstance()
{
    static FixedSystemChecks checks(true);
    return checks;
}

} // namespace ferrovane::platform
