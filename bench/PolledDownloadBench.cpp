// A polled download of N records (default 2,000) from the reader simulator on
// a pseudo-terminal, through the real serial port and the real waits. Prints
// the wall time next to the least time the waits allow: each wait lasts more
// than its milliseconds, so 551 ms after the probe and 26 ms after each further
// request (the info request, N records and the end record).
//
//   build/bench/bench_PolledDownloadBench [N]

#include "link/PollDownload.h"
#include "program/MainWindowPort.h"
#include "support/ReaderSimulator.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

using namespace readerlink;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int records = argc > 1 ? std::max(0, QString::fromLocal8Bit(argv[1]).toInt()) : 2000;

    TestEnvironment env(TestEnvironment::WithDatabase::No);
    QString fixture = QStringLiteral("kind contact\nreader 1A2B\n");
    for (int i = 0; i < records; ++i)
        fixture += QStringLiteral("record %1-%2 %3:%4 %5\n")
                       .arg(1 + i % 12)
                       .arg(1 + i % 28)
                       .arg(i % 24)
                       .arg(i % 60)
                       .arg(i, 8, 16, QLatin1Char('0'));
    ReaderSimulator sim(fixture);
    if (!sim.started()) {
        std::fprintf(stderr, "reader-sim did not start\n");
        return 1;
    }
    sim.useAsPort(1);

    PollOptions options;
    options.comPort = QStringLiteral("1");
    PollResult result;
    QElapsedTimer clock;
    clock.start();
    PollRecords(program::MainWindowPort(), result, options);
    const double wall = clock.nsecsElapsed() / 1e6;

    const double least = 551.0 + 26.0 * (records + 2);
    std::printf("polled download of %d records: %.0f ms wall, %.0f ms least the waits allow, %+.2f %%\n",
                static_cast<int>(result.records.size()), wall, least, 100.0 * (wall - least) / least);
    if (result.records.size() != records) {
        // The waits are fixed: a reader (here the simulator) that answers late
        // once ends the download as a broken link.
        std::fprintf(stderr, "expected %d records; %s\n", records,
                     qPrintable(env.messages().texts().join(QStringLiteral("; "))));
        return 1;
    }
    return 0;
}
