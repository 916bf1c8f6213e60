// The line syntax and value forms of the settings file: one TAB between key and value or between
// row cells, values written as they are, numbers read from the start of a value.
#pragma once

#include <QList>
#include <QString>
#include <QStringView>

namespace ferrovane::settings {

// The number at the start of a value: leading blanks skipped, an optional sign, decimal digits
// with any fraction truncated toward zero, or "&h" and hexadecimal digits; 0 when the value does
// not start with a number. Numbers beyond 64 bits give the nearest limit.
qint64 storedInteger(QStringView value);

// Whether the number at the start of a value is other than 0 (a fraction such as 0.5 counts).
bool storedNumberIsNonZero(QStringView value);

// Letters A to Z and a to z turned 13 places within their case; everything else unchanged. The
// same call encodes and decodes the proxy password of older settings files.
QString Rotate13(QStringView text);

// The value as it may stand in a line: every TAB, CR and LF becomes one blank.
QString lineSafe(QString value);

// A text's UTF-8 bytes in standard Base64 on one line, and back; a value that is not valid
// Base64 decodes to the empty text.
QString toBase64Text(const QString& text);
QString fromBase64Text(QStringView value);

// The fields of a line split at every TAB; field 1 is the key.
QList<QStringView> lineFields(QStringView line);

// Field n (from 1) of split fields; the empty text past the last.
inline QString field(const QList<QStringView>& fields, int n)
{
    return n >= 1 && n <= fields.size() ? fields[n - 1].toString() : QString();
}

} // namespace ferrovane::settings
