// The program's version numbers, as one value.
#pragma once

#include <QtGlobal>

namespace ferrovane {

// Stage codes: 0 development, 1 alpha, 2 beta, 3 final.
struct VersionData {
    qint64 major = 0;
    qint64 minor = 0;
    qint64 patch = 0;
    qint64 stage = 3;
    qint64 nonRelease = 0;
};

// The version of this build.
inline constexpr VersionData kProgramVersion{1, 3, 5, 3, 8};

} // namespace ferrovane
