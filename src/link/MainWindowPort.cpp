/*
 * Gives the main window's serial port, created on first use and shared through the program state.
 */
#include "link/MainWindowPort.h"

#include "platform/SerialDevice.h"
#include "shell/ProgramState.h"

namespace readerlink {

platform::SerialPort& MainWindowPort()
{
    auto& port = Program().MainPort;
    if (!port)
        port = std::make_shared<platform::SerialDevice>();
    return *port;
}

} // namespace readerlink
