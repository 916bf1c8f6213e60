#include "text/StringUtils.h"

namespace StringUtils {

QString Trim(const QString& text, const QString& characters)
{
    const auto removable = [&](QChar c) { return characters.contains(c, Qt::CaseInsensitive); };
    qsizetype first = 0;
    qsizetype end = text.size();
    while (first < end && removable(text[first]))
        ++first;
    while (end > first && removable(text[end - 1]))
        --end;
    return text.mid(first, end - first);
}

} // namespace StringUtils
