#include "display/device/SessionEnd.h"

#include "link/FrameProtocol.h"
#include "link/Send.h"
#include "platform/SerialPort.h"

namespace displaydevice {

void SessionEnd(platform::SerialPort& port, const QString& comPort)
{
    port.setSettings(QStringLiteral("57600,n,8,1"));
    port.setPortNumber(comPort.toInt());
    // The first open fails harmlessly when the port is already open; a
    // closed port gets one more try.
    port.open();
    if (!port.isOpen())
        port.open();
    readerlink::SendHexFrame(port, readerlink::CmdEndCommunication, 0);
}

} // namespace displaydevice
