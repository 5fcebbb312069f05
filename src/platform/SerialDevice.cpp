#include "platform/SerialDevice.h"

#include "platform/ReceiveEvent.h"
#include "platform/SerialDevicePath.h"

#include <QStringList>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <termios.h>
#endif

namespace platform {

namespace {

// A reader that floods the line must not make the input grow without end; the
// largest reply the protocols await is a few hundred bytes.
constexpr qint64 InputLimit = 1 << 20;

struct LineSettings {
    qint32 baud = 9600;
    QSerialPort::Parity parity = QSerialPort::NoParity;
    QSerialPort::DataBits dataBits = QSerialPort::Data8;
    QSerialPort::StopBits stopBits = QSerialPort::OneStop;
};

bool ParseSettings(const QString& text, LineSettings& out)
{
    const QStringList parts = text.trimmed().split(QLatin1Char(','));
    if (parts.size() != 4)
        return false;
    bool ok = false;
    const int baud = parts[0].trimmed().toInt(&ok);
    if (!ok || baud <= 0)
        return false;
    out.baud = baud;

    const QString parity = parts[1].trimmed().toLower();
    if (parity == QLatin1String("n"))
        out.parity = QSerialPort::NoParity;
    else if (parity == QLatin1String("e"))
        out.parity = QSerialPort::EvenParity;
    else if (parity == QLatin1String("o"))
        out.parity = QSerialPort::OddParity;
    else if (parity == QLatin1String("m"))
        out.parity = QSerialPort::MarkParity;
    else if (parity == QLatin1String("s"))
        out.parity = QSerialPort::SpaceParity;
    else
        return false;

    const int bits = parts[2].trimmed().toInt(&ok);
    if (!ok || bits < 5 || bits > 8)
        return false;
    out.dataBits = static_cast<QSerialPort::DataBits>(bits);

    const QString stop = parts[3].trimmed();
    if (stop == QLatin1String("1"))
        out.stopBits = QSerialPort::OneStop;
    else if (stop == QLatin1String("1.5"))
        out.stopBits = QSerialPort::OneAndHalfStop;
    else if (stop == QLatin1String("2"))
        out.stopBits = QSerialPort::TwoStop;
    else
        return false;
    return true;
}

} // namespace

SerialDevice::SerialDevice(QObject* parent)
    : SerialPort(parent)
    , m_receive(new ReceiveEvent(*this, [this] { return static_cast<int>(m_port.bytesAvailable()); }))
{
    m_port.setReadBufferSize(InputLimit);
    connect(&m_port, &QSerialPort::readyRead, m_receive, &ReceiveEvent::schedule);
}

SerialDevice::~SerialDevice() = default;

void SerialDevice::setSettings(const QString& settings)
{
    LineSettings parsed;
    if (!ParseSettings(settings, parsed))
        return;
    m_settings = settings.trimmed();
    if (m_port.isOpen())
        applySettings();
}

void SerialDevice::setPortNumber(int number)
{
    if (m_port.isOpen())
        return;
    m_number = number;
}

QString SerialDevice::devicePath() const
{
    return SerialDevicePath(m_number);
}

bool SerialDevice::applySettings()
{
    LineSettings line;
    ParseSettings(m_settings, line);
    const bool ok = m_port.setBaudRate(line.baud) && m_port.setParity(line.parity)
        && m_port.setDataBits(line.dataBits) && m_port.setStopBits(line.stopBits)
        && m_port.setFlowControl(QSerialPort::NoFlowControl);
    m_port.clearError();
    return ok;
}

bool SerialDevice::open()
{
    if (m_port.isOpen())
        return false;
    const QString path = devicePath();
    if (path.isEmpty())
        return false;
    m_port.setPortName(path);
    if (!m_port.open(QIODevice::ReadWrite)) {
        m_port.clearError();
        return false;
    }
    applySettings();
    // Readers powered from the control lines need DTR; a pseudo-terminal has
    // no control lines and refuses the call, which does no harm.
    m_port.setDataTerminalReady(true);
    m_port.clearError();
    return true;
}

void SerialDevice::close()
{
    if (!m_port.isOpen())
        return;
    m_port.flush();
    m_port.close();
    m_port.clearError();
}

bool SerialDevice::isOpen() const
{
    return m_port.isOpen();
}

void SerialDevice::pullInput()
{
    if (!m_port.isOpen())
        return;
    // A zero wait reads what the device holds; when it holds nothing the
    // port notes a time-out, which means nothing here.
    m_port.waitForReadyRead(0);
    m_port.clearError();
}

int SerialDevice::bytesWaiting()
{
    pullInput();
    return static_cast<int>(m_port.bytesAvailable());
}

void SerialDevice::purgeInput()
{
    if (!m_port.isOpen())
        return;
    pullInput();
    m_port.clear(QSerialPort::Input);
    m_port.clearError();
}

void SerialDevice::setReceiveThreshold(int bytes)
{
    m_receive->setThreshold(bytes);
}

int SerialDevice::receiveThreshold() const
{
    return m_receive->threshold();
}

bool SerialDevice::write(const QByteArray& bytes)
{
    if (!m_port.isOpen())
        return false;
    if (bytes.isEmpty())
        return true;
    if (m_port.write(bytes) != bytes.size()) {
        m_port.clearError();
        return false;
    }
    // QSerialPort writes from the event loop; hand the bytes to the device
    // now, so that a close right after a write cannot lose them.
    while (m_port.bytesToWrite() > 0) {
        if (!m_port.waitForBytesWritten(1000)) {
            m_port.clearError();
            return false;
        }
    }
    drainOutput();
    return true;
}

void SerialDevice::drainOutput()
{
#ifdef Q_OS_UNIX
    // The readers' waits are counted from the moment a request is on the
    // wire: until the driver (or a USB adapter) has sent the bytes, the
    // reader cannot have begun to answer.
    const int fd = static_cast<int>(m_port.handle());
    if (fd < 0)
        return;
    while (::tcdrain(fd) != 0 && errno == EINTR) {
    }
#endif
}

QByteArray SerialDevice::readAll()
{
    pullInput();
    return m_port.readAll();
}

} // namespace platform
