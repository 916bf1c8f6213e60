// Ending the program after a completed update download. The application installs its user's
// quit at its start; without it every window closes without asking (requestQuit).
#pragma once

#include <QList>

#include "platform/Seam.h"

namespace ferrovane::updates {

class Quitter {
public:
    virtual ~Quitter() = default;
    // Closes every window as File > Quit does (their closing handlers save; a crawl window with
    // addresses never exported asks first) and ends the program with exitCode.
    virtual void quit(int exitCode) = 0;
};

inline Quitter& quitter()
{
    return platform::Seam<Quitter>::get();
}

class RecordingQuitter : public Quitter {
public:
    void quit(int exitCode) override { exitCodes << exitCode; }
    QList<int> exitCodes;
};

} // namespace ferrovane::updates

namespace ferrovane::platform {
template <>
updates::Quitter& Seam<updates::Quitter>::defaultInstance();
} // namespace ferrovane::platform
