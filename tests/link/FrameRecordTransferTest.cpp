/*
 * Tests for FrameRecordTransfer and ReaderNumberTransfer, each run against a ScriptedSerialPort
 * that answers every written frame through a lambda. Each test checks what the transfer writes and
 * reads, in order, through the port's log or its writes, and which signals fire: noRecords,
 * finished, gaveUp or replyReceived. finished hands the download over while the port is still
 * open. In the records window, RecordsStored then decides whether the 04FB frame is written before
 * the AD52 end frame. SetTransferSilenceLimit shortens how long a transfer waits for a silent
 * reader.
 */
#include "link/FrameRecordTransfer.h"
#include "link/ReaderNumberTransfer.h"
#include "link/TransferSilence.h"
#include "platform/CodePage.h"
#include "platform/Installation.h"

#include "support/Eventually.h"
#include "support/QtPrinters.h"
#include "support/ScriptedSerialPort.h"
#include "support/TestEnvironment.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace readerlink;

namespace {

QByteArray Bytes(const char* hex)
{
    return QByteArray::fromHex(hex);
}

// A reader holding `count` records of which it sends one block at most.
ScriptedSerialPort::Answer Reader(int count)
{
    // Only exact matches of the three request frames and the HostAck 04FB get an answer. Any other
    // write gets an empty reply, so the scripted reader stays silent.
    return [count](const QByteArray& written) -> QByteArray {
        // The count is put into one byte after a zero byte, so `count` must stay below 256 for the
        // reply to carry it unchanged.
        if (written == Bytes("AB54000000010000AC"))
            return Bytes("00AB5400020001000000") + static_cast<char>(count) + Bytes("EE");
        // Each record is 16 bytes of 0x11, all in one block. With count 1, the checkpoint window
        // reads the card "111111" from these bytes.
        if (written == Bytes("AA55000000010000AB"))
            return Bytes("00AA55001000010000") + QByteArray(16 * count, '\x11') + Bytes("EE");
        if (written == Bytes("04FB00000001000005"))
            return Bytes("00");
        // The number reply carries "1234" padded with NUL bytes to 14 bytes. The records-window
        // test expects to read this back as "1234".
        if (written == Bytes("A35C000000010000A4"))
            return Bytes("00A35C000E00010000") + QByteArray("1234").leftJustified(14, '\0') + Bytes("EE");
        return {};
    };
}

} // namespace

TEST(FrameRecordTransfer, ReaderWithoutRecordsIsAcknowledgedThenThePortIsClosed)
{
    ScriptedSerialPort port;
    port.setAnswer(Reader(0));
    FrameRecordTransfer transfer(port, FrameRecordDownload::Keeper::RecordsWindow);
    QSignalSpy none(&transfer, &FrameRecordTransfer::noRecords);
    QSignalSpy finished(&transfer, &FrameRecordTransfer::finished);
    transfer.Start(QStringLiteral("3"));
    // noRecords alone ends this run. The log shows 12 bytes awaited for the count reply, then the
    // HostAck 00 written with threshold 0, so no reply is awaited, then the close.
    ASSERT_TRUE(none.wait(2000));
    EXPECT_EQ(port.log(), (QStringList {"settings 57600,n,8,1", "number 3", "open", "purge", "threshold 12",
                                        "write AB 54 00 00 00 01 00 00 AC", "read 00 AB 54 00 02 00 01 00 00 00 00 EE",
                                        "purge", "threshold 0", "write 00", "threshold 0", "purge", "close"}));
    EXPECT_FALSE(transfer.active());
    EXPECT_EQ(finished.count(), 0);
}

TEST(FrameRecordTransfer, HandsOverWhileThePortIsOpenAndClosesItAfterwards)
{
    ScriptedSerialPort port;
    port.setAnswer(Reader(1));
    FrameRecordTransfer transfer(port, FrameRecordDownload::Keeper::CheckpointWindow);
    bool openAtHandOver = false;
    QStringList cards;
    // This lambda is connected before the spy and runs during the emission. It therefore sees the
    // port still open and the download's cards before the transfer closes the port.
    QObject::connect(&transfer, &FrameRecordTransfer::finished, [&] {
        openAtHandOver = port.isOpen();
        cards = transfer.download().CardCodes();
    });
    QSignalSpy finished(&transfer, &FrameRecordTransfer::finished);
    transfer.Start(QStringLiteral("3"));
    ASSERT_TRUE(finished.wait(2000));
    EXPECT_TRUE(openAtHandOver);
    EXPECT_FALSE(port.isOpen());
    EXPECT_EQ(cards, (QStringList {QString(), QStringLiteral("111111")}));
    // The end frame is the last write, written just before the close and awaiting nothing.
    EXPECT_EQ(port.log().mid(port.log().size() - 4),
              (QStringList {"purge", "threshold 0", "write AD 52 00 00 00 01 00 00 AE", "close"}));
}

