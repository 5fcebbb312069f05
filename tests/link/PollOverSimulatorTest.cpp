// Polled downloads through the real serial port layer, from the reader
// simulator on a pseudo-terminal.

#include "link/DownloadProgress.h"
#include "link/PollDownload.h"
#include "platform/Clock.h"
#include "platform/SerialPort.h"
#include "program/MainWindowPort.h"
#include "support/QtPrinters.h"
#include "support/ReaderSimulator.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace readerlink;
using platform::MsgIcon;

namespace {

// The number the simulator takes as its port and the number the download is told to open. The two
// must match for the download to reach the simulator.
constexpr int Port = 3;

// Records every count passed to setRecordCount, in order. For three records the cases expect 1, 2,
// 3.
struct CountLog : DownloadProgress {
    QList<int> counts;
    void setRecordCount(int count) override { counts << count; }
};

// What one download leaves behind, copied out before its TestEnvironment goes out of scope.
struct Download {
    PollResult result;
    QList<int> counts;
    bool portOpenAfter = false;
    QStringList received; // what the reader got, one entry per read
    QStringList notes;
    std::vector<platform::MessageRequest> messages;
};

// Runs one polled download on the main window's port against the simulator;
// `reads` is how many reads the simulator is to have logged at the end.
Download DownloadFrom(const QString& fixture, const QStringList& switches, const QDateTime& now, int reads)
{
    TestEnvironment env(TestEnvironment::WithDatabase::No);
    // A fixed PC clock decides the year given to each record and the clock bytes written back.
    platform::SetClock([now] { return now; });
    ReaderSimulator::LengthenWaits();
    ReaderSimulator sim(fixture, switches);
    EXPECT_TRUE(sim.started());
    sim.useAsPort(Port);

    Download download;
    CountLog progress;
    PollOptions options;
    options.comPort = QString::number(Port);
    options.progress = &progress;
    PollRecords(program::MainWindowPort(), download.result, options);

    download.counts = progress.counts;
    // Read before the close below. That close leaves the shared port closed for the next download.
    download.portOpenAfter = program::MainWindowPort().isOpen();
    program::MainWindowPort().close();
    download.received = sim.received(reads);
    // A download that wrote the clock ends with a 5-byte read; its note follows it.
    const bool clockWritten = !download.received.isEmpty() && download.received.last().size() == 14;
    // Fourteen characters are five bytes in spaced hex, as in 08 09 17 05 24. When such a read
    // came last, only the notes about the clock are kept.
    download.notes = clockWritten ? sim.notes(QStringLiteral("clock set to")) : sim.notes();
    download.messages = env.messages().shown();
    return download;
}

QDateTime At(int year, int month, int day, int hour, int minute)
{
    // The seconds are always 15. The clock write-back carries only minute, hour, day, month and
    // year, so At(2025, 1, 2, 9, 8) is written as 08 09 02 01 25.
    return QDateTime(QDate(year, month, day), QTime(hour, minute, 15));
}

// A contact reader numbered 1A2B with two records on 1 March. It serves the tests where only the
// reply handling changes.
const QString TwoRecords = QStringLiteral(
    "kind contact\nreader 1A2B\nrecord 03-01 10:00 00000001\nrecord 03-01 10:05 00000002\n");

} // namespace

