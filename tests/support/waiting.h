#pragma once
// Waiting in a test for something the event loop brings about: a timer's
// expiry, a signal, a window. The loop runs until the condition holds; the
// bound is generous, since a loaded machine may be many times slower than an
// idle one, and a test that passes never waits for it.
//
// QTRY_VERIFY and QTRY_COMPARE are no use here: outside QTest's own runner a
// failure only returns from the test, which GoogleTest then counts as passed.
#include "support/qstring_printer.h"

#include <QTest>
#include <gtest/gtest.h>

namespace morvi::testing_support {

inline constexpr int kEventTimeoutMs = 30000;

// Runs the event loop until `done()` holds. Use as ASSERT_TRUE(eventually(...)).
template <typename Condition>
::testing::AssertionResult eventually(Condition done, int timeoutMs = kEventTimeoutMs) {
    if (QTest::qWaitFor(done, timeoutMs)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "not so within " << timeoutMs << " ms";
}

// Runs the event loop until `read()` gives `expected`; on failure says what it
// gave last. Use as EXPECT_TRUE(eventuallyEqual(...)).
template <typename Read, typename Value>
::testing::AssertionResult eventuallyEqual(Read read, const Value& expected,
                                           int timeoutMs = kEventTimeoutMs) {
    if (QTest::qWaitFor([&] { return read() == expected; }, timeoutMs))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "still " << ::testing::PrintToString(read()) << " after " << timeoutMs << " ms, not "
           << ::testing::PrintToString(expected);
}

} // namespace morvi::testing_support
