// How the review window is run modally: the dialog's own modal loop in the program; tests put a
// scripted runner in its place, so that no test waits in a modal loop. GUI-free, so that the
// application fixture of every test can install one.
#pragma once

#include <functional>

#include "platform/Seam.h"

class QDialog;

namespace ferrovane::review {

class ModalRunner {
public:
    virtual ~ModalRunner() = default;
    // Shows dialog modally and returns once it has closed.
    virtual void runModal(QDialog& dialog) = 0;
};

inline ModalRunner& modalRunner()
{
    return platform::Seam<ModalRunner>::get();
}

// Counts the dialogs it is asked to run and hands each to script, if any; shows nothing.
class ScriptedModalRunner : public ModalRunner {
public:
    void runModal(QDialog& dialog) override
    {
        ++runs;
        if (script)
            script(dialog);
    }
    std::function<void(QDialog&)> script;
    int runs = 0;
};

} // namespace ferrovane::review

namespace ferrovane::platform {
template <>
review::ModalRunner& Seam<review::ModalRunner>::defaultInstance();
}
