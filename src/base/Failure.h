// The failure kinds the program catches, and the helper that runs a method body under them.
#pragma once

#include <exception>
#include <functional>
#include <type_traits>

#include <QString>

namespace ferrovane {

enum class FailureKind {
    NilObject,
    OutOfBounds,
    TypeMismatch,
    IllegalCast,
    StackOverflow,
    UnsupportedOperation
};

// The text each kind is logged with.
QString failureText(FailureKind kind);

class Failure : public std::exception {
public:
    explicit Failure(FailureKind kind)
        : m_kind(kind)
    {
    }
    FailureKind kind() const noexcept { return m_kind; }
    const char* what() const noexcept override;

private:
    FailureKind m_kind;
};

struct NilObjectException : Failure {
    NilObjectException()
        : Failure(FailureKind::NilObject)
    {
    }
};
struct OutOfBoundsException : Failure {
    OutOfBoundsException()
        : Failure(FailureKind::OutOfBounds)
    {
    }
};
struct TypeMismatchException : Failure {
    TypeMismatchException()
        : Failure(FailureKind::TypeMismatch)
    {
    }
};
struct IllegalCastException : Failure {
    IllegalCastException()
        : Failure(FailureKind::IllegalCast)
    {
    }
};
struct StackOverflowException : Failure {
    StackOverflowException()
        : Failure(FailureKind::StackOverflow)
    {
    }
};
struct UnsupportedOperationException : Failure {
    UnsupportedOperationException()
        : Failure(FailureKind::UnsupportedOperation)
    {
    }
};

// The item, or a nil-object failure when there is none.
template <class T>
T* required(T* item)
{
    if (!item)
        throw NilObjectException();
    return item;
}

// Where caught failures are written (the error log). Set once at start-up; tests replace it.
using FailureLogger = std::function<void(const QString& place, const QString& text)>;
void setFailureLogger(FailureLogger logger);
void logFailure(const QString& place, FailureKind kind);
// Writes one error-log line that is no failure of the five kinds.
void logError(const QString& place, const QString& text);

// Throws NilObjectException when p is null; returns p.
template <class P>
P& notNil(P& p)
{
    if (!p)
        throw NilObjectException();
    return p;
}

enum class CatchUnsupported { No, Yes };

// Runs body. A failure of the five kinds (and Unsupported Operation when asked) is logged once
// with place and the kind's text, and the empty value of body's result is returned. Any other
// exception passes on.
template <class F>
auto guarded(const QString& place, F&& body, CatchUnsupported unsupported = CatchUnsupported::No)
    -> std::invoke_result_t<F>
{
    using R = std::invoke_result_t<F>;
    try {
        return std::forward<F>(body)();
    } catch (const Failure& f) {
        if (f.kind() == FailureKind::UnsupportedOperation && unsupported == CatchUnsupported::No)
            throw;
        logFailure(place, f.kind());
        if constexpr (!std::is_void_v<R>)
            return R{};
    }
}

// The standard place text: "[Class] name (method)" or "(event)".
QString placeText(const char* className, const char* name, bool isEvent = false);

// As guarded for a method, its place text built only when a failure is logged: for steps run
// many times per page.
template <class F>
auto guardedMethod(const char* className, const char* name, F&& body) -> std::invoke_result_t<F>
{
    using R = std::invoke_result_t<F>;
    try {
        return std::forward<F>(body)();
    } catch (const Failure& f) {
        if (f.kind() == FailureKind::UnsupportedOperation)
            throw;
        logFailure(placeText(className, name), f.kind());
        if constexpr (!std::is_void_v<R>)
            return R{};
    }
}

} // namespace ferrovane
