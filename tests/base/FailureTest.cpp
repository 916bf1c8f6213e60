/*
 * Checks that guarded() turns certain exceptions into one logged line and an empty result, and
 * lets the others through. The tests that call guarded() first create a LogCapture, which installs
 * a logger that collects "place - text" lines, so what they check is the line a failure leaves
 * behind. The last test checks placeText(), which builds the place strings in the form the other
 * tests write out by hand.
 */
#include <stdexcept>

#include <gtest/gtest.h>

#include <QStringList>

#include "base/Failure.h"

using namespace ferrovane;

namespace {

// The installed logger holds a pointer to this object, so the destructor swaps in an empty
// function before the list goes away. Only one capture can be in force at a time.
struct LogCapture {
    LogCapture()
    {
        setFailureLogger(
            [this](const QString& place, const QString& text) { lines << place + " - " + text; });
    }
    ~LogCapture() { setFailureLogger({}); }
    QStringList lines;
};

// Gives every exception type a plain function of the same signature, so that they fit in one table
// of function pointers. E needs a default constructor.
template <class E>
void raise()
{
    throw E();
}

} // namespace

TEST(Failure, EachKindIsLoggedOnceWithItsPlaceAndTextAndTheEmptyValueIsReturned)
{
    struct Case {
        void (*thrower)();
        const char* text;
    };
    const Case cases[] = {
        {raise<NilObjectException>, "Nil Object Exception"},
        {raise<OutOfBoundsException>, "Out of Bounds Exception"},
        {raise<TypeMismatchException>, "Type Mismatch Exception"},
        {raise<IllegalCastException>, "Illegal cast Exception"},
        {raise<StackOverflowException>, "Stack overflow Exception"},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so the count of one line below belongs to this case alone.
        LogCapture log;
        bool afterFailure = false;
        const QString result = guarded(QStringLiteral("[Main] Map_Init (method)"), [&]() -> QString {
            c.thrower();
            afterFailure = true;
            return QStringLiteral("value");
        });
        EXPECT_TRUE(result.isEmpty()) << c.text;
        EXPECT_FALSE(afterFailure);
        ASSERT_EQ(log.lines.size(), 1) << c.text;
        EXPECT_EQ(log.lines[0], QStringLiteral("[Main] Map_Init (method) - ") + c.text);
    }
}

TEST(Failure, OtherKindsPassOnUnlogged)
{
    LogCapture log;
    EXPECT_THROW(guarded(QStringLiteral("[X] y (method)"), [] { throw std::runtime_error("io"); }),
                 std::runtime_error);
    // Without the third argument this kind leaves guarded() just as a foreign exception does.
    EXPECT_THROW(guarded(QStringLiteral("[X] y (method)"), [] { throw UnsupportedOperationException(); }),
                 UnsupportedOperationException);
    EXPECT_TRUE(log.lines.isEmpty());
}

TEST(Failure, UnsupportedOperationIsCaughtOnlyWhereAsked)
{
    LogCapture log;
    // The lambda never returns, so the 0 is the empty value of its declared return type, int.
    const int r = guarded(
        QStringLiteral("[HTTP_Socket] HTTP_Get (method)"),
        []() -> int { throw UnsupportedOperationException(); }, CatchUnsupported::Yes);
    EXPECT_EQ(r, 0);
    ASSERT_EQ(log.lines.size(), 1);
    EXPECT_EQ(log.lines[0],
              QStringLiteral("[HTTP_Socket] HTTP_Get (method) - Unsupported Operation Exception"));
}

TEST(Failure, NestedGuardsLogAtTheNearestPlace)
{
    LogCapture log;
    guarded(QStringLiteral("[Dlg_Dumper] Dump_Start (method)"), [] {
        // A helper without its own handler fails: the caller's place is logged.
        auto helper = [] { throw NilObjectException(); };
        helper();
    });
    ASSERT_EQ(log.lines.size(), 1);
    EXPECT_TRUE(log.lines[0].startsWith(QStringLiteral("[Dlg_Dumper] Dump_Start (method)")));
}

TEST(Failure, PlaceText)
{
    EXPECT_EQ(placeText("Main", "Map_Init"), QStringLiteral("[Main] Map_Init (method)"));
    EXPECT_EQ(placeText("HTTP_Timer", "Action", true), QStringLiteral("[HTTP_Timer] Action (event)"));
}
