#pragma once

#include <QString>

// The reader's end of a pseudo-terminal. The program opens the other end (the
// slave) as its serial port. The slave stays open here as well, in raw mode,
// so that the line survives the program closing and reopening its port.
class Pty {
public:
    Pty() = default;
    ~Pty();
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;

    // Opens a new pseudo-terminal; false with a reason in error().
    bool open();
    int masterFd() const { return m_master; }
    QString slavePath() const { return m_slavePath; }
    QString error() const { return m_error; }

private:
    int m_master = -1;
    int m_slave = -1;
    QString m_slavePath;
    QString m_error;
};
