// Text helpers the program leans on. Comparing, finding, splitting and replacing ignore letter
// case throughout the program, so these default to case-insensitive.
#pragma once

#include <QString>
#include <QStringView>

namespace ferrovane::text {

// Number of fields of text separated by delimiter; an empty text has one (empty) field.
int countFields(QStringView text, QStringView delimiter, Qt::CaseSensitivity cs = Qt::CaseInsensitive);

// Field n of text, counted from 1; empty when n is out of range or delimiter is empty and n > 1.
QString nthField(QStringView text, QStringView delimiter, int n,
                 Qt::CaseSensitivity cs = Qt::CaseInsensitive);

// Replaces the first occurrence of find in text.
QString replaceFirst(const QString& text, QStringView find, QStringView replacement,
                     Qt::CaseSensitivity cs = Qt::CaseInsensitive);

// Fills "%1" and "%2" in one pass over template, so a value holding "%2" is not filled again.
// Only the first occurrence of each placeholder is filled.
QString fillPlaceholders(const QString& templ, const QString& first, const QString& second);

// The number that stands at the start of text (leading blanks skipped, an optional sign,
// digits and one decimal point; an optional exponent); 0 when none.
double leadingNumber(QStringView text);
// The same, cut to an integer.
qint64 leadingInteger(QStringView text);

// text.toCaseFolded(), the quick way for the ASCII texts most links and addresses are: there
// folding is lowering A to Z, and a text without capitals comes back as it is, shared.
QString caseFolded(const QString& text);

bool equalsIgnoringCase(QStringView a, QStringView b);

// cs for a search of pattern, made case-sensitive when case cannot matter: a pattern of ASCII
// characters that are no letters (blanks, line breaks, "/", "://") is found the same either
// way, and faster without folding.
Qt::CaseSensitivity sensitivityFor(QStringView pattern, Qt::CaseSensitivity cs = Qt::CaseInsensitive);

// Where needle first stands in text at or after from, letters of either case alike; -1 when
// nowhere. The same as text.indexOf(needle, from, Qt::CaseInsensitive) for a from of 0 or more,
// in one scan without the rolling hash Qt builds for every call.
qsizetype indexOfIgnoringCase(QStringView text, QLatin1StringView needle, qsizetype from = 0);

// The value of c as a digit of the base (2 to 36, letters in either case), or -1.
int digitValue(QChar c, int base);

// text without the characters at either end for which removable is true.
template <class Removable>
QStringView trimmedWhere(QStringView text, Removable removable)
{
    qsizetype first = 0;
    qsizetype end = text.size();
    while (first < end && removable(text[first]))
        ++first;
    while (end > first && removable(text[end - 1]))
        --end;
    return text.mid(first, end - first);
}

} // namespace ferrovane::text
