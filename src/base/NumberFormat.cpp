#include "base/NumberFormat.h"

#include <cmath>

#include <QLocale>

namespace ferrovane {

QString formatNumber(double value, const QString& pattern)
{
    // Shown several times per page while a crawl runs: views, no copies of the pattern.
    const QStringView p(pattern);
    const qsizetype dot = p.indexOf(u'.');
    const QStringView intPart = dot < 0 ? p : p.left(dot);
    const QStringView fracPart = dot < 0 ? QStringView() : p.mid(dot + 1);
    const bool grouping = intPart.contains(u',');
    // Every digit place from the first "0" on is always written: "0#" writes 9 as "09".
    int minInt = 0;
    if (const qsizetype firstZero = intPart.indexOf(u'0'); firstZero >= 0)
        for (qsizetype i = firstZero; i < intPart.size(); ++i)
            minInt += intPart[i] == u'0' || intPart[i] == u'#';
    // Decimal places up to the last "0" are always written: ".#0" writes 12 as "12.00".
    const int minFrac = int(fracPart.lastIndexOf(u'0') + 1);
    const int maxFrac = int(fracPart.count(u'0') + fracPart.count(u'#'));

    const bool negative = value < 0;
    const QString digits = QString::number(std::fabs(value), 'f', maxFrac);
    const qsizetype point = digits.indexOf(u'.');
    QStringView integer = point < 0 ? QStringView(digits) : QStringView(digits).left(point);
    QStringView fraction = point < 0 ? QStringView() : QStringView(digits).mid(point + 1);
    while (fraction.size() > minFrac && fraction.endsWith(u'0'))
        fraction.chop(1);
    if (integer == u"0" && minInt == 0)
        integer = QStringView();

    QString padded;
    if (integer.size() < minInt) {
        padded = QString(minInt - integer.size(), u'0').append(integer);
        integer = padded;
    }

    QString result;
    result.reserve(integer.size() * 2 + fraction.size() + 3);
    if (negative)
        result.append(u'-');
    if (grouping && integer.size() > 3) {
        const QString sep = QLocale().groupSeparator();
        const qsizetype lead = integer.size() % 3 == 0 ? 3 : integer.size() % 3;
        result.append(integer.left(lead));
        for (qsizetype i = lead; i < integer.size(); i += 3)
            result.append(sep).append(integer.mid(i, 3));
    } else {
        result.append(integer);
    }
    if (!fraction.isEmpty())
        result.append(QLocale().decimalPoint()).append(fraction);
    // A zero count reads "0", not an empty text, and carries no sign.
    if (result.isEmpty() || result == u"-")
        return QStringLiteral("0");
    if (negative && (value == 0 || QStringView(result).mid(1) == u"0"))
        result.remove(0, 1);
    return result;
}

} // namespace ferrovane
