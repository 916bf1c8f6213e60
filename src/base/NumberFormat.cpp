#include "base/NumberFormat.h"

#include <cmath>

#include <QLocale>

namespace ferrovane {

QString formatNumber(double value, const QString& pattern)
{
    const qsizetype dot = pattern.indexOf(u'.');
    const QString intPart = dot < 0 ? pattern : pattern.left(dot);
    const QString fracPart = dot < 0 ? QString() : pattern.mid(dot + 1);
    const bool grouping = intPart.contains(u',');
    // Every digit place from the first "0" on is always written: "0#" writes 9 as "09".
    int minInt = 0;
    if (const qsizetype firstZero = intPart.indexOf(u'0'); firstZero >= 0)
        for (qsizetype i = firstZero; i < intPart.size(); ++i)
            minInt += intPart[i] == u'0' || intPart[i] == u'#';
    // Decimal places up to the last "0" are always written: ".#0" writes 12 as "12.00".
    const int minFrac = int(fracPart.lastIndexOf(u'0') + 1);
    const int maxFrac = int(fracPart.count(u'0') + fracPart.count(u'#'));

    const QLocale locale;
    const bool negative = value < 0;
    QString digits = QString::number(std::fabs(value), 'f', maxFrac);
    QString integer = digits;
    QString fraction;
    if (const qsizetype p = digits.indexOf(u'.'); p >= 0) {
        integer = digits.left(p);
        fraction = digits.mid(p + 1);
    }
    while (fraction.size() > minFrac && fraction.endsWith(u'0'))
        fraction.chop(1);
    if (integer == QLatin1String("0") && minInt == 0)
        integer.clear();
    while (integer.size() < minInt)
        integer.prepend(u'0');
    if (grouping && integer.size() > 3) {
        const QString sep = locale.groupSeparator();
        for (qsizetype i = integer.size() - 3; i > 0; i -= 3)
            integer.insert(i, sep);
    }
    QString result = integer;
    if (!fraction.isEmpty())
        result += locale.decimalPoint() + fraction;
    // A zero count reads "0", not an empty text.
    if (result.isEmpty())
        result = QStringLiteral("0");
    if (negative && value != 0 && result != QLatin1String("0"))
        result.prepend(u'-');
    return result;
}

} // namespace ferrovane
