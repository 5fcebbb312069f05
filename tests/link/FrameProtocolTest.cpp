/*
 * These tests pin the byte layout of the display reader's frames. Built frames are checked as a
 * code byte, its complement, then big-endian length, packet count and packet index, then the
 * payload and a checksum. The fixed command frames must match the builder. Long data is cut into
 * 256-byte packets. Replies are read at fixed positions that count from a leading 00, which
 * DataReply adds in front of the header, data and a trailing EE.
 */
#include "link/FrameProtocol.h"

#include "platform/CodePage.h"
#include "support/QtPrinters.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace readerlink;

namespace {

QByteArray Bytes(const char* hex)
{
    return QByteArray::fromHex(hex);
}

// Wraps the bytes as given, with no leading 00 or trailer added, so tests can build short or
// misshapen replies.
ReplyView Reply(const char* hex)
{
    return ReplyView(Bytes(hex));
}

// A data reply: 00, eight header bytes, the data, one final byte.
ReplyView DataReply(const char* header, const char* data)
{
    return ReplyView(Bytes("00") + Bytes(header) + Bytes(data) + Bytes("EE"));
}

} // namespace

TEST(FrameProtocol, BuiltFramesAreHeaderPayloadAndChecksum)
{
    struct Case {
        const char* what;
        QByteArray frame;
        const char* bytes;
    };
    // The checksum is the sum of every byte except the complement byte, modulo 256. For the clock
    // frame, 01+07+01 plus the payload's 318 gives 327, and 327-256 = 71, which is 0x47.
    const Case cases[] = {
        {"clock, whose sum 327 wraps to 47",
         CommandFrame(FrameCommand::SetClock, Bytes("24123123595902")), "01FE0007000100002412312359590247"},
        {"reader number", CommandFrame(FrameCommand::SetReaderNumber, Bytes("3132333400000000")),
         "02FD0008000100003132333400000000D5"},
        {"summary", CommandFrame(FrameCommand::ArchiveSummary, Bytes("000100020003")),
         "03FC00060001000000010002000310"},
        {"no payload ends in the code plus one", CommandFrame(FrameCommand::ReadRecordCount, {}),
         "AB54000000010000AC"},
        {"packet 10 of a series of 12", CommandFrame(FrameCommand::Plans, Bytes("FF"), 12, 10),
         "08F70001000C000A" "FF" "1E"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.frame, Bytes(c.bytes)) << c.what;

    // A font packet: 0A F5 01 00 04 00 and the index, 256 bytes, the checksum.
    const QByteArray font = CommandFrame(FrameCommand::FontBlock, QByteArray(256, '\x01'), 1024, 1023);
    // The packet is an 8-byte header, 256 payload bytes and the 1-byte checksum.
    ASSERT_EQ(font.size(), 8 + 256 + 1);
    EXPECT_EQ(font.left(8), Bytes("0AF5010004000" "3FF"));
    // The 256 payload bytes of 01 add 256 to the sum, and F5 is left out like every complement
    // byte.
    EXPECT_EQ(static_cast<quint8>(font.back()), (0x0A + 0x01 + 0x04 + 0x03 + 0xFF + 256) % 256);

    // FrameHeader returns hex text rather than bytes: 0E, its complement F1, the length 28 as
    // 001C, a count of 1 and an index of 0.
    EXPECT_EQ(FrameHeader(FrameCommand::MachineInfo, 28), QStringLiteral("0EF1001C00010000"));
}

TEST(FrameProtocol, FixedFramesGoOutByteForByteAndAgreeWithTheBuilder)
{
    struct Case {
        const QString& frame;
        const char* bytes;
        FrameCommand code;
        QByteArray payload;
    };
    // BeginBulk is the one fixed frame with a payload: four zero bytes, so its checksum is
    // AE+04+01 = B3.
    const Case cases[] = {
        {CmdFinishUpload, "04FB00000001000005", FrameCommand::FinishUpload, {}},
        {CmdReadClock, "A15E000000010000A2", FrameCommand::ReadClock, {}},
        {CmdReadReaderNumber, "A35C000000010000A4", FrameCommand::ReadReaderNumber, {}},
        {CmdUploadRecords, "AA55000000010000AB", FrameCommand::UploadRecords, {}},
        {CmdReadRecordCount, "AB54000000010000AC", FrameCommand::ReadRecordCount, {}},
        {CmdEndCommunication, "AD52000000010000AE", FrameCommand::EndCommunication, {}},
        {CmdBeginBulk, "AE51000400010000" "00000000" "B3", FrameCommand::BeginBulk, QByteArray(4, '\0')},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FixedFrame(c.frame), Bytes(c.bytes)) << c.bytes;
        EXPECT_EQ(CommandFrame(c.code, c.payload), Bytes(c.bytes)) << c.bytes;
    }
}