TEST(FrameRecordTransfer, RecordsWindowTellsTheReaderToForgetOnlyAfterTheWindowStored)
{
    // The window reports the store committed, failed, or says nothing.
    for (const std::optional<bool> report : {std::optional<bool>(true), std::optional<bool>(false), std::optional<bool>()}) {
        SCOPED_TRACE(report ? (*report ? "stored" : "not stored") : "no report");
        // A missing report counts as not stored. The transfer must still end and write only the
        // end frame.
        const bool stored = report.value_or(false);
        TestEnvironment env(TestEnvironment::WithDatabase::No);
        ScriptedSerialPort port;
        port.setAnswer(Reader(2));
        FrameRecordTransfer transfer(port, FrameRecordDownload::Keeper::RecordsWindow);
        int replies = 0;
        // Counts every reply the download takes.
        QObject::connect(&transfer, &FrameRecordTransfer::replyReceived, [&] { ++replies; });
        qsizetype writesAtHandOver = -1;
        QObject::connect(&transfer, &FrameRecordTransfer::finished, [&] {
            writesAtHandOver = port.writes().size();
            EXPECT_TRUE(port.isOpen());
            EXPECT_EQ(transfer.download().ReaderNumber(), QStringLiteral("1234"));
            if (report)
                transfer.RecordsStored(*report);
        });
        transfer.Start(QStringLiteral("3"));
        ASSERT_EVENTUALLY(!transfer.active(), 5000);
        EXPECT_FALSE(port.isOpen());
        // Nothing but the reader number before the hand-over...
        ASSERT_GT(writesAtHandOver, 0);
        // The number request is the last write before the hand-over, so nothing else is asked of
        // the reader between the number and the store.
        EXPECT_EQ(port.writes()[writesAtHandOver - 1], Bytes("A35C000000010000A4"));
        // ...and after it the finish frame only once the window has stored.
        QList<QByteArray> after {Bytes("AD52000000010000AE")};
        if (stored)
            after.prepend(Bytes("04FB00000001000005"));
        EXPECT_EQ(port.writes().mid(writesAtHandOver), after);
        // The finish frame's answer is no reply of the download: the window's
        // panel and keys are left alone.
        EXPECT_EQ(replies, 3);
    }
}

TEST(FrameRecordTransfer, StoppedDownloadHandsNothingOver)
{
    ScriptedSerialPort port;
    port.setAnswer(Reader(1));
    FrameRecordTransfer transfer(port, FrameRecordDownload::Keeper::RecordsWindow);
    int replies = 0;
    // The close key is pressed when the block has come.
    QObject::connect(&transfer, &FrameRecordTransfer::replyReceived, [&] {
        // The second reply is the block. Stopping here must leave it unparsed, with no records and
        // no hand-over.
        if (++replies == 2)
            transfer.Stop();
    });
    QSignalSpy finished(&transfer, &FrameRecordTransfer::finished);
    transfer.Start(QStringLiteral("3"));
    ASSERT_EVENTUALLY_EQ(replies, 2, 5000);
    QTest::qWait(50);
    EXPECT_EQ(finished.count(), 0);
    // Stopping sets the receive threshold back to 0, so later bytes trigger no further reads.
    EXPECT_EQ(port.receiveThreshold(), 0);
    EXPECT_EQ(transfer.download().RecordsReceived(), 0);
    EXPECT_FALSE(port.writes().contains(Bytes("04FB00000001000005")));
}

TEST(FrameRecordTransfer, ReaderFallingSilentMidTransferEndsItWithWhatCame)
{
    ScriptedSerialPort port;
    // It announces 20 records and sends the first block only.
    port.setAnswer([](const QByteArray& written) -> QByteArray {
        if (written == Bytes("AB54000000010000AC"))
            return Bytes("00AB540002000100000014EE");
        if (written == Bytes("AA55000000010000AB"))
            return Bytes("00AA55010000020000") + QByteArray(16 * 16, '\x11') + Bytes("EE");
        return {};
    });
    // Set to 100 so the silence after the first block ends the transfer within the 3000 ms wait.
    SetTransferSilenceLimit(100);
    FrameRecordTransfer transfer(port, FrameRecordDownload::Keeper::RecordsWindow);
    QSignalSpy finished(&transfer, &FrameRecordTransfer::finished);
    transfer.Start(QStringLiteral("3"));
    ASSERT_TRUE(finished.wait(3000));
    EXPECT_EQ(transfer.download().RecordsReceived(), 16);
    // CommCount keeps the announced 20 even though only 16 records came.
    EXPECT_EQ(transfer.download().CommCount(), 20);
    EXPECT_FALSE(transfer.active());
    EXPECT_FALSE(port.isOpen());
    // The session is ended; the reader is not told that the upload finished.
    EXPECT_EQ(port.writes().last(), Bytes("AD52000000010000AE"));
    EXPECT_FALSE(port.writes().contains(Bytes("04FB00000001000005")));
}

