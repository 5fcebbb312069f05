// The archive upload's exchange on a scripted port: how an upload ends, what
// stops it, and what happens to replies nobody waits for any more.

#include "display/device/ArchiveSession.h"
#include "link/FrameProtocol.h"
#include "link/TransferSilence.h"
#include "support/Eventually.h"
#include "support/QtPrinters.h"
#include "support/ScriptedSerialPort.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace displaydevice;
using readerlink::FrameCommand;

namespace {

// Two plan packets and one packet of every other series.
ArchivePackets SmallArchive()
{
    ArchivePackets archive;
    archive.PlanPackets = readerlink::PacketSeries(FrameCommand::Plans, QByteArray(288, '\x11'));
    archive.CheckpointTimePackets = readerlink::PacketSeries(FrameCommand::CheckpointTimes, QByteArray(8, '\x22'));
    archive.PersonPackets = readerlink::PacketSeries(FrameCommand::Personnel, QByteArray(16, '\x33'));
    archive.CardPackets = readerlink::PacketSeries(FrameCommand::CheckpointCards, QByteArray(4, '\x44'));
    archive.CheckpointNamePackets = readerlink::PacketSeries(FrameCommand::CheckpointNames, QByteArray(8, '\x55'));
    archive.EventPackets = readerlink::PacketSeries(FrameCommand::Events, QByteArray(16, '\x66'));
    archive.SummaryPacket = readerlink::CommandFrame(FrameCommand::ArchiveSummary, QByteArray::fromHex("01010001013C"));
    return archive;
}

const QByteArray EndFrame = QByteArray::fromHex("AD52000000010000AE");

struct Upload {
    // The reader answers the handshake with 265 bytes and packet k (from 0)
    // with `refused` when k is the one to refuse, otherwise with 00.
    explicit Upload(int refusedPacket = -1, const QByteArray& refusal = QByteArray::fromHex("15"))
    {
        port.setAnswer([this, refusedPacket, refusal](const QByteArray& written) -> QByteArray {
            if (written == readerlink::FixedFrame(readerlink::CmdBeginBulk))
                return QByteArray(265, '\x5A');
            if (written.size() < 9 || written == EndFrame)
                return {};
            return packets++ == refusedPacket ? refusal : QByteArray(1, '\0');
        });
    }
    ScriptedSerialPort port;
    ArchiveSession session {port};
    QSignalSpy ended {&session, &ArchiveSession::ended};
    int packets = 0;
};

} // namespace

// Whichever way an upload ends, the receive event is off, the input emptied
// and the port closed after the last send; a refused packet, the summary
// too, is the last thing sent and gets its series' notice.
TEST(ArchiveSession, AnEndedUploadLeavesNothingListening)
{
    struct Case {
        int refused;
        QByteArray reply;
        QString notice;
        int packetsSent;
    };
    const Case cases[] = {
        {-1, {}, ArchiveTexts::Written, 8},
        {1, QByteArray::fromHex("15"), QStringLiteral("셕뺍코휭苟潼呵겨,路桿맡꾸鱗！"), 2},
        {2, QByteArray::fromHex("0000"), QStringLiteral("畿쇱듐珂쇌苟潼呵겨,路桿맡꾸鱗！"), 3},
        {7, QByteArray::fromHex("15"), QStringLiteral("꽝鑒苟潼呵겨,路桿맡꾸鱗！"), 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refused);
        Upload u(c.refused, c.reply);
        u.session.ArchiveWrite("4", SmallArchive());
        ASSERT_EVENTUALLY_EQ(u.ended.size(), 1, 5000);
        EXPECT_EQ(u.ended.at(0).at(0).toString(), c.notice);
        EXPECT_EQ(u.packets, c.packetsSent);
        const QStringList log = u.port.log();
        const QList<QByteArray>& writes = u.port.writes();
        if (c.refused < 0) {
            EXPECT_EQ(writes.back(), EndFrame);
            EXPECT_EQ(log.mid(log.size() - 6),
                      (QStringList {"threshold 0", "purge", "purge", "threshold 0", "write AD 52 00 00 00 01 00 00 AE",
                                    "close"}));
        } else {
            EXPECT_EQ(writes.back(), SmallArchive().InSendingOrder()[c.refused]);
            EXPECT_EQ(log.mid(log.size() - 3), (QStringList {"threshold 0", "purge", "close"}));
        }
        EXPECT_FALSE(u.port.isOpen());
        EXPECT_EQ(u.port.receiveThreshold(), 0);
        EXPECT_FALSE(u.session.running());
    }
}

