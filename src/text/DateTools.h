// DateTools: dates from the texts of HTTP headers.
#pragma once

#include <QDateTime>
#include <QString>

namespace DateTools {

// A local date and time from a text of the form "Www, DD Mon YYYY hh:mm:ss ZZZ" (the day name
// optional). The zone is not applied. Always a valid date: fields that hold no number count as
// 0, and values out of their range carry over (day 0 is the last day of the month before).
QDateTime StringToDate(const QString& text);

} // namespace DateTools
