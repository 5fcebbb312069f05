/*
 * Drives StreamDownload against a scripted port whose reader answers only the start byte, logged
 * as 55. Each test checks the exchange: the port's log of purges, thresholds and writes, the waits
 * between writes, the lines and count handed over, the signals and the notices shown. Start wakes
 * the reader with two 30 bytes, sends the start byte and reads an 8-byte header, then pages and an
 * end marker. It ends by writing the PC clock back one byte at a time and closing the port. Stop
 * is tried at several points of that sequence.
 */
#include "link/Delay.h"
#include "link/DownloadNotices.h"
#include "link/StreamDownload.h"
#include "link/TransferSilence.h"
#include "platform/Clock.h"
#include "support/Eventually.h"
#include "support/QtPrinters.h"
#include "support/ScriptedSerialPort.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

using namespace readerlink;

namespace {

QByteArray Bytes(const char* hex)
{
    return QByteArray::fromHex(hex);
}

// The end marker is StreamEndMarkerSize bytes of 0xFF. A record-sized run of 0xFF fills out pages.
const QByteArray Marker = QByteArray(StreamEndMarkerSize, '\xFF');
const QByteArray Fill = Bytes("FFFFFFFFFFFFFFFF");

// A page of two records (1 March 10:01 and 10:02, cards 1 and 2) and fill.
QByteArray TwoRecordPage()
{
    // Each record is 8 bytes: minute, hour, day and month as BCD, then card bytes. So 01 10 01 03
    // reads as 1 March 10:01, with the year taken from the PC clock.
    QByteArray page = Bytes("0110010300000001") + Bytes("0210010300000002");
    while (page.size() < StreamPageSize)
        page += Fill;
    return page;
}

const QStringList TwoLines = {QStringLiteral("2024-03-01 10:01:00 000000000001"),
                              QStringLiteral("2024-03-01 10:02:00 000000000002")};

// Lets the queued receive events run.
void Settle()
{
    // Receive events are queued rather than raised inside deliver(), so each check runs the event
    // loop first.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
}

// One download on the scripted port; every wait is noted with the number of
// writes made before it.
struct Bench {
    TestEnvironment env {TestEnvironment::WithDatabase::No};
    ScriptedSerialPort port;
    QStringList lines;
    int count = -1;
    // The download writes the reader number and record lines into lines, and the record count into
    // count. count starts at -1 so that a written 0 can be told apart.
    StreamDownload download {port, lines, count};
    QList<std::pair<int, int>> waits; // (ms, writes so far)
    int headers = 0;
    int finished = 0;
    int stopped = 0;
    std::function<void(int waitNumber)> onWait;

    Bench()
    {
        platform::SetClock([] { return QDateTime(QDate(2024, 12, 31), QTime(23, 59, 30)); });
        // Every Delay goes through this override instead of sleeping. Each wait is logged with the
        // number of writes made so far, so a wait can be matched to the write it follows.
        SetDelayOverride([this](int ms) {
            waits.append({ms, static_cast<int>(port.writes().size())});
            if (onWait)
                onWait(static_cast<int>(waits.size()));
        });
        QObject::connect(&download, &StreamDownload::headerAccepted, [this] { ++headers; });
        QObject::connect(&download, &StreamDownload::finished, [this] { ++finished; });
        QObject::connect(&download, &StreamDownload::stopped, [this] { ++stopped; });
    }

    // The reader answers the start byte with `reply`.
    void answerStartWith(const QByteArray& reply)
    {
        // Only a write of exactly the start byte gets the reply; wake bytes and clock bytes get
        // nothing back.
        port.setAnswer([reply](const QByteArray& written) {
            return written == QByteArray(1, StreamStart) ? reply : QByteArray();
        });
    }
};

} // namespace

