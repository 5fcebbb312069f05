#pragma once

#include "platform/SerialPort.h"

#include <QStringList>

#include <functional>

namespace platform {
class ReceiveEvent;
}

// A serial port double for the reader protocols. Each write is logged and may
// be answered at once by a scripted reader (the answer lands in the input);
// deliver() lets a test put bytes into the input at any time. The receive
// event works as on the real port: received() from the event loop once at
// least the threshold's number of bytes wait.
class ScriptedSerialPort : public platform::SerialPort {
    Q_OBJECT
public:
    // Given the bytes just written, what the reader answers (may be empty).
    using Answer = std::function<QByteArray(const QByteArray& written)>;

    explicit ScriptedSerialPort(QObject* parent = nullptr);
    ~ScriptedSerialPort() override;

    void setAnswer(Answer answer) { m_answer = std::move(answer); }
    // Whether open() succeeds (a missing device when false).
    void setOpenable(bool openable) { m_openable = openable; }
    void deliver(const QByteArray& bytes);

    // Every operation in order: "settings 9600,n,8,1", "number 3", "open",
    // "close", "purge", "threshold 8", "write 30 55", "read 00 30".
    const QStringList& log() const { return m_log; }
    // The bytes of every write, in order.
    const QList<QByteArray>& writes() const { return m_writes; }
    void clearLog();

    void setSettings(const QString& settings) override;
    QString settings() const override { return m_settings; }
    void setPortNumber(int number) override;
    int portNumber() const override { return m_number; }
    bool open() override;
    void close() override;
    bool isOpen() const override { return m_open; }
    int bytesWaiting() override { return static_cast<int>(m_input.size()); }
    void purgeInput() override;
    void setReceiveThreshold(int bytes) override;
    int receiveThreshold() const override;
    bool write(const QByteArray& bytes) override;
    QByteArray readAll() override;

private:
    Answer m_answer;
    platform::ReceiveEvent* m_receive;
    QByteArray m_input;
    QStringList m_log;
    QList<QByteArray> m_writes;
    QString m_settings;
    int m_number = 0;
    bool m_open = false;
    bool m_openable = true;
};
