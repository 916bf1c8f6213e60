// StringUtils: text helpers of the fetch engine.
#pragma once

#include <QString>

namespace StringUtils {

// text without the characters of characters (each counts by itself, letter case ignored) at
// either end.
QString Trim(const QString& text, const QString& characters);

} // namespace StringUtils