TEST(StreamDownload, WakesTheReaderAndWritesTheClockBackByteByByte)
{
    Bench b;
    // Header bytes 2 to 4 are 00 00 10, a byte count of 16, which is two 8-byte records. 1A2B
    // becomes the first line.
    b.answerStartWith(Bytes("1A2B000010000000") + TwoRecordPage() + Marker);
    b.download.Start(QStringLiteral(" 3 "));
    Settle();

    EXPECT_EQ(b.port.log(), (QStringList {
        "threshold 0", "close", "settings 9600,n,8,1", "number 3", "open",
        "purge", "threshold 0", "write 30",
        "purge", "threshold 0", "write 30",
        "purge", "purge", "threshold 8", "write 55",
        "read 1A 2B 00 00 10 00 00 00 01 10 01 03 00 00 00 01 02 10 01 03 00 00 00 02 FF FF FF FF FF FF FF FF "
        "FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF "
        "FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF "
        "FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF",
        "threshold 0", "purge",
        // 23:59 on 31 December 2024: minute, hour, day, month, year, one write each.
        "write 59", "write 23", "write 31", "write 12", "write 24",
        "threshold 0", "close"}));
    // 20 ms after each wake byte; 10 ms after each of the first four clock bytes, none after the fifth.
    EXPECT_EQ(b.waits, (QList<std::pair<int, int>> {{20, 1}, {20, 2}, {10, 4}, {10, 5}, {10, 6}, {10, 7}}));
    // headerAccepted fires once for a header that announces records.
    EXPECT_EQ(b.headers, 1);
    EXPECT_EQ(b.finished, 1);
    EXPECT_EQ(b.lines, QStringList {"1A2B"} + TwoLines);
    EXPECT_EQ(b.count, 2);
    EXPECT_FALSE(b.port.isOpen());
    EXPECT_FALSE(b.download.active());
}

TEST(StreamDownload, KeepsBytesFromReadToReadAndAsksForWhatIsMissing)
{
    Bench b;
    b.download.Start(QStringLiteral("3"));
    b.port.clearLog();
    const QByteArray page = TwoRecordPage();
    // Five separate deliveries: the header, a page split 40/56, and the marker split 3/7.
    for (const QByteArray& piece : {Bytes("1A2B000010000000"), page.left(40), page.mid(40), Marker.left(3),
                                    Marker.mid(3)}) {
        b.port.deliver(piece);
        Settle();
    }
    QStringList thresholds;
    // Only threshold and purge entries are kept. After the header the threshold is 10, a marker's
    // length. After 40 page bytes it is 56, the rest of a 96-byte page. Then it is 10 again for
    // the marker.
    for (const QString& entry : b.port.log())
        if (entry.startsWith(QLatin1String("threshold")) || entry == QLatin1String("purge"))
            thresholds << entry;
    // Nothing is emptied between reads; three bytes of the marker raise no
    // event, the ten do. The last three entries are the end's.
    EXPECT_EQ(thresholds, (QStringList {"threshold 10", "threshold 56", "threshold 10", "threshold 0", "purge",
                                        "threshold 0"}));
    EXPECT_EQ(b.finished, 1);
    EXPECT_EQ(b.lines, QStringList {"1A2B"} + TwoLines);
}

TEST(StreamDownload, EmptyHeaderEndsWithoutClockAndHandsOverTheNumber)
{
    Bench b;
    b.lines = {QStringLiteral("old"), QStringLiteral("line")};
    // The byte count is zero, so the download ends after the header and writes no clock.
    b.answerStartWith(Bytes("1A00000000000000"));
    b.download.Start(QStringLiteral("3"));
    Settle();

    const QStringList log = b.port.log();
    ASSERT_TRUE(log.contains(QStringLiteral("write 55")));
    EXPECT_EQ(log.mid(log.indexOf(QStringLiteral("write 55")) + 1),
              (QStringList {"read 1A 00 00 00 00 00 00 00", "threshold 0", "close"}));
    EXPECT_EQ(b.headers, 0);
    EXPECT_EQ(b.finished, 1);
    // The earlier contents of the list are replaced, not appended to.
    EXPECT_EQ(b.lines, QStringList {"1A00"});
    EXPECT_EQ(b.count, 0);
}