TEST(PolledDownloadOverSimulator, DownloadsEachReaderKind)
{
    struct Case {
        QString fixture;
        QDateTime now;
        QString kind;
        QStringList lines;
        QString clockBytes;
    };
    // In the contact row the PC time is 2 January 2025 09:08. 12-31 23:59 would lie ahead, so it
    // gets 2024, while 01-02 08:05 keeps 2025. A minute byte of 7A is no date and keeps the PC's
    // year. Card bytes come least significant first.
    const Case cases[] = {
        {QStringLiteral("kind contact\nreader 1A2B\n"
                        "record 12-31 23:59 12345678  # made last year\n"
                        "record 01-02 08:05 0000BEEF\n"
                        "bytes 00 7A 14 25 12 78 56 34 12  # a minute that is no BCD\n"),
         At(2025, 1, 2, 9, 8), QStringLiteral("설비모델:접촉형설비"),
         {"2024-12-31 23:59:00 000012345678", "2025-01-02 08:05:00 00000000BEEF",
          "2025-12-25 14:7A:00 000012345678"},
         QStringLiteral("08 09 02 01 25")},
        {QStringLiteral("kind rfid\nreader 00C7\n"
                        "record 05-17 09:08 0A0B0C0D 3\n"
                        "record 10-01 00:00 FFFFFFFF\n"
                        "record 11-30 17:45 00000010 9\n"),
         At(2024, 5, 17, 9, 8), QStringLiteral("설비모델:RFID"),
         {"2024-05-17 09:08:00 00000A0B0C0D3", "2023-10-01 00:00:00 0000FFFFFFFF0",
          "2023-11-30 17:45:00 0000000000109"},
         QStringLiteral("08 09 17 05 24")},
    };
    // In the RFID row, 10-01 and 11-30 lie after 17 May 2024 and get 2023. Each line ends with the
    // fixture's extra field, or 0 where the fixture gives none.
    for (const Case& c : cases) {
        // Seven reads: probe 30, info 55, 04 for the first record, three 00 polls (the last brings
        // the end record), then the clock.
        const Download d = DownloadFrom(c.fixture, {}, c.now, 7);
        const PollResult& r = d.result;
        EXPECT_EQ(r.readerKind, c.kind);
        // The expected number is the fixture's second line without its seven-character "reader "
        // prefix.
        EXPECT_EQ(r.readerNumber, c.fixture.section(QLatin1Char('\n'), 1, 1).mid(7));
        EXPECT_EQ(r.recordCount, QStringLiteral("3"));
        EXPECT_EQ(r.status, QStringLiteral("정상적인 통신"));
        EXPECT_EQ(r.records, c.lines);
        EXPECT_EQ(r.lastIndex, 6);
        EXPECT_EQ(d.counts, (QList<int> {1, 2, 3}));
        EXPECT_TRUE(d.messages.empty());
        EXPECT_FALSE(d.portOpenAfter);
        EXPECT_EQ(d.received, (QStringList {"30", "55", "04", "00", "00", "00", c.clockBytes}));
    }
}

TEST(PolledDownloadOverSimulator, ProbeSizeDecidesTheLayout)
{
    // With the same fixture, a 31-byte probe reply leads to the contact layout and a 30-byte one
    // to RFID.
    const std::pair<const char*, const char*> cases[] = {
        {"31", "설비모델:접촉형설비"}, {"30", "설비모델:RFID"}};
    for (const auto& [size, kind] : cases) {
        const Download d = DownloadFrom(TwoRecords, {QStringLiteral("--probe-size"), QString::fromLatin1(size)},
                               At(2024, 5, 17, 9, 8), 6);
        EXPECT_EQ(d.result.readerKind, QString::fromUtf8(kind)) << size;
        EXPECT_EQ(d.result.records.size(), 2) << size;
    }
}

TEST(PolledDownloadOverSimulator, UnansweredInfoRequestEndsAtOnce)
{
    // Fewer than 6 bytes after the info request: "통신실패", nothing filled,
    // no clock written, the port left open.
    const QStringList cases[] = {{QStringLiteral("--info-length"), QStringLiteral("5")},
                                 {QStringLiteral("--silent")}};
    for (const QStringList& switches : cases) {
        // Only two reads happen: the probe and the info request.
        const Download d = DownloadFrom(TwoRecords, switches, At(2024, 5, 17, 9, 8), 2);
        ASSERT_EQ(d.messages.size(), 1u) << switches.join(' ').toStdString();
        EXPECT_EQ(d.messages[0].text, QStringLiteral("통신실패"));
        EXPECT_EQ(d.messages[0].title, std::nullopt);
        EXPECT_EQ(d.messages[0].icon, MsgIcon::None);
        EXPECT_TRUE(d.result.readerNumber.isEmpty());
        EXPECT_TRUE(d.result.status.isEmpty());
        EXPECT_EQ(d.result.lastIndex, 0);
        // This is the only ending in this file that leaves the port open.
        EXPECT_TRUE(d.portOpenAfter);
        EXPECT_EQ(d.received, (QStringList {"30", "55"}));
    }
}

