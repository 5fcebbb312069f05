/*
 * Exercises the serial port layer against a reader simulator. The tests map port numbers to device
 * paths, where the environment overrides the installation setting, which overrides the default.
 * They then open, write, wait on a receive threshold, purge and close a port. A missing device
 * must leave the port closed and empty. Each test sets up its own environment and unsets the
 * variables it set, so the tests do not leak into one another.
 */
#include "platform/Installation.h"
#include "platform/SerialDevice.h"
#include "platform/SerialDevicePath.h"
#include "support/QtPrinters.h"
#include "support/ReaderSimulator.h"
#include "support/TestEnvironment.h"

#include <QDeadlineTimer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using platform::SerialDevicePath;

TEST(SerialDevice, PortNumberNamesADevice)
{
    TestEnvironment env(TestEnvironment::WithDatabase::No);
    // These are cleared first so that only the values set below decide the paths.
    qunsetenv("GUARDTOUR_COM1");
    qunsetenv("GUARDTOUR_COM2");
    qunsetenv("GUARDTOUR_COM12");
    platform::SetInstallationValue(QStringLiteral("serial/COM2"), QStringLiteral("/dev/ttyUSB0"));
    platform::SetInstallationValue(QStringLiteral("serial/COM12"), QStringLiteral("/dev/ttyUSB1"));
    qputenv("GUARDTOUR_COM12", "/dev/pts/7");

    // Without any setting, port n maps to the default device numbered n - 1, so port 11 is ttyS10.
    // Port 12's environment variable beats its installation value.
    EXPECT_EQ(SerialDevicePath(1), QStringLiteral("/dev/ttyS0"));
    EXPECT_EQ(SerialDevicePath(2), QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(SerialDevicePath(11), QStringLiteral("/dev/ttyS10"));
    EXPECT_EQ(SerialDevicePath(12), QStringLiteral("/dev/pts/7"));
    // Port numbers outside 1 to 12 map to an empty path.
    EXPECT_EQ(SerialDevicePath(0), QString());
    EXPECT_EQ(SerialDevicePath(13), QString());
    qunsetenv("GUARDTOUR_COM12");
}

TEST(SerialDevice, TalksToTheSimulatorWithReceiveThresholdAndPurge)
{
    TestEnvironment env(TestEnvironment::WithDatabase::No);
    ReaderSimulator sim(QStringLiteral("kind contact\nreader 1A2B\n"));
    ASSERT_TRUE(sim.started());
    // The port opened below uses number 4, which is the one the simulator was bound to.
    sim.useAsPort(4);

    platform::SerialDevice port;
    // The settings string gives baud rate, parity, data bits and stop bits.
    port.setSettings(QStringLiteral("57600,n,8,1"));
    port.setPortNumber(4);
    ASSERT_TRUE(port.open());
    // A second open on an open port fails.
    EXPECT_FALSE(port.open()); // already open
    EXPECT_EQ(port.settings(), QStringLiteral("57600,n,8,1"));
    QSignalSpy events(&port, &platform::SerialPort::received);

    // The info reply is 16 bytes: a threshold of 17 raises nothing, 16 does.
    port.setReceiveThreshold(17);
    ASSERT_TRUE(port.write(QByteArray(1, '\x55')));
    const QDeadlineTimer deadline(5000);
    while (port.bytesWaiting() < 16 && !deadline.hasExpired())
        QTest::qWait(10);
    // The extra wait gives a late signal time to arrive before the count is checked.
    QTest::qWait(20);
    EXPECT_EQ(port.bytesWaiting(), 16);
    EXPECT_EQ(events.count(), 0);
    port.purgeInput();
    EXPECT_EQ(port.bytesWaiting(), 0);

    port.setReceiveThreshold(16);
    ASSERT_TRUE(port.write(QByteArray(1, '\x55')));
    ASSERT_TRUE(events.wait(2000));
    const QByteArray reply = port.readAll();
    EXPECT_EQ(reply.size(), 16);
    // Bytes 8 and 9 of the reply carry the reader value from the simulator's script.
    EXPECT_EQ(reply.mid(8, 2), QByteArray::fromHex("1A2B"));
    EXPECT_EQ(events.count(), 1);

    port.close();
    EXPECT_FALSE(port.isOpen());
    EXPECT_FALSE(port.write(QByteArray(1, '\x55')));
    // Only the two writes made while the port was open reach the simulator.
    EXPECT_EQ(sim.received(), (QStringList {"55", "55"}));
}

TEST(SerialDevice, MissingDeviceDoesNotOpen)
{
    TestEnvironment env(TestEnvironment::WithDatabase::No);
    // The environment points port 5 at a path that does not exist, so open must fail.
    qputenv("GUARDTOUR_COM5", "/nonexistent/ttyUSB9");
    platform::SerialDevice port;
    port.setPortNumber(5);
    EXPECT_FALSE(port.open());
    EXPECT_FALSE(port.isOpen());
    EXPECT_EQ(port.bytesWaiting(), 0);
    EXPECT_TRUE(port.readAll().isEmpty());
    qunsetenv("GUARDTOUR_COM5");
}
