#pragma once

#include <QString>

namespace platform {
class SerialPort;
}

// Ends the display reader's communication: CmdEndCommunication goes out at
// "57600,n,8,1" on the given port number, opening the port when it is closed.
// No reply is awaited, the port stays open, and a failing step is passed over.
namespace displaydevice {

void SessionEnd(platform::SerialPort& port, const QString& comPort);

} // namespace displaydevice
