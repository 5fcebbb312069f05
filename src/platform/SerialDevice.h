#pragma once

#include "platform/SerialPort.h"

#include <QSerialPort>

namespace platform {

class ReceiveEvent;

// The serial port on a real device (or on a pseudo-terminal), through
// QSerialPort. The port number is turned into a device path when the port
// opens (SerialDevicePath).
class SerialDevice : public SerialPort {
    Q_OBJECT
public:
    explicit SerialDevice(QObject* parent = nullptr);
    ~SerialDevice() override;

    // "9600,n,8,1": baud rate, parity (n, e, o, m, s), data bits, stop bits.
    // A text that does not read so is ignored.
    void setSettings(const QString& settings) override;
    QString settings() const override { return m_settings; }
    // Ignored while the port is open, as the number of an open port cannot change.
    void setPortNumber(int number) override;
    int portNumber() const override { return m_number; }

    // Fails when the port is already open or the device cannot be opened.
    bool open() override;
    void close() override;
    bool isOpen() const override;

    int bytesWaiting() override;
    void purgeInput() override;
    void setReceiveThreshold(int bytes) override;
    int receiveThreshold() const override;
    // Returns once the bytes have left the port, so that a wait for the
    // reader's answer starts when the reader can have heard the request.
    bool write(const QByteArray& bytes) override;
    QByteArray readAll() override;

    // The device the port opened last (or would open now).
    QString devicePath() const;

private:
    bool applySettings();
    // Takes into the input whatever the device holds, without waiting.
    void pullInput();
    // Returns once the bytes written have left the port.
    void drainOutput();

    QSerialPort m_port;
    ReceiveEvent* m_receive;
    QString m_settings = QStringLiteral("9600,n,8,1");
    int m_number = 1;
};

} // namespace platform
