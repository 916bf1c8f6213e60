// The system's small font: the application font at a smaller size, for lists and counters.
#pragma once

#include <QFont>

namespace ferrovane {

QFont smallSystemFont();

} // namespace ferrovane
