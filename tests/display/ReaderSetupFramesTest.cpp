/*
 * Checks the frames the reader set-up code builds and reads. It covers a clock frame of two-digit
 * BCD fields and a weekday, and reader-number and machine-information text fitted into fixed
 * widths without splitting a CP949 character. It also covers the text of a clock reply, and a font
 * library cut into numbered 256-byte packets after a size check on the file. The expected
 * checksums fit a sum, modulo 256, of every byte but the second.
 */
#include "display/device/FontLibrary.h"
#include "display/device/ReaderSetupFrames.h"
#include "platform/CodePage.h"
#include "support/QtPrinters.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace displaydevice;

namespace {

QByteArray Hex(const char* text)
{
    return QByteArray::fromHex(text);
}

// Each Hangul character in the expectations takes two bytes in this code page, and each ASCII
// character takes one.
const platform::CodePage Cp949(QStringLiteral("CP949"));

} // namespace

TEST(ReaderSetupFrames, ClockFrameCarriesBcdFieldsWeekdayAndChecksum)
{
    struct Case {
        QDateTime now;
        const char* frame;
    };
    const Case cases[] = {
        // A Thursday; the counted bytes sum to 331.
        {QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)), "01FE000700010000" "26123123595904" "4B"},
        // One-digit fields, a Sunday.
        {QDateTime(QDate(2009, 3, 1), QTime(5, 7, 9)), "01FE000700010000" "09030105070907" "32"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        // In the first case, header bytes 01+07+01 and payload 26+12+31+23+59+59+04 make 331, and
        // 331 mod 256 = 0x4B; Sunday is weekday 07.
        EXPECT_EQ(CmdSetClock(c.now), Hex(c.frame));
    }
}

// Texts for the reader are cut where a whole character ends, never inside a
// Hangul character, and the rest filled with zero bytes.
TEST(ReaderSetupFrames, ReaderNumberIsEightBytesCutAtACharacterBoundary)
{
    struct Case {
        QString typed;
        const char* payload;
    };
    const Case cases[] = {
        {"A1", "4131000000000000"},
        {" 123456789 ", "3132333435363738"},   // nine characters: the first eight
        {"", "0000000000000000"},
        {"가나다라", "B0A1B3AAB4D9B6F3"},       // exactly 8 bytes
        {"가나다라마", "B0A1B3AAB4D9B6F3"},     // 10 bytes: the fifth character is left out
        {"A가나다라", "41B0A1B3AAB4D900"},      // 9 bytes: 라 would be split, so it goes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // Surrounding blanks are dropped, and a character that would end past byte 8 is left out
        // whole, so the last case keeps 7 bytes and one zero.
        EXPECT_EQ(ReaderNumberPayload(c.typed, Cp949), Hex(c.payload));
    }
    EXPECT_EQ(CmdSetReaderNumber("A1", Cp949), Hex("02FD000800010000" "4131000000000000" "7D"));
}

TEST(ReaderSetupFrames, MachineInfoLinesAreCentredInFourteenBytes)
{
    struct Case {
        QString typed;
        const char* line;
    };
    const Case cases[] = {
        {"AB", "000000000000" "4142" "000000000000"},
        {"abc", "0000000000" "616263" "000000000000"},     // 5 before, 6 after
        {" 12345678 ", "000000" "3132333435363738" "000000"},
        {"", "0000000000000000000000000000"},
        {"ABCDEFGHIJKLMNOP", "4142434445464748494A4B4C4D4E"}, // 16 bytes: the first 14
        {"가나다라마바사아", "B0A1B3AAB4D9B6F3B8B6B9D9BBE7"}, // 16 bytes: seven whole characters
        {"A가나다라마바사", "41B0A1B3AAB4D9B6F3B8B6B9D900"}, // 15 bytes: 사 would be split
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // The smaller half of the spare bytes goes first: 'abc' leaves 11 of 14 spare, so 5 zeros
        // go before and 6 after.
        EXPECT_EQ(MachineInfoLine(c.typed, Cp949), Hex(c.line));
    }
    const QByteArray frame = CmdMachineInfo("AB", "", Cp949);
    // Two 14-byte lines make the 28-byte payload, so the frame is 8 + 28 + 1 = 37 bytes.
    ASSERT_EQ(frame.size(), 37);
    EXPECT_EQ(frame.left(8), Hex("0EF1001C00010000"));
    EXPECT_EQ(frame.mid(8, 28), Hex("0000000000004142000000000000" "0000000000000000000000000000"));
    EXPECT_EQ(static_cast<quint8>(frame.back()), (0x0E + 0x1C + 0x01 + 0x41 + 0x42) % 256);
}

