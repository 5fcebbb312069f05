/*
 * Returns the program's shared main serial port, creating a serial device the first time it is
 * asked for.
 */
#include "shell/MainWindowPort.h"

#include "platform/SerialDevice.h"
#include "shell/ProgramState.h"

platform::SerialPort& MainWindowPort()
{
    auto& port = Program().MainPort;
    if (!port)
        port = std::make_shared<platform::SerialDevice>();
    return *port;
}