TEST(FrameProtocol, SeriesIsCutInto256BytePacketsWithCountAndIndex)
{
    QByteArray data;
    // Each byte holds the number of the 256-byte slice it falls in, so a packet cut at the wrong
    // offset would show the wrong value. The 2821 bytes make 11 full packets and one of 5.
    for (int i = 0; i < 11 * 256 + 5; ++i)
        data += static_cast<char>(i / 256);
    const QList<QByteArray> packets = PacketSeries(FrameCommand::Personnel, data);
    ASSERT_EQ(packets.size(), 12);
    for (int i = 0; i < 12; ++i) {
        const QByteArray& p = packets[i];
        const int length = i < 11 ? 256 : 5;
        ASSERT_EQ(p.size(), 9 + length);
        EXPECT_EQ(p.left(8), Bytes("05FA") + QByteArray::fromHex(QByteArray::number(length, 16).rightJustified(4, '0'))
                                  + Bytes("000C") + QByteArray::fromHex(QByteArray::number(i, 16).rightJustified(4, '0')));
        EXPECT_EQ(p.mid(8, length), data.mid(i * 256, length));
    }
    // The index sits in bytes 6 and 7, so packet 10 carries 000A.
    EXPECT_EQ(packets[10].mid(6, 2), Bytes("000A"));
    // Empty data yields no packets at all, not one empty packet.
    EXPECT_TRUE(PacketSeries(FrameCommand::Events, {}).isEmpty());
}

TEST(FrameProtocol, ReaderAckIsExactlyTheOneByteZero)
{
    // Anything but exactly one zero byte fails, including an empty reply or a zero followed by
    // more bytes.
    const std::pair<const char*, bool> cases[] = {{"00", true}, {"", false}, {"01", false}, {"0000", false},
                                                  {"0100", false}};
    for (const auto& [reply, ack] : cases)
        EXPECT_EQ(IsReaderAck(Bytes(reply)), ack) << reply;
    EXPECT_EQ(HostAck(), Bytes("00"));
}

TEST(FrameProtocol, RecordCountIsAnUnsigned16BitNumberInBytes9And10)
{
    // The count is read big-endian and unsigned, so 8000 gives 32768 rather than a negative
    // number.
    const std::pair<const char*, int> cases[] = {
        {"012C", 300}, {"0000", 0}, {"7FFF", 32767}, {"8000", 32768}, {"FFFF", 65535}};
    for (const auto& [count, value] : cases)
        EXPECT_EQ(RecordCountOf(DataReply("AB5400020001000" "0", count)), std::optional<quint16>(value)) << count;
    EXPECT_EQ(RecordCountOf(Reply("00AB5400020001000001")), std::nullopt);  // byte 10 missing
}

TEST(FrameProtocol, ReaderNumberIsBytes9To16ThroughTheCodePage)
{
    TestEnvironment env(TestEnvironment::WithDatabase::No);
    struct Case {
        const char* number;
        QString text;
    };
    // Zero bytes inside the number become blanks and outer blanks are trimmed, so leading zeros
    // before "ab" vanish. All zeros give an empty string, not nullopt.
    const Case cases[] = {
        {"3132333400000000", QStringLiteral("1234")},
        {"3132003334000000", QStringLiteral("12 34")},  // a zero byte inside becomes a blank
        {"0000000000000000", QString()},
        {"0000616200000000", QStringLiteral("ab")},
        {"B0A1B3AA31000000", QStringLiteral("가나1")},  // CP949: two bytes a character
        {"3132A1A100000000", QStringLiteral("12\u3000")}, // only blanks are trimmed, not a full-width one
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReaderNumberOf(DataReply("A35C000E00010000", c.number)), c.text) << c.number;
    }
    // A reply that ends before byte 16 holds no number.
    EXPECT_EQ(ReaderNumberOf(Reply("00A35C000E00010000" "31323334000000")), std::nullopt);
    // Bytes beyond the reply's 24 change nothing: positions count from the first byte.
    EXPECT_EQ(ReaderNumberOf(ReplyView(Bytes("00A35C000E00010000" "3132333400000000" "000000000000" "EE" "0102"))),
              QStringLiteral("1234"));
}

TEST(FrameProtocol, ClockBytesAndReplyKindsAreReadAtTheirPositions)
{
    EXPECT_EQ(ClockBytesOf(DataReply("A15E000600010000", "240517090830")), Bytes("240517090830"));
    // The reply holds only four of the six clock bytes, so no clock is returned.
    EXPECT_EQ(ClockBytesOf(Reply("00A15E00060001000024051709")), std::nullopt);

    // The kind is decided by the first three bytes. AA 55 without the leading 00 marks a later
    // block, but A3 5C without it is Other.
    const std::pair<const char*, ReplyKind> kinds[] = {
        {"00AA55", ReplyKind::FirstBlock}, {"AA5500", ReplyKind::LaterBlock}, {"00A35C", ReplyKind::ReaderNumber},
        {"0055AA", ReplyKind::Other},      {"00AA", ReplyKind::Other},        {"", ReplyKind::Other},
        {"A35C", ReplyKind::Other}};
    for (const auto& [reply, kind] : kinds)
        EXPECT_EQ(KindOfReply(Reply(reply)), kind) << reply;
}
