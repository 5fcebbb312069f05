#pragma once

#include <QByteArray>
#include <QFile>
#include <QObject>

#include <chrono>

class QSocketNotifier;

// The simulated reader's serial line: the pseudo-terminal's master end. Every
// byte received and sent is logged with a time stamp, one line per read or
// write: "09:08:01.123 rx 30", "09:08:01.124 tx 00 30 14 ...". Notes of the
// reader ("-- clock set to ...") go to the same log.
class Line : public QObject {
    Q_OBJECT
public:
    // logPath empty: the log goes to standard error.
    Line(int masterFd, const QString& logPath, QObject* parent = nullptr);

    bool logOpen() const { return m_log.isOpen(); }
    // Carries the line at this many baud, 10 bits a byte: an answer leaves
    // only once the bytes received before it and its own bytes would have
    // crossed the wire. 0 (the default): everything goes at once.
    void setBaud(int baud) { m_baud = baud; }
    // Holds every answer until this many milliseconds after the read it
    // answers, as a slow reader or a USB serial adapter does. 0: at once.
    void setReplyDelay(int ms) { m_replyDelay = std::chrono::milliseconds(ms); }
    void send(const QByteArray& bytes);
    void note(const QString& text);

signals:
    // The bytes of one read, as they came.
    void received(const QByteArray& bytes);

private:
    void readAvailable();
    void writeLog(const QString& text);

    int m_fd;
    QSocketNotifier* m_notifier;
    // Paces the line: waits until the wire is free of `bytes` more bytes.
    void crossWire(qsizetype bytes, bool wait);

    QFile m_log;
    int m_baud = 0;
    std::chrono::steady_clock::time_point m_wireFree;
    std::chrono::milliseconds m_replyDelay {0};
    std::chrono::steady_clock::time_point m_lastRead;
};
