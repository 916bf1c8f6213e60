/*
 * Supplies the quitter used when none has been installed: a single static object, made on first
 * use, that hands the exit code to requestQuit.
 */
#include "updates/Quitter.h"

#include "app/Quitting.h"

namespace ferrovane::updates {
namespace {
class PlainQuitter : public Quitter {
public:
    void quit(int exitCode) override { requestQuit(exitCode); }
};
} // namespace
} // namespace ferrovane::updates

namespace ferrovane::platform {

template <>
updates::Quitter& Seam<updates::Quitter>::defaultInstance()
{
    static updates::PlainQuitter quitter;
    return quitter;
}

} // namespace ferrovane::platform
