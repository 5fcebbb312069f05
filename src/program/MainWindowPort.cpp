/*
 * Lazily makes the shared serial device in program state, reusing any port already set.
 */
#include "program/MainWindowPort.h"

#include "platform/SerialDevice.h"
#include "program/ProgramState.h"

namespace program {

platform::SerialPort& MainWindowPort()
{
    auto& port = Program().MainPort;
    if (!port)
        port = std::make_shared<platform::SerialDevice>();
    return *port;
}

} // namespace program
