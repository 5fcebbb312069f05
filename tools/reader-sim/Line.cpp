/*
 * Carries the simulated reader's serial line on the pseudo-terminal master: a socket notifier
 * calls readAvailable when bytes arrive, which logs them and emits received, and send writes the
 * reader's answers. Before writing, send can hold a reply until the reply delay after the last
 * read has passed, and crossWire paces both directions against one shared wire-free time when a
 * baud rate is set.
 */
#include "Line.h"

#include <QSocketNotifier>
#include <QTime>

#include <cerrno>
#include <cstdio>
#include <thread>
#include <unistd.h>

Line::Line(int masterFd, const QString& logPath, QObject* parent)
    : QObject(parent)
    , m_fd(masterFd)
    , m_notifier(new QSocketNotifier(masterFd, QSocketNotifier::Read, this))
{
    if (logPath.isEmpty()) {
        m_log.open(stderr, QIODevice::WriteOnly | QIODevice::Unbuffered);
    } else {
        m_log.setFileName(logPath);
        m_log.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered);
    }
    connect(m_notifier, &QSocketNotifier::activated, this, &Line::readAvailable);
}

void Line::readAvailable()
{
    char buffer[4096];
    // One read takes at most 4096 bytes, so a larger burst reaches the reader as several received
    // signals; an error or end of file is ignored.
    const ssize_t count = ::read(m_fd, buffer, sizeof buffer);
    if (count <= 0)
        return;
    // The reply delay in send counts from this moment.
    m_lastRead = std::chrono::steady_clock::now();
    const QByteArray bytes(buffer, count);
    // Received bytes only advance the wire-free time, so an answer sent after them waits until
    // they would have crossed the wire.
    crossWire(count, false);
    writeLog(QStringLiteral("rx ") + QString::fromLatin1(bytes.toHex(' ').toUpper()));
    emit received(bytes);
}

void Line::send(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return;
    // The sleep blocks the thread, so no reads are handled meanwhile; if the delay has already
    // passed since the last read, it returns at once.
    if (m_replyDelay.count() > 0)
        std::this_thread::sleep_until(m_lastRead + m_replyDelay);
    crossWire(bytes.size(), true);
    writeLog(QStringLiteral("tx ") + QString::fromLatin1(bytes.toHex(' ').toUpper()));
    qsizetype done = 0;
    // The loop finishes partial writes; a write interrupted by a signal is retried, and any other
    // error is noted and drops the rest of the reply.
    while (done < bytes.size()) {
        const ssize_t count = ::write(m_fd, bytes.constData() + done, bytes.size() - done);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            note(QStringLiteral("write failed"));
            return;
        }
        done += count;
    }
}

void Line::crossWire(qsizetype bytes, bool wait)
{
    if (m_baud <= 0)
        return;
    using namespace std::chrono;
    const auto now = steady_clock::now();
    // Ten bits per byte: at 9600 baud one byte takes 10 × 10^9 / 9600 ≈ 1,041,667 ns, so 16 bytes
    // take about 16.7 ms. Taking the later of now and the current wire-free time queues new bytes
    // behind ones still crossing, while an idle wire starts counting from now.
    m_wireFree = std::max(now, m_wireFree) + nanoseconds(bytes * 10 * 1000000000LL / m_baud);
    if (wait)
        std::this_thread::sleep_until(m_wireFree);
}

void Line::note(const QString& text)
{
    writeLog(QStringLiteral("-- ") + text);
}

void Line::writeLog(const QString& text)
{
    const QString stamped = QTime::currentTime().toString(QStringLiteral("HH:mm:ss.zzz ")) + text + u'\n';
    m_log.write(stamped.toUtf8());
}
