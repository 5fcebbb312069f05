#include "display/device/SessionEnd.h"

#include "link/Send.h"
#include "platform/SerialPort.h"

namespace displaydevice {

const QByteArray& EndCommunicationFrame()
{
    static const QByteArray frame = QByteArray::fromHex("AD52000000010000AE");
    return frame;
}

void SessionEnd(platform::SerialPort& port, const QString& comPort)
{
    port.setSettings(QStringLiteral("57600,n,8,1"));
    port.setPortNumber(comPort.toInt());
    // The first open fails harmlessly when the port is already open; a
    // closed port gets one more try.
    port.open();
    if (!port.isOpen())
        port.open();
    readerlink::SendBuffer(port, EndCommunicationFrame(), 0);
}

} // namespace displaydevice
