/*
 * Gives each failure kind its log text and hands log lines to one replaceable logger. While no
 * logger is set, lines are dropped silently. The logger is not locked, so set it before other
 * threads log.
 */
#include "base/Failure.h"

#include <utility>

namespace ferrovane {

namespace {
FailureLogger& logger()
{
    // Built on first use, so a call during static initialisation still finds a constructed, empty
    // function.
    static FailureLogger instance;
    return instance;
}
}

QString failureText(FailureKind kind)
{
    // Borrows the text from what(), so each wording is kept in one place.
    return QString::fromLatin1(Failure(kind).what());
}

const char* Failure::what() const noexcept
{
    switch (m_kind) {
    case FailureKind::NilObject:
        return "Nil Object Exception";
    case FailureKind::OutOfBounds:
        return "Out of Bounds Exception";
    case FailureKind::TypeMismatch:
        return "Type Mismatch Exception";
    case FailureKind::IllegalCast:
        return "Illegal cast Exception";
    case FailureKind::StackOverflow:
        return "Stack overflow Exception";
    case FailureKind::UnsupportedOperation:
        return "Unsupported Operation Exception";
    }
    return "";
}

void setFailureLogger(FailureLogger l)
{
    logger() = std::move(l);
}

void logFailure(const QString& place, FailureKind kind)
{
    if (logger())
        logger()(place, failureText(kind));
}

void logError(const QString& place, const QString& text)
{
    if (logger())
        logger()(place, text);
}

QString placeText(const char* className, const char* name, bool isEvent)
{
    // Built for every guarded step of a page: no format string to parse.
    const QLatin1String kind = isEvent ? QLatin1String(" (event)") : QLatin1String(" (method)");
    const QLatin1String cls(className);
    const QLatin1String method(name);
    QString place;
    // The 3 covers "[" and "] ": for Page and load, 4 + 4 + 9 + 3 = 20 characters, reserved at
    // once.
    place.reserve(cls.size() + method.size() + kind.size() + 3);
    place.append(u'[').append(cls).append(QLatin1String("] ")).append(method).append(kind);
    return place;
}

} // namespace ferrovane
