// The system fonts the forms use: the application's font, and the small system font, which
// stands to it as 11 to 13 points.
#pragma once

#include <QFont>

namespace ferrovane {

// The application's font at pointSize (0: its own size), bold when asked.
QFont systemFont(qreal pointSize = 0, bool bold = false);
QFont smallSystemFont();

} // namespace ferrovane
