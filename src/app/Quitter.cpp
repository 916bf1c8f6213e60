/*
 * The default Quitter passes its exit code to requestUserQuit rather than requestQuit, so a crawl
 * window may still refuse the quit.
 */
#include "app/Quitter.h"

#include "app/Application.h"

namespace ferrovane::updates {
namespace {
class ApplicationQuitter : public Quitter {
public:
    void quit(int exitCode) override { requestUserQuit(exitCode); }
};
} // namespace
} // namespace ferrovane::updates

namespace ferrovane::platform {

template <>
updates::Quitter& Seam<updates::Quitter>::defaultInstance()
{
    static updates::ApplicationQuitter quitter;
    return quitter;
}

} // namespace ferrovane::platform
