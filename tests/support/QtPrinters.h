// Lets GoogleTest print Qt texts in failure messages.
#pragma once

#include <ostream>

#include <QByteArray>
#include <QString>

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QByteArray& bytes, std::ostream* os)
{
    *os << '"' << bytes.toStdString() << '"';
}
