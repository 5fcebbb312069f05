/*
 * Writes the fixture into a temporary folder and starts reader-sim on it, with its log and dump
 * files in the same folder. The first line the program prints is taken as the terminal's path. The
 * query methods read those files afresh on each call, and the timed overloads poll every 10 ms for
 * up to five seconds until what the test expects is there. Any failed step in the constructor
 * leaves the path empty, which started() reports.
 */
#include "support/ReaderSimulator.h"

#include "support/TestEnvironment.h"

#include "link/Delay.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QTest>
#include <QThread>

#include <algorithm>

ReaderSimulator::ReaderSimulator(const QString& fixture, const QStringList& switches)
{
    const QString fixturePath = m_dir.filePath(QStringLiteral("reader.txt"));
    QFile file(fixturePath);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(fixture.toUtf8());
    file.close();

    const QString program = BuiltProgram(QStringLiteral("reader-sim"));
    if (program.isEmpty())
        return;
    // Only standard output is read here, for the path; the simulator's errors go to the test's own
    // error stream.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(program, QStringList {fixturePath, QStringLiteral("--log"),
                                          m_dir.filePath(QStringLiteral("sim.log")), QStringLiteral("--dump"),
                                          m_dir.filePath(QStringLiteral("dump.txt"))}
                                 + switches);
    if (!m_process.waitForStarted(10000))
        return;
    const QDeadlineTimer deadline(10000);
    // Waits up to ten seconds for one whole line, and stops early if the simulator exits.
    while (!m_process.canReadLine() && !deadline.hasExpired()
           && m_process.state() == QProcess::Running)
        m_process.waitForReadyRead(100);
    if (m_process.canReadLine())
        m_path = QString::fromLocal8Bit(m_process.readLine()).trimmed();
}

ReaderSimulator::~ReaderSimulator()
{
    // The simulator is asked to stop first and killed only if it is still running after five
    // seconds.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished(5000);
    }
}

void ReaderSimulator::useAsPort(int number) const
{
    // For example, useAsPort(3) sets GUARDTOUR_COM3 to the terminal's path.
    qputenv(QByteArray("GUARDTOUR_COM") + QByteArray::number(number), m_path.toLocal8Bit());
}

QStringList ReaderSimulator::log() const
{
    QFile file(m_dir.filePath(QStringLiteral("sim.log")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines;
    // A line of 13 characters or fewer holds at most the stamp and is skipped; this includes the
    // empty piece after the final newline.
    for (const QByteArray& line : file.readAll().split('\n')) {
        // "HH:mm:ss.zzz " comes first.
        if (line.size() > 13)
            lines << QString::fromUtf8(line.mid(13));
    }
    return lines;
}

QStringList ReaderSimulator::logged(const QString& prefix) const
{
    QStringList found;
    for (const QString& line : log())
        if (line.startsWith(prefix))
            found << line.mid(prefix.size());
    return found;
}

QStringList ReaderSimulator::received() const
{
    return logged(QStringLiteral("rx "));
}

QStringList ReaderSimulator::received(int reads) const
{
    const QDeadlineTimer deadline(5000);
    QStringList bytes = received();
    while (bytes.size() < reads && !deadline.hasExpired()) {
        QThread::msleep(10);
        bytes = received();
    }
    return bytes;
}

QString ReaderSimulator::receivedBytes(int bytes) const
{
    const QDeadlineTimer deadline(5000);
    QString all = received().join(QLatin1Char(' '));
    // Each byte takes two hex digits plus a blank, except the last, so n bytes take 3n−1
    // characters. For example, "30 30 55" has 8 characters, and (8+1)/3 gives 3 bytes.
    while ((all.size() + 1) / 3 < bytes && !deadline.hasExpired()) {
        QThread::msleep(10);
        all = received().join(QLatin1Char(' '));
    }
    return all;
}

QStringList ReaderSimulator::dumped() const
{
    QFile file(m_dir.filePath(QStringLiteral("dump.txt")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Only whole lines: the simulator may be writing the next one.
    const QByteArray all = file.readAll();
    QStringList lines;
    // lastIndexOf gives -1 when there is no newline, so left(0) keeps nothing. A partly written
    // first line is ignored rather than half read.
    for (const QByteArray& line : all.left(all.lastIndexOf('\n') + 1).split('\n'))
        if (!line.isEmpty())
            lines << QString::fromLatin1(line);
    return lines;
}

void ReaderSimulator::LengthenWaits()
{
    // Every fixed wait of the link layer lasts at least 151 ms and runs the event loop through
    // qWait. For example, 25 becomes 151 and 200 becomes 201.
    readerlink::SetDelayOverride([](int ms) { QTest::qWait(std::max(ms, 150) + 1); });
}

QStringList ReaderSimulator::notes() const
{
    return logged(QStringLiteral("-- "));
}

QStringList ReaderSimulator::notes(const QString& awaited) const
{
    const QDeadlineTimer deadline(5000);
    // A note counts as awaited when it starts with the given text, so a prefix such as "clock set"
    // matches whatever follows it.
    const auto hasAwaited = [&awaited](const QStringList& lines) {
        return std::any_of(lines.begin(), lines.end(),
                           [&awaited](const QString& line) { return line.startsWith(awaited); });
    };
    QStringList lines = notes();
    while (!hasAwaited(lines) && !deadline.hasExpired()) {
        QThread::msleep(10);
        lines = notes();
    }
    return lines;
}
