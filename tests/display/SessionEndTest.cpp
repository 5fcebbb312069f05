#include "display/device/SessionEnd.h"
#include "support/ScriptedSerialPort.h"

#include <gtest/gtest.h>

// The end frame goes out at 57600 baud on the given port, whether the port
// was open, closed, or cannot be opened at all (then nothing is written).
TEST(SessionEnd, SendsTheEndFrameWithoutAwaitingAReply)
{
    struct Case {
        bool openBefore;
        bool openable;
        QStringList expected;
    };
    const QString frame = "write AD 52 00 00 00 01 00 00 AE";
    const Case cases[] = {
        {false, true, {"settings 57600,n,8,1", "number 4", "open", "purge", "threshold 0", frame}},
        {true, true, {"settings 57600,n,8,1", "number 4", "open", "purge", "threshold 0", frame}},
        {false, false, {"settings 57600,n,8,1", "number 4", "open", "open", "purge", "threshold 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.join(", ").toStdString());
        ScriptedSerialPort port;
        port.setOpenable(c.openable);
        if (c.openBefore)
            port.open();
        port.clearLog();
        displaydevice::SessionEnd(port, "4");
        EXPECT_EQ(port.log(), c.expected);
        EXPECT_EQ(port.isOpen(), c.openable) << "the port stays open";
        EXPECT_EQ(port.receiveThreshold(), 0);
    }
}
