#include "platform/AlertPresenter.h"

#include <cstdio>

namespace ferrovane::platform {

namespace {
// Without a window system no dialog can be shown: the alert goes to standard error and counts
// as cancelled. The program installs the dialog presenter at start-up.
class ConsolePresenter : public AlertPresenter {
public:
    AlertAnswer present(const AlertRequest& r) override
    {
        std::fprintf(stderr, "%s: %s %s\n", qPrintable(r.title), qPrintable(r.message),
                     qPrintable(r.explanation));
        return AlertAnswer::Cancel;
    }
};
}

template <>
AlertPresenter& Seam<AlertPresenter>::defaultInstance()
{
    static ConsolePresenter presenter;
    return presenter;
}

} // namespace ferrovane::platform
