#pragma once

#include <QObject>

#include <functional>

namespace platform {

class SerialPort;

// The receive event of a serial port: raises the port's received() once at
// least the threshold's number of bytes wait (a threshold of 0 raises
// nothing). The event always comes from the event loop, never from inside a
// read, a write or a threshold change, and it is not raised again while a
// handler of it is still running: a handler that pumps events (Delay) would
// otherwise be entered a second time. What arrives meanwhile is looked at
// when the handler returns.
class ReceiveEvent : public QObject {
public:
    // The port owns the event; bytesWaiting counts what its input holds.
    ReceiveEvent(SerialPort& port, std::function<int()> bytesWaiting);

    void setThreshold(int bytes);
    int threshold() const { return m_threshold; }
    // Bytes arrived (or the threshold changed): look again from the event loop.
    void schedule();

private:
    void check();

    SerialPort& m_port;
    std::function<int()> m_bytesWaiting;
    int m_threshold = 0;
    bool m_scheduled = false;
    bool m_inHandler = false;
    bool m_lookAgain = false;
};

} // namespace platform
