#pragma once

#include <QByteArray>
#include <QFile>
#include <QObject>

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
    QFile m_log;
};