// Starting again in mid-transfer begins with a new handshake, and the reply
// the old upload still awaited does not count for it; ending the
// communication stops the upload, so no reply is taken afterwards.
TEST(ArchiveSession, RestartAndSessionEndStopARunningUpload)
{
    ScriptedSerialPort port;
    ArchiveSession session(port);
    QSignalSpy ended(&session, &ArchiveSession::ended);
    session.ArchiveWrite("4", SmallArchive());
    port.deliver(QByteArray(265, '\x01'));
    ASSERT_EVENTUALLY_EQ(port.writes().size(), 3, 5000); // handshake, HostAck, first plan packet

    session.ArchiveWrite("4", SmallArchive());
    EXPECT_EQ(port.writes().back(), readerlink::FixedFrame(readerlink::CmdBeginBulk));
    port.deliver(QByteArray(1, '\0'));
    QTest::qWait(20);
    EXPECT_EQ(port.writes().size(), 4) << "265 bytes are awaited";
    port.deliver(QByteArray(264, '\x01'));
    ASSERT_EVENTUALLY_EQ(port.writes().size(), 6, 5000);
    EXPECT_EQ(port.writes()[4], QByteArray(1, '\0'));
    EXPECT_EQ(port.writes()[5], SmallArchive().PlanPackets[0]);

    session.SessionEnd("4");
    EXPECT_EQ(port.writes().back(), EndFrame);
    EXPECT_TRUE(port.isOpen());
    EXPECT_FALSE(session.running());
    port.deliver(QByteArray(1, '\0'));
    QTest::qWait(20);
    EXPECT_EQ(port.writes().size(), 7);
    EXPECT_TRUE(ended.isEmpty());
}

TEST(ArchiveSession, APortThatCannotBeOpenedIsTold)
{
    ScriptedSerialPort port;
    port.setOpenable(false);
    ArchiveSession session(port);
    QSignalSpy ended(&session, &ArchiveSession::ended);
    session.ArchiveWrite("9", SmallArchive());
    EXPECT_TRUE(port.writes().isEmpty());
    ASSERT_EQ(ended.size(), 1);
    EXPECT_EQ(ended.at(0).at(0).toString(), "COM9 포트를 열 수 없습니다.");
    EXPECT_FALSE(session.running());
}

// A reader that falls silent in mid-transfer ends the upload with a notice;
// nothing more is sent and the port is closed.
TEST(ArchiveSession, ASilentReaderEndsTheUpload)
{
    readerlink::SetTransferSilenceLimit(100);
    Upload u;
    u.port.setAnswer([&u](const QByteArray& written) -> QByteArray {
        if (written == readerlink::FixedFrame(readerlink::CmdBeginBulk))
            return QByteArray(265, '\x5A');
        return written.size() >= 9 && u.packets++ == 0 ? QByteArray(1, '\0') : QByteArray();
    });
    u.session.ArchiveWrite("4", SmallArchive());
    ASSERT_EVENTUALLY_EQ(u.ended.size(), 1, 5000);
    readerlink::SetTransferSilenceLimit(0);
    EXPECT_EQ(u.ended.at(0).at(0).toString(), readerlink::ReaderSilentText);
    EXPECT_EQ(u.packets, 2);
    EXPECT_FALSE(u.port.isOpen());
    EXPECT_FALSE(u.session.running());
}
