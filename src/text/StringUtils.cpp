/*
 * Trims by a membership test that ignores letter case: with characters "x", "XxaxbX" becomes
 * "axb".
 */
#include "text/StringUtils.h"

#include "base/TextUtils.h"

namespace StringUtils {

QString Trim(const QString& text, const QString& characters)
{
    const auto removable = [&](QChar c) { return characters.contains(c, Qt::CaseInsensitive); };
    return ferrovane::text::trimmedWhere(text, removable).toString();
}

} // namespace StringUtils