TEST(ReaderSetupFrames, ClockReplyIsShownAsItsDigitsCame)
{
    const auto reply = [](const char* data) {
        return readerlink::ReplyView(Hex("00A15E000600010000") + Hex(data) + Hex("77"));
    };
    EXPECT_EQ(ClockTextOf(reply("261215175102")), "26-12-15 17:51:02");
    // Each data byte is printed as two hex digits, so bytes that are not BCD show as they are.
    EXPECT_EQ(ClockTextOf(reply("9A1F00FF3C00")), "9A-1F-00 FF:3C:00") << "not checked";
    // Five data bytes and no checksum are too short, so no text comes back.
    EXPECT_FALSE(ClockTextOf(readerlink::ReplyView(Hex("00A15E0006000100002612151751"))));
}

TEST(ReaderSetupFrames, FontBlocksCarryTheFirst262144BytesInOrder)
{
    QByteArray font(FontLibraryBytes + 300, '\0');
    // A position-dependent pattern between zero edges makes any packet out of order show up, and
    // the 0x5A tail past the library must reach no packet.
    for (int i = 256; i < FontLibraryBytes - 256; ++i)
        font[i] = static_cast<char>((i * 7) >> 3);
    font.replace(FontLibraryBytes, 300, QByteArray(300, '\x5A'));
    const QList<QByteArray> packets = BuildFontBlocks(font);
    ASSERT_EQ(packets.size(), FontPacketCount);
    QByteArray carried;
    for (int i = 0; i < packets.size(); ++i) {
        ASSERT_EQ(packets[i].size(), 265) << i;
        const QByteArray header = Hex("0AF5010004000000");
        EXPECT_EQ(packets[i].left(6), header.left(6)) << i;
        EXPECT_EQ((static_cast<quint8>(packets[i][6]) << 8) | static_cast<quint8>(packets[i][7]), i);
        carried += packets[i].mid(8, 256);
    }
    EXPECT_EQ(carried, font.left(FontLibraryBytes)) << "nothing after the first 262,144 bytes";
    // Packets 0 and 1023 carry zero bytes here.
    EXPECT_EQ(static_cast<quint8>(packets[0].back()), 0x0F);
    EXPECT_EQ(packets[1023].left(8), Hex("0AF50100040003FF"));
    EXPECT_EQ(static_cast<quint8>(packets[1023].back()), 0x11);
}

TEST(ReaderSetupFrames, AFontFileMustHoldTheWholeLibrary)
{
    TestEnvironment env(TestEnvironment::WithDatabase::No);
    const QString path = QDir(env.programFolder()).filePath("Hzk16JT.bin");
    QString problem;
    EXPECT_FALSE(ReadFontLibrary(path, &problem));
    EXPECT_TRUE(problem.contains(QDir::toNativeSeparators(path))) << problem.toStdString();

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(FontLibraryBytes - 1, '\1'));
    file.flush();
    problem.clear();
    EXPECT_FALSE(ReadFontLibrary(path, &problem));
    EXPECT_TRUE(problem.contains("262143")) << problem.toStdString();

    file.write(QByteArray(10, '\2'));
    file.close();
    // A longer file is accepted and cut to the library size, so its last byte is the first '\2'.
    const auto bytes = ReadFontLibrary(path, &problem);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, QByteArray(FontLibraryBytes - 1, '\1') + '\2');
}