TEST(PolledDownloadOverSimulator, InfoReplyWithoutReaderNumberStillDownloads)
{
    // A six-byte reply is long enough to continue but too short to carry a reader number. The
    // record count is still taken from it.
    const Download d = DownloadFrom(TwoRecords, {QStringLiteral("--info-length"), QStringLiteral("6")},
                                    At(2024, 5, 17, 9, 8), 6);
    EXPECT_TRUE(d.result.readerNumber.isEmpty());
    EXPECT_EQ(d.result.recordCount, QStringLiteral("2"));
    EXPECT_EQ(d.result.records.size(), 2);
    EXPECT_EQ(d.result.lastIndex, 5);
    EXPECT_TRUE(d.messages.empty());
}

TEST(PolledDownloadOverSimulator, ReaderWithoutRecordsEndsQuietly)
{
    // Four reads: the 04 request is answered by the end record at once, and the clock follows.
    const Download d = DownloadFrom(QStringLiteral("kind contact\nreader 1A2B\n"), {}, At(2024, 5, 17, 9, 8), 4);
    EXPECT_EQ(d.result.readerNumber, QStringLiteral("1A2B"));
    EXPECT_EQ(d.result.status, QStringLiteral("정상적인 통신"));
    EXPECT_TRUE(d.result.records.isEmpty());
    EXPECT_EQ(d.result.lastIndex, 0);
    EXPECT_TRUE(d.counts.isEmpty());
    EXPECT_TRUE(d.messages.empty());
    EXPECT_FALSE(d.portOpenAfter);
    EXPECT_EQ(d.received, (QStringList {"30", "55", "04", "08 09 17 05 24"}));
    // The note shows that the simulator read the clock bytes as 17 May 2024 09:08.
    EXPECT_TRUE(d.notes.contains(QStringLiteral("clock set to 2024-05-17 09:08")));
}

TEST(PolledDownloadOverSimulator, ShortOrMissingRecordReplyIsALinkFailure)
{
    struct Case {
        QStringList switches;
        int recordsKept; // the whole records read before the failure
        int reads;       // the simulator's reads, the clock last
    };
    // Wherever it comes, a reply shorter than a record ends the download:
    // the reader's clock is still written, nothing may be used.
    const Case cases[] = {
        {{QStringLiteral("--short-at"), QStringLiteral("1")}, 0, 4},
        {{QStringLiteral("--short-at"), QStringLiteral("2:8")}, 1, 5},
        {{QStringLiteral("--missing-at"), QStringLiteral("2")}, 1, 5},
    };
    for (const Case& c : cases) {
        const std::string label = c.switches.join(' ').toStdString();
        const Download d = DownloadFrom(TwoRecords, c.switches, At(2024, 5, 17, 9, 8), c.reads);
        ASSERT_EQ(d.messages.size(), 1u) << label;
        EXPECT_EQ(d.messages[0].text, QStringLiteral("통신실패이오니 다시 연결하세요")) << label;
        EXPECT_EQ(d.messages[0].title, std::optional<QString>(QStringLiteral("인포메이션"))) << label;
        EXPECT_EQ(d.messages[0].icon, MsgIcon::Information) << label;
        // lastIndex stays 0 even when a whole record was kept before the failure.
        EXPECT_EQ(d.result.lastIndex, 0) << label;
        EXPECT_EQ(d.result.records.size(), c.recordsKept) << label;
        EXPECT_FALSE(d.portOpenAfter) << label;
        EXPECT_EQ(d.received.size(), c.reads) << label;
        // The clock is still written after the failure, as the download's last read.
        EXPECT_EQ(d.received.back(), QStringLiteral("08 09 17 05 24")) << label;
    }
}
