#pragma once

namespace platform {
class SerialPort;
}

namespace program {

// The main window's serial port (Program().MainPort), on which every polled
// download runs whichever window starts it. The real device is made on first
// use; tests put a scripted port, or a device on the reader simulator, there
// first.
platform::SerialPort& MainWindowPort();

} // namespace program
