#include "text/DateTools.h"

#include <algorithm>
#include <array>

#include "base/TextUtils.h"

namespace DateTools {

namespace {

qint64 numberOf(QStringView field, qint64 limit)
{
    return std::clamp(ferrovane::text::leadingInteger(field), -limit, limit);
}

qint64 monthOf(const QString& field)
{
    static constexpr std::array<const char16_t*, 12> kMonths = {
        u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun", u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};
    for (std::size_t i = 0; i < kMonths.size(); ++i)
        if (field.compare(QStringView(kMonths[i]), Qt::CaseInsensitive) == 0)
            return qint64(i) + 1;
    return numberOf(field, 1'000'000);
}

} // namespace

QDateTime StringToDate(const QString& text)
{
    using ferrovane::text::nthField;
    // "Sun, 06 Nov 1994 ...": the day name, its comma and the blank go.
    const QString rest = text.indexOf(u',') == 3 ? text.mid(5) : text;
    const qint64 day = numberOf(nthField(rest, u" ", 1), 10'000'000);
    const qint64 month = monthOf(nthField(rest, u" ", 2));
    const qint64 year = numberOf(nthField(rest, u" ", 3), 1'000'000);
    const QString time = nthField(rest, u" ", 4);
    const qint64 hour = numberOf(nthField(time, u":", 1), 1'000'000'000);
    const qint64 minute = numberOf(nthField(time, u":", 2), 1'000'000'000);
    const qint64 second = numberOf(nthField(time, u":", 3), 1'000'000'000);

    // Built at once from the first of January, so nothing depends on today's date (setting the
    // fields of today one by one would roll a 31st into the next month).
    constexpr qint64 kDay = 86400;
    const qint64 seconds = hour * 3600 + minute * 60 + second;
    const qint64 extraDays = seconds >= 0 ? seconds / kDay : -((-seconds + kDay - 1) / kDay);
    const QDate date = QDate(int(std::clamp<qint64>(year, 1, 9999)), 1, 1)
                           .addMonths(int(month - 1))
                           .addDays(day - 1 + extraDays);
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(int((seconds - extraDays * kDay) * 1000)),
                     Qt::LocalTime);
}

} // namespace DateTools
