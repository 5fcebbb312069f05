// The display reader's exchanges through the real serial port layer, against
// the reader simulator on a pseudo-terminal.

#include "link/BulkHandshake.h"
#include "link/FrameRecordDownload.h"
#include "link/ReaderNumberRead.h"
#include "link/Send.h"
#include "platform/SerialDevice.h"
#include "support/QtPrinters.h"
#include "support/ReaderSimulator.h"
#include "support/TestEnvironment.h"

#include <QDeadlineTimer>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace readerlink;
using Dl = FrameRecordDownload;

namespace {

constexpr int Port = 6;

bool WaitFor(const std::function<bool()>& done, int ms = 10000)
{
    const QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired())
        QTest::qWait(5);
    return done();
}

// What the simulator received, all reads joined, once the expected number of bytes came.
QString ReceivedStream(const ReaderSimulator& sim, const QString& expected)
{
    return sim.receivedBytes(static_cast<int>(expected.size() + 1) / 3);
}

QString Hex(const QList<QByteArray>& frames)
{
    QStringList parts;
    for (const QByteArray& f : frames)
        parts << QString::fromLatin1(f.toHex(' ').toUpper());
    return parts.join(u' ');
}

// A port of the display reader on the simulator.
struct DisplayLine {
    explicit DisplayLine(const QString& fixture, const QStringList& switches = {})
        : sim(fixture, switches)
    {
        EXPECT_TRUE(sim.started());
        sim.useAsPort(Port);
        port.setSettings(QStringLiteral("57600,n,8,1"));
        port.setPortNumber(Port);
        EXPECT_TRUE(port.open());
    }

    // Sends `first`, then hands each receive event's bytes to `step` until it
    // says the exchange has ended. False when it did not end in time.
    bool Exchange(const FrameSend& first, const std::function<bool(const QByteArray&)>& step)
    {
        bool ended = false;
        const auto connection = QObject::connect(&port, &platform::SerialPort::received, [&] {
            if (!ended)
                ended = step(port.readAll());
        });
        SendFrames(port, {first});
        const bool ok = WaitFor([&] { return ended; });
        QObject::disconnect(connection);
        return ok;
    }

    // The records window's hand-over reports every record committed.
    bool Download(Dl& download, Dl::Outcome& outcome)
    {
        return Exchange(download.Start(), [&](const QByteArray& bytes) {
            Dl::Step step = download.Received(bytes);
            if (step.outcome == Dl::Outcome::Store) {
                SendFrames(port, step.sends);
                step = download.Stored(true);
            }
            SendFrames(port, step.sends);
            outcome = step.outcome;
            return step.outcome != Dl::Outcome::Continue;
        });
    }

    TestEnvironment env {TestEnvironment::WithDatabase::No};
    ReaderSimulator sim;
    platform::SerialDevice port;
};

QString DisplayFixtureOf(int records, const QString& more = {})
{
    QString text = QStringLiteral("kind display\nreader-bytes 31 32 00 33 34 00 00 00\n") + more;
    for (int i = 1; i <= records; ++i)
        text += QStringLiteral("record 2024-05-17 10:%1 0000%2\n").arg(i % 60, 2, 10, QLatin1Char('0')).arg(i, 2, 16, QLatin1Char('0'));
    return text;
}

} // namespace

