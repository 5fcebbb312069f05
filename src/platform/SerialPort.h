#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

namespace platform {

// A serial port as the reader protocols use it: a settings text
// ("9600,n,8,1", "57600,n,8,1"), a port number 1 to 12, raw bytes, the count
// of bytes waiting, emptying the input, and a receive threshold that raises
// received() once at least that many bytes wait (0: no event).
//
// Each window that talks to readers owns one; tests use a scripted double or
// the real port on the reader simulator's pseudo-terminal.
class SerialPort : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~SerialPort() override = default;

    virtual void setSettings(const QString& settings) = 0;
    virtual QString settings() const = 0;
    virtual void setPortNumber(int number) = 0;
    virtual int portNumber() const = 0;

    virtual bool open() = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;

    // Bytes waiting in the input (after letting pending port events in).
    virtual int bytesWaiting() = 0;
    // Discards every byte waiting.
    virtual void purgeInput() = 0;
    virtual void setReceiveThreshold(int bytes) = 0;
    virtual int receiveThreshold() const = 0;
    // Writes the bytes and returns once they have left the port, so that a
    // wait for the reader's answer counts from the wire; false when the port
    // is not open or the write failed.
    virtual bool write(const QByteArray& bytes) = 0;
    // Takes every byte waiting, as one array.
    virtual QByteArray readAll() = 0;

signals:
    // The receive event: at least the threshold's number of bytes wait.
    void received();
};

} // namespace platform