TEST(FrameRecordTransfer, UnknownCodePageIsNamedBeforeAnyNumberIsRead)
{
    TestEnvironment env(TestEnvironment::WithDatabase::No);
    // With an unknown code page, the records window and the number transfer each show one message
    // and write nothing.
    platform::SetAnsiCodePage(QStringLiteral("NO-SUCH-CODEPAGE"));
    ScriptedSerialPort port;
    port.setAnswer(Reader(1));
    FrameRecordTransfer records(port, FrameRecordDownload::Keeper::RecordsWindow);
    ReaderNumberTransfer number(port);
    records.Start(QStringLiteral("3"));
    number.Start(QStringLiteral("3"));
    EXPECT_TRUE(port.writes().isEmpty());
    EXPECT_FALSE(records.active() || number.active());
    ASSERT_EQ(env.messages().shown().size(), 2u);
    for (const auto& box : env.messages().shown()) {
        EXPECT_TRUE(box.text.contains(platform::InstallationFilePath())) << box.text.toStdString();
        EXPECT_TRUE(box.text.contains(QStringLiteral("codepage 설정 \"NO-SUCH-CODEPAGE\""))) << box.text.toStdString();
    }
    // The checkpoint window's download reads no number and goes on.
    FrameRecordTransfer cards(port, FrameRecordDownload::Keeper::CheckpointWindow);
    cards.Start(QStringLiteral("3"));
    EXPECT_FALSE(port.writes().isEmpty());
}

TEST(FrameRecordTransfer, AReaderThatNeverAnswersIsToldOnceAndItsLateReplyIsIgnored)
{
    TestEnvironment env(TestEnvironment::WithDatabase::No);
    SetTransferSilenceLimit(100);
    ScriptedSerialPort port;
    // No answer is set on this port, so every request meets silence.
    FrameRecordTransfer records(port, FrameRecordDownload::Keeper::RecordsWindow);
    ReaderNumberTransfer number(port);
    QSignalSpy recordsGaveUp(&records, &FrameRecordTransfer::gaveUp);
    QSignalSpy handedOver(&records, &FrameRecordTransfer::finished);
    QSignalSpy numberRead(&number, &ReaderNumberTransfer::numberRead);

    records.Start(QStringLiteral("3"));
    // The records transfer gives up once: one message, one gaveUp signal, and the port is closed.
    ASSERT_EVENTUALLY_EQ(env.messages().shown().size(), 1u, 3000);
    EXPECT_EQ(recordsGaveUp.count(), 1);
    EXPECT_FALSE(records.active());
    EXPECT_FALSE(port.isOpen());
    number.Start(QStringLiteral("3"));
    ASSERT_EVENTUALLY_EQ(env.messages().shown().size(), 2u, 3000);
    EXPECT_FALSE(number.active());
    // After giving up, the threshold is back at 0.
    EXPECT_EQ(port.receiveThreshold(), 0);

    // The answers come after all: nothing is handed over or registered.
    port.setReceiveThreshold(1);
    port.deliver(Bytes("00AB540002000100000001EE") + Reader(1)(Bytes("A35C000000010000A4")));
    QTest::qWait(200);
    EXPECT_EQ(handedOver.count(), 0);
    EXPECT_EQ(numberRead.count(), 0);
    // No further message is shown. Both messages are the not-answering text for port 3 with the
    // same title.
    EXPECT_EQ(env.messages().shown().size(), 2u);
    for (const auto& box : env.messages().shown()) {
        EXPECT_EQ(box.text, ReaderNotAnsweringText(QStringLiteral("3")));
        EXPECT_EQ(box.title, std::optional<QString>(QStringLiteral("瓊刻")));
    }
    // The limit is set to 0 once the checks are done, so the 100 ms limit set here does not stay
    // in force for later tests.
    SetTransferSilenceLimit(0);
}