TEST(FrameOverSimulator, RecordDownloadExchangesExactlyTheseBytes)
{
    DisplayLine line(DisplayFixtureOf(
        16, QStringLiteral("record 2024-05-17 09:08 A1B2C3 plan 1 person 12 event 3 value 1234.56\n")));
    Dl download(Dl::Keeper::RecordsWindow);
    Dl::Outcome outcome = Dl::Outcome::Continue;
    ASSERT_TRUE(line.Download(download, outcome));
    EXPECT_EQ(outcome, Dl::Outcome::Ended);

    const QString sent = QStringLiteral(
        "AB 54 00 00 00 01 00 00 AC "  // read the record count
        "00 "                          // HostAck of the count
        "AA 55 00 00 00 01 00 00 AB "  // upload: the first block, 266 bytes
        "00 "                          // HostAck asking for the last block, 25 bytes
        "00 "                          // HostAck of the last block
        "A3 5C 00 00 00 01 00 00 A4 "  // read the reader number, no HostAck after it
        "04 FB 00 00 00 01 00 00 05 "  // stored: finish the upload
        "AD 52 00 00 00 01 00 00 AE"); // end
    EXPECT_EQ(ReceivedStream(line.sim, sent), sent);

    EXPECT_EQ(download.CommCount(), 17);
    EXPECT_EQ(download.RecordsReceived(), 17);
    EXPECT_EQ(download.ReaderNumber(), QStringLiteral("12 34"));
    // The fixture's first record, as the reader keeps it.
    EXPECT_EQ(download.FrameRecords()[1], QStringLiteral("010012A1B2C324051709080200123456"));
    EXPECT_EQ(download.FrameRecords()[17].mid(6, 6), QStringLiteral("000010"));
    EXPECT_TRUE(line.sim.notes().contains(QStringLiteral("communication ended")));
}

TEST(FrameOverSimulator, WrongHeaderLosesABlockAndTheReaderKeepsItsRecords)
{
    // A reader that forgets its records on the finish-upload frame: a
    // window that lost a block does not send it, one that got them all does.
    // Blocks are counted over the simulator's run: the second block of the
    // first two downloads comes with a wrong header.
    DisplayLine line(DisplayFixtureOf(33), {QStringLiteral("--wrong-header"), QStringLiteral("2,5"),
                                            QStringLiteral("--clear-on-finish")});
    // Each download finds all 33 records still there.
    const std::pair<Dl::Keeper, int> downloads[] = {
        {Dl::Keeper::CheckpointWindow, 17}, {Dl::Keeper::RecordsWindow, 17}, {Dl::Keeper::CheckpointWindow, 33}};
    for (const auto& [keeper, received] : downloads) {
        Dl download(keeper);
        Dl::Outcome outcome = Dl::Outcome::Continue;
        ASSERT_TRUE(line.Download(download, outcome));
        EXPECT_EQ(outcome, Dl::Outcome::Ended);
        EXPECT_EQ(download.CommCount(), 33);
        EXPECT_EQ(download.RecordsReceived(), received);
        const QString card = keeper == Dl::Keeper::CheckpointWindow ? download.CardCodes().value(16)
                                                                     : download.FrameRecords().value(16).mid(6, 6);
        EXPECT_EQ(card, QStringLiteral("000010"));
        if (received < 33)
            EXPECT_FALSE(line.sim.notes().contains(QStringLiteral("records cleared")));
    }
    EXPECT_TRUE(WaitFor([&] { return line.sim.notes().contains(QStringLiteral("records cleared")); }));
}

TEST(FrameOverSimulator, ReaderNumberReadTakesBytes9To16AndEndsWithoutHostAck)
{
    const std::pair<const char*, QString> cases[] = {
        {"reader-bytes 31 32 00 33 34 00 00 00", QStringLiteral("12 34")},
        {"reader 순찰1", QStringLiteral("순찰1")},  // five bytes in CP949
        {"reader-bytes 00 00 00 00 00 00 00 00", QString()},
    };
    for (const auto& [reader, number] : cases) {
        DisplayLine line(QStringLiteral("kind display\n") + QString::fromUtf8(reader) + u'\n');
        ReaderNumberRead read;
        std::optional<QString> got;
        ASSERT_TRUE(line.Exchange(read.Start(), [&](const QByteArray& bytes) {
            const ReaderNumberRead::Reply reply = read.Received(bytes);
            got = reply.number;
            SendFrames(line.port, {reply.end});
            return true;
        }));
        EXPECT_EQ(got, number) << reader;
        EXPECT_EQ(line.port.receiveThreshold(), 0);
        EXPECT_TRUE(line.port.isOpen());
        const QString sent = QStringLiteral("A3 5C 00 00 00 01 00 00 A4 AD 52 00 00 00 01 00 00 AE");
        EXPECT_EQ(ReceivedStream(line.sim, sent), sent) << reader;
    }
}

