/*
 * Checks the sending helpers on a scripted port. SendHexFrame and SendBuffer empty stale input and
 * set the receive threshold before writing. The port's received signal follows that threshold
 * through the event loop. A handler that waits is not re-entered, and Delay keeps events flowing
 * while it lasts.
 */
#include "link/Delay.h"
#include "link/Send.h"
#include "support/Eventually.h"
#include "support/QtPrinters.h"
#include "support/ScriptedSerialPort.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace readerlink;

TEST(Send, EmptiesInputAndSetsThresholdBeforeTheBytesLeave)
{
    ScriptedSerialPort port;
    port.open();
    port.deliver("stale");
    port.clearLog();

    // The frame text is lower case, yet it is logged as written in upper case, after the purge and
    // the threshold. The five stale bytes are gone.
    EXPECT_TRUE(SendHexFrame(port, QStringLiteral("ab540000000100 00ac").remove(u' '), 12));
    EXPECT_EQ(port.log(), (QStringList {"purge", "threshold 12", "write AB 54 00 00 00 01 00 00 AC"}));
    EXPECT_EQ(port.bytesWaiting(), 0);

    port.clearLog();
    // Bad hex text still purges and sets the threshold, but nothing is written and false comes
    // back.
    EXPECT_FALSE(SendHexFrame(port, QStringLiteral("xx"), 1));
    EXPECT_EQ(port.log(), (QStringList {"purge", "threshold 1"}));
}

TEST(Send, ReceiveEventComesOnceTheThresholdIsReachedAndNeverAtZero)
{
    ScriptedSerialPort port;
    port.open();
    QSignalSpy events(&port, &platform::SerialPort::received);

    // A threshold of 0 raises no event, even after 300 bytes arrive.
    SendBuffer(port, QByteArray(1, '\x30'), 0);
    port.deliver(QByteArray(300, '\x01'));
    QTest::qWait(20);
    EXPECT_EQ(events.count(), 0);

    SendBuffer(port, QByteArray(1, '\x55'), 8);
    port.deliver(QByteArray(5, '\x01'));
    QTest::qWait(20);
    EXPECT_EQ(events.count(), 0);
    // 5 + 3 bytes reach the threshold of 8, which gives one event, queued rather than sent at
    // once.
    port.deliver(QByteArray(3, '\x02'));
    // Never from inside the delivery: the event loop brings it.
    EXPECT_EQ(events.count(), 0);
    EXPECT_TRUE(events.wait(1000));
    EXPECT_EQ(events.count(), 1);
    EXPECT_EQ(port.readAll().size(), 8);
}

TEST(Send, ReceiveHandlerThatPumpsEventsIsNotEnteredTwice)
{
    ScriptedSerialPort port;
    port.open();
    int depth = 0;
    int deepest = 0;
    int calls = 0;
    QObject::connect(&port, &platform::SerialPort::received, [&] {
        ++calls;
        deepest = std::max(deepest, ++depth);
        port.readAll();
        if (calls == 1) {
            port.deliver(QByteArray(4, '\x03')); // arrives while this handler waits
            // Delay pumps events while the second delivery waits. The second call is expected only
            // after the first returns, so depth never exceeds 1.
            Delay(10);
        }
        --depth;
    });
    port.setReceiveThreshold(4);
    port.deliver(QByteArray(4, '\x01'));
    ASSERT_EVENTUALLY_EQ(calls, 2, 5000);
    EXPECT_EQ(deepest, 1);
}

TEST(Send, DelayLastsMoreThanItsTimeAndKeepsEventsFlowing)
{
    bool handled = false;
    QTimer::singleShot(0, [&handled] { handled = true; });
    QElapsedTimer clock;
    clock.start();
    Delay(25);
    EXPECT_GT(clock.elapsed(), 25);
    EXPECT_TRUE(handled);
}
