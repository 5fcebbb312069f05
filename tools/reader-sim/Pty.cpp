/*
 * Opens a new pseudo-terminal pair: the master descriptor goes to the Line, and the slave is
 * opened here too, set to raw mode, with its path handed out for the program to open. On failure
 * the error holds the system's message, and the destructor closes whichever descriptors were
 * opened.
 */
#include "Pty.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

Pty::~Pty()
{
    if (m_slave >= 0)
        ::close(m_slave);
    if (m_master >= 0)
        ::close(m_master);
}

bool Pty::open()
{
    // O_NOCTTY keeps the pseudo-terminal from becoming this process's controlling terminal.
    m_master = posix_openpt(O_RDWR | O_NOCTTY);
    if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    const char* name = ptsname(m_master);
    if (!name) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    m_slavePath = QString::fromLocal8Bit(name);
    m_slave = ::open(name, O_RDWR | O_NOCTTY);
    if (m_slave < 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    // A serial line carries bytes as they are: no echo, no line editing, no
    // newline translation.
    termios settings {};
    // If the settings cannot be read, the slave keeps its default mode; the result of tcsetattr is
    // not checked.
    if (tcgetattr(m_slave, &settings) == 0) {
        cfmakeraw(&settings);
        tcsetattr(m_slave, TCSANOW, &settings);
    }
    return true;
}
