/*
 * Raises the port's received() from the event loop once the waiting bytes reach the threshold.
 * schedule() posts at most one queued check; while a handler runs, check() only sets m_lookAgain,
 * so that a fresh check follows the handler's return.
 */
#include "platform/ReceiveEvent.h"

#include "platform/SerialPort.h"

#include <QPointer>

namespace platform {

ReceiveEvent::ReceiveEvent(SerialPort& port, std::function<int()> bytesWaiting)
    : QObject(&port)
    , m_port(port)
    , m_bytesWaiting(std::move(bytesWaiting))
{
}

void ReceiveEvent::setThreshold(int bytes)
{
    // A negative threshold becomes 0, which turns the event off.
    m_threshold = bytes < 0 ? 0 : bytes;
    if (m_threshold > 0)
        schedule();
}

void ReceiveEvent::schedule()
{
    if (m_scheduled || m_threshold <= 0)
        return;
    m_scheduled = true;
    QMetaObject::invokeMethod(this, [this] {
        m_scheduled = false;
        check();
    }, Qt::QueuedConnection);
}

void ReceiveEvent::check()
{
    if (m_threshold <= 0 || !m_port.isOpen())
        return;
    if (m_inHandler) {
        m_lookAgain = true;
        return;
    }
    if (m_bytesWaiting() < m_threshold)
        return;
    // The handler may close the window that owns the port, and with it this.
    QPointer<ReceiveEvent> alive(this);
    m_inHandler = true;
    emit m_port.received();
    // Once the handler has destroyed this, no member may be touched.
    if (!alive)
        return;
    m_inHandler = false;
    if (m_lookAgain) {
        m_lookAgain = false;
        schedule();
    }
}

} // namespace platform
