// The font-library transfer to the display reader simulator on a
// pseudo-terminal, through the real serial port and receive event. The
// simulator carries its line at the given baud rate (default 57600, 10 bits a
// byte), so the wall time can be set beside the time the bytes of the whole
// exchange need on such a wire: the opening (13 bytes out, 265 back, the
// HostAck), 1,024 packets of 265 bytes and their acknowledgements.
//
//   build/bench/bench_FontLibraryBench [baud]     (0: the line is not paced)

#include "display/device/FontLibrary.h"
#include "display/device/ReaderSetupSession.h"
#include "platform/SerialDevice.h"
#include "support/ReaderSimulator.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>

#include <cstdio>

using namespace displaydevice;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int baud = argc > 1 ? std::max(0, QString::fromLocal8Bit(argv[1]).toInt()) : 57600;

    TestEnvironment env(TestEnvironment::WithDatabase::No);
    const QString fontPath = QDir(env.programFolder()).filePath(QStringLiteral("Hzk16JT.bin"));
    QFile file(fontPath);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    QByteArray font(FontLibraryBytes, Qt::Uninitialized);
    for (int i = 0; i < font.size(); ++i)
        font[i] = static_cast<char>((i * 31) ^ (i >> 8));
    file.write(font);
    file.close();

    QStringList switches;
    if (baud > 0)
        switches << QStringLiteral("--baud") << QString::number(baud);
    ReaderSimulator sim(QStringLiteral("kind display\nreader 1\n"), switches);
    if (!sim.started()) {
        std::fprintf(stderr, "reader-sim did not start\n");
        return 1;
    }
    sim.useAsPort(1);

    platform::SerialDevice port;
    ReaderSetupSession session(port);
    QString notice;
    QEventLoop loop;
    QObject::connect(&session, &ReaderSetupSession::notice, [&notice](const QString& text) { notice = text; });
    QObject::connect(&session, &ReaderSetupSession::fontTransferEnded, &loop, &QEventLoop::quit);

    QElapsedTimer clock;
    clock.start();
    session.FontLibraryWrite(QStringLiteral("1"), fontPath);
    if (session.pending() == PendingOperation::FontLibraryWrite)
        loop.exec();
    const double wall = clock.nsecsElapsed() / 1e9;

    const qint64 lineBytes = 13 + 265 + 1 + qint64(FontPacketCount) * (265 + 1);
    if (baud > 0) {
        const double wire = lineBytes * 10.0 / baud;
        std::printf("font library, %d packets at %d baud: %.2f s wall, %.2f s on the wire, %.3f x the wire time\n",
                    FontPacketCount, baud, wall, wire, wall / wire);
    } else {
        std::printf("font library, %d packets on an unpaced line: %.2f s wall, %.2f ms a packet\n",
                    FontPacketCount, wall, 1000.0 * wall / FontPacketCount);
    }
    if (notice != SetupTexts::FontLibraryWritten) {
        std::fprintf(stderr, "transfer failed: %s\n", qPrintable(notice));
        return 1;
    }
    return 0;
}