TEST(FrameOverSimulator, BulkHandshakeSendsAPacketPerReaderAckAndStopsAtARefusal)
{
    const QList<QByteArray> packets = PacketSeries(FrameCommand::Plans, QByteArray(600, '\x07'));
    struct Case {
        QStringList switches;
        BulkHandshake::Event end;
        int packet;
        bool accepted;
        int packetsReceived;
    };
    const Case cases[] = {
        {{}, BulkHandshake::Event::LastReply, 2, true, 3},
        {{"--refuse", "3"}, BulkHandshake::Event::Refused, 1, false, 2},       // frame 3: the second packet
        {{"--extra-byte", "2"}, BulkHandshake::Event::Refused, 0, false, 1},   // 00 00 is no ReaderAck
        {{"--refuse", "4"}, BulkHandshake::Event::LastReply, 2, false, 3},
    };
    for (const Case& c : cases) {
        DisplayLine line(QStringLiteral("kind display\n"), c.switches);
        BulkHandshake upload(packets);
        BulkHandshake::Step last;
        ASSERT_TRUE(line.Exchange(upload.Start(), [&](const QByteArray& bytes) {
            last = upload.Received(bytes);
            SendFrames(line.port, last.sends);
            return last.event == BulkHandshake::Event::Refused || last.event == BulkHandshake::Event::LastReply;
        })) << c.switches.join(u' ').toStdString();
        EXPECT_EQ(last.event, c.end) << c.switches.join(u' ').toStdString();
        EXPECT_EQ(last.packet, c.packet);
        EXPECT_EQ(last.accepted, c.accepted);
        const QString sent = Hex(QList<QByteArray> {FixedFrame(CmdBeginBulk), HostAck()}
                                 + packets.mid(0, c.packetsReceived));
        EXPECT_EQ(ReceivedStream(line.sim, sent), sent) << c.switches.join(u' ').toStdString();
    }
}

TEST(FrameOverSimulator, EveryHostAckAfterABlockBringsTheNextBlockOfTheCountReported)
{
    // It reports 40 records and holds 20: three blocks, the second with 4
    // records, the third with none. A HostAck after the last block brings
    // nothing more.
    DisplayLine line(DisplayFixtureOf(40), {QStringLiteral("--fewer-records"), QStringLiteral("20")});
    // Sends, and reads what came once `awaited` bytes are there (or the time is up).
    const auto ask = [&line](const QByteArray& bytes, int awaited, int ms = 5000) {
        SendBuffer(line.port, bytes, 0);
        WaitFor([&] { return line.port.bytesWaiting() >= awaited; }, ms);
        QTest::qWait(100);  // whatever else comes
        return line.port.readAll();
    };
    const QByteArray count = ask(FixedFrame(CmdReadRecordCount), RecordCountReplyLength);
    ASSERT_EQ(count.size(), RecordCountReplyLength);
    EXPECT_EQ(RecordCountOf(ReplyView(count)), std::optional<quint16>(40));
    EXPECT_TRUE(ask(HostAck(), 1, 300).isEmpty());

    const QByteArray first = ask(FixedFrame(CmdUploadRecords), 266);
    EXPECT_EQ(first.size(), 266);
    EXPECT_EQ(first.left(3), QByteArray::fromHex("00AA55"));
    const QByteArray second = ask(HostAck(), 4 * 16 + 9);
    EXPECT_EQ(second.size(), 4 * 16 + 9);
    EXPECT_EQ(second.left(2), QByteArray::fromHex("AA55"));
    EXPECT_EQ(second.mid(8 + 3 * 16 + 3, 3), QByteArray::fromHex("000014"));  // record 20's card
    const QByteArray third = ask(HostAck(), 9);
    EXPECT_EQ(third.size(), 9);
    EXPECT_EQ(third.left(2), QByteArray::fromHex("AA55"));
    EXPECT_TRUE(ask(HostAck(), 1, 300).isEmpty());
}