TEST(StreamDownload, HandsOverOnlyWhatCameAndTellsTheRestOnce)
{
    // 50,000 records: full pages of twelve, the last one filled up.
    QByteArray many = Bytes("0110010300000001").repeated(50000);
    while (many.size() % StreamPageSize != 0)
        many += Fill;
    struct Case {
        const char* what;
        QByteArray reply;
        int count;
        bool clockWritten;
        QString message;
    };
    // In the first and third rows, 00 00 20 announces 32 bytes, or four records, but only a page
    // with two arrives, hence MissingRecordsText(2, 4).
    const Case cases[] = {
        {"fewer records than announced", Bytes("00C7000020000000") + TwoRecordPage() + Marker, 2, true,
         MissingRecordsText(2, 4)},
        {"a header announcing the most the count can say, then the end at once", Bytes("00C7FFFFF8000000") + Marker,
         0, true, MissingRecordsText(0, 0xFFFFF8 / 8)},
        {"a reader that falls silent after a page", Bytes("00C7000020000000") + TwoRecordPage(), 2, false,
         MissingRecordsText(2, 4)},
        {"more records than the list takes", Bytes("00C7") + Bytes("061A80") + Bytes("000000") + many + Marker,
         MaxDownloadRecords, true, TooManyRecordsText},
    };
    // A shorter silence limit lets the case with a silent reader finish within the 5000 wait.
    SetTransferSilenceLimit(100);
    for (const Case& c : cases) {
        Bench b;
        b.answerStartWith(c.reply);
        b.download.Start(QStringLiteral("3"));
        ASSERT_EVENTUALLY_EQ(b.finished, 1, 5000);
        Settle();
        EXPECT_EQ(b.count, c.count) << c.what;
        // There is one line more than the count, because the reader number comes first.
        ASSERT_EQ(b.lines.size(), c.count + 1) << c.what;
        EXPECT_EQ(b.lines.value(0), "00C7") << c.what;
        if (c.count > 0)
            EXPECT_EQ(b.lines.value(1), TwoLines[0]) << c.what;
        EXPECT_EQ(b.env.messages().texts(), QStringList {c.message}) << c.what;
        // More writes than the two wake bytes and the start byte mean the clock was written. The
        // reader that falls silent never gets it.
        EXPECT_EQ(b.port.writes().size() > 3, c.clockWritten) << c.what;
        EXPECT_FALSE(b.port.isOpen()) << c.what;
    }
}

TEST(StreamDownload, StopEndsTheTransferWithoutItsEndStep)
{
    struct Case {
        const char* when;
        int stopAtWait;          // stop inside this wait (1, 2: wake; 3 to 6: clock); 0: between events
        QByteArray reply;
        int stoppedSignals;
        QString lastWrite;
    };
    const QByteArray all = Bytes("1A2B000010000000") + TwoRecordPage() + Marker;
    const Case cases[] = {
        {"during the wake", 1, all, 1, "write 30"},
        {"while the pages come", 0, Bytes("1A2B000010000000") + TwoRecordPage().left(50), 0, "write 55"},
        {"during the clock", 4, all, 1, "write 23"},
    };
    for (const Case& c : cases) {
        Bench b;
        b.answerStartWith(c.reply);
        // Waits are counted from 1. Wait 4 follows the second clock byte (writes: 30, 30, 55, 59,
        // 23), so the last write is 23.
        b.onWait = [&](int n) {
            if (n == c.stopAtWait)
                b.download.Stop();
        };
        b.download.Start(QStringLiteral("3"));
        Settle();
        // No wait falls while the page is incomplete, so the test calls Stop itself once events
        // settle. This case expects no stopped signal.
        if (c.stopAtWait == 0) {
            EXPECT_TRUE(b.download.active()) << c.when;
            b.download.Stop();
        }
        EXPECT_EQ(b.stopped, c.stoppedSignals) << c.when;
        EXPECT_FALSE(b.download.active()) << c.when;
        EXPECT_FALSE(b.port.isOpen()) << c.when;
        EXPECT_EQ(b.port.receiveThreshold(), 0) << c.when;
        // Whatever the port brings later is not the stopped download's.
        b.port.open();
        b.port.setReceiveThreshold(1);
        b.port.deliver(TwoRecordPage().mid(50) + Marker);
        Settle();
        EXPECT_EQ(b.finished, 0) << c.when;
        QStringList writes;
        for (const QString& entry : b.port.log())
            if (entry.startsWith(QLatin1String("write")))
                writes << entry;
        EXPECT_EQ(writes.last(), c.lastWrite) << c.when;
    }
}
