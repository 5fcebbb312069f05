/*
 * Plays a serial port in memory. Each write is logged and passed to the scripted answer, and the
 * reply, like any bytes handed to deliver, gathers in an input buffer. A ReceiveEvent, given a way
 * to count that buffer, is scheduled on each delivery, and readAll takes the whole buffer. Every
 * operation adds a line to the log in call order.
 */
#include "support/ScriptedSerialPort.h"

#include "platform/ReceiveEvent.h"

namespace {

QString Spaced(const QByteArray& bytes)
{
    // For example, the bytes 0x30 0x55 become "30 55".
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

} // namespace

ScriptedSerialPort::ScriptedSerialPort(QObject* parent)
    : SerialPort(parent)
    , m_receive(new platform::ReceiveEvent(*this, [this] { return static_cast<int>(m_input.size()); }))
{
}

ScriptedSerialPort::~ScriptedSerialPort() = default;

void ScriptedSerialPort::deliver(const QByteArray& bytes)
{
    // Bytes delivered while the port is closed, and empty deliveries, are dropped without
    // scheduling the event.
    if (!m_open || bytes.isEmpty())
        return;
    m_input.append(bytes);
    m_receive->schedule();
}

void ScriptedSerialPort::clearLog()
{
    m_log.clear();
    m_writes.clear();
}

void ScriptedSerialPort::setSettings(const QString& settings)
{
    m_settings = settings;
    m_log << QStringLiteral("settings ") + settings;
}

void ScriptedSerialPort::setPortNumber(int number)
{
    m_log << QStringLiteral("number %1").arg(number);
    // A number set while the port is open is logged but leaves the open port on its former number.
    if (!m_open)
        m_number = number;
}

bool ScriptedSerialPort::open()
{
    m_log << QStringLiteral("open");
    // A second open fails, and so does open on a port made unopenable; both attempts are still
    // logged.
    if (m_open || !m_openable)
        return false;
    m_open = true;
    return true;
}

void ScriptedSerialPort::close()
{
    m_log << QStringLiteral("close");
    m_open = false;
    // Closing discards unread input, so bytes from before a close never reach a later open.
    m_input.clear();
}

void ScriptedSerialPort::purgeInput()
{
    m_log << QStringLiteral("purge");
    m_input.clear();
}

void ScriptedSerialPort::setReceiveThreshold(int bytes)
{
    m_log << QStringLiteral("threshold %1").arg(bytes);
    m_receive->setThreshold(bytes);
}

int ScriptedSerialPort::receiveThreshold() const
{
    return m_receive->threshold();
}

bool ScriptedSerialPort::write(const QByteArray& bytes)
{
    if (!m_open)
        return false;
    m_log << QStringLiteral("write ") + Spaced(bytes);
    m_writes << bytes;
    // The answer goes through deliver, so an empty answer is dropped.
    if (m_answer)
        deliver(m_answer(bytes));
    return true;
}

QByteArray ScriptedSerialPort::readAll()
{
    QByteArray bytes;
    // The swap hands over everything waiting and leaves m_input empty, so one read takes it all.
    bytes.swap(m_input);
    m_log << QStringLiteral("read ") + Spaced(bytes);
    return bytes;
}
