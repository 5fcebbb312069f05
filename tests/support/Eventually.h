#pragma once

#include <QTest>

#include <gtest/gtest.h>

// Waits for what a test goes on from, running the event loop meanwhile, and
// fails the test when it has not come after `ms` milliseconds. QTRY_* do not
// serve here: they report to QTest, which a GoogleTest run never reads, so a
// wait that timed out only left the test early, as if it had passed.
#define ASSERT_EVENTUALLY(condition, ms)                                                                     \
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(condition); }, ms)) << "still false after " << (ms)       \
                                                                       << " ms: " #condition

#define ASSERT_EVENTUALLY_EQ(actual, expected, ms)                                                           \
    do {                                                                                                     \
        (void)QTest::qWaitFor([&] { return (actual) == (expected); }, ms);                                       \
        ASSERT_EQ(actual, expected) << "after " << (ms) << " ms";                                            \
    } while (false)
