// Stream downloads through the real serial port layer, from the reader
// simulator on a pseudo-terminal.

#include "link/DownloadNotices.h"
#include "link/StreamDownload.h"
#include "platform/Clock.h"
#include "platform/SerialDevice.h"
#include "support/QtPrinters.h"
#include "support/ReaderSimulator.h"
#include "support/TestEnvironment.h"

#include <QDeadlineTimer>
#include <QTest>

#include <gtest/gtest.h>

using namespace readerlink;

namespace {

constexpr int Port = 4;

const QString Fixture = QStringLiteral(
    "kind stream\nreader 1A2B\n"
    "record 12-25 14:30 12345678\n"
    "record 16-05 08:30 0000BEEF   # month 16: no month\n"
    "record 01-02 08:05 00000003\n");

struct Outcome {
    bool finished = false;
    QStringList recLines;
    int count = -1;
    QString received; // every byte the reader got
    QStringList notes;
    QStringList messages;
};

// `bytes`: how many bytes the reader is to have got at the end.
Outcome DownloadFrom(const QString& fixture, const QStringList& switches, int bytes)
{
    TestEnvironment env(TestEnvironment::WithDatabase::No);
    platform::SetClock([] { return QDateTime(QDate(2025, 1, 2), QTime(9, 8, 15)); });
    ReaderSimulator sim(fixture, switches);
    EXPECT_TRUE(sim.started());
    sim.useAsPort(Port);

    Outcome outcome;
    platform::SerialDevice port;
    StreamDownload download(port, outcome.recLines, outcome.count);
    QObject::connect(&download, &StreamDownload::finished, [&] { outcome.finished = true; });
    download.Start(QString::number(Port));
    const QDeadlineTimer deadline(10000);
    while (!outcome.finished && !deadline.hasExpired())
        QTest::qWait(10);
    outcome.received = sim.receivedBytes(bytes);
    // Beyond the wake and start bytes come the five clock bytes; their note follows them.
    outcome.notes = bytes > 3 ? sim.notes(QStringLiteral("clock set to")) : sim.notes();
    outcome.messages = env.messages().texts();
    return outcome;
}

} // namespace

TEST(StreamDownloadOverSimulator, DownloadsInEveryPacing)
{
    const QStringList lines = {QStringLiteral("1A2B"), QStringLiteral("2024-12-25 14:30:00 000012345678"),
                               QStringLiteral("2025-16-05 08:30:00 00000000BEEF"),
                               QStringLiteral("2025-01-02 08:05:00 000000000003")};
    // Back to back, the header, the page and the end marker come in one read.
    for (const QStringList& pacing : {QStringList {}, QStringList {QStringLiteral("--page-gap"), "40"}}) {
        const Outcome o = DownloadFrom(Fixture, pacing, 8);
        const std::string label = pacing.join(' ').toStdString();
        ASSERT_TRUE(o.finished) << label;
        EXPECT_EQ(o.recLines, lines) << label;
        EXPECT_EQ(o.count, 3) << label;
        EXPECT_EQ(o.received, QStringLiteral("30 30 55 08 09 02 01 25")) << label;
        EXPECT_TRUE(o.notes.contains(QStringLiteral("clock set to 2025-01-02 09:08"))) << label;
    }
}

TEST(StreamDownloadOverSimulator, HeaderAndTransferFaults)
{
    struct Case {
        QStringList switches;
        QStringList recLines;
        int count;
        bool clockWritten;
        QStringList messages;
    };
    const QString one = QStringLiteral("2024-12-25 14:30:00 000012345678");
    const Case cases[] = {
        // A number whose low byte is zero, with records: downloaded as any other.
        {{QStringLiteral("--zero-low-byte")}, {"1A00", one, "2025-16-05 08:30:00 00000000BEEF",
                                               "2025-01-02 08:05:00 000000000003"}, 3, true},
        // ... and without: the end step gets the number alone, no clock is written.
        {{QStringLiteral("--zero-low-byte"), QStringLiteral("--empty-header")}, {"1A00"}, 0, false},
        {{QStringLiteral("--empty-header")}, {"1A2B"}, 0, false},
        // Fewer records than announced: only what came is handed over, and the rest is told.
        {{QStringLiteral("--short-after"), QStringLiteral("1")}, {"1A2B", one}, 1, true,
         {MissingRecordsText(1, 3)}},
    };
    for (const Case& c : cases) {
        const std::string label = c.switches.join(' ').toStdString();
        const Outcome o = DownloadFrom(Fixture, c.switches, c.clockWritten ? 8 : 3);
        ASSERT_TRUE(o.finished) << label;
        EXPECT_EQ(o.recLines, c.recLines) << label;
        EXPECT_EQ(o.count, c.count) << label;
        EXPECT_EQ(o.messages, c.messages) << label;
        EXPECT_EQ(o.received, c.clockWritten ? QStringLiteral("30 30 55 08 09 02 01 25") : QStringLiteral("30 30 55"))
            << label;
    }
}
