/*
 * Sends the end-of-communication frame after opening the port at the frame settings, without
 * waiting for an answer.
 */
#include "display/device/SessionEnd.h"

#include "link/FrameProtocol.h"
#include "link/Send.h"

namespace displaydevice {

void SessionEnd(platform::SerialPort& port, const QString& comPort)
{
    readerlink::OpenFramePort(port, comPort);
    readerlink::SendHexFrame(port, readerlink::CmdEndCommunication, 0);
}

} // namespace displaydevice
