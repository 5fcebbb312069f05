#include "link/PollReplies.h"
#include "link/RecordLine.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace readerlink;

namespace {

QDateTime At(const char* text)
{
    return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace

TEST(PollReplies, RecordLayoutsGiveTheirLines)
{
    struct Case {
        const char* reply;
        RecordLayout layout;
        const char* line;
    };
    const Case cases[] = {
        // Card bytes come least significant first.
        {"003014251278563412", RecordLayout::Contact, "2024-12-25 14:30:00 000012345678"},
        {"003014253C78563412", RecordLayout::Rfid, "2024-12-25 14:30:00 0000123456783"},
        // Bytes after the ninth are not read.
        {"00301425127856341299", RecordLayout::Contact, "2024-12-25 14:30:00 000012345678"},
        // BCD is copied digit by digit, not checked: a byte of 7A reads "7A".
        {"007A14251278563412", RecordLayout::Contact, "2024-12-25 14:7A:00 000012345678"},
        // The end record: byte 1 is 0xFF, whatever the length.
        {"00FF", RecordLayout::Contact, "FF"},
        {"00FF14251278563412", RecordLayout::Rfid, "FF"},
        // Shorter than a record: nothing to hand on.
        {"0030142512785634", RecordLayout::Contact, ""},
        {"00", RecordLayout::Rfid, ""},
        {"", RecordLayout::Contact, ""},
    };
    const QDateTime now = At("2024-12-31 12:00:00");
    for (const Case& c : cases) {
        const QByteArray reply = QByteArray::fromHex(c.reply);
        EXPECT_EQ(DecodePolledRecord(reply, c.layout, now), QString::fromLatin1(c.line)) << c.reply;
        // The download waits for exactly the replies that give a line.
        EXPECT_EQ(IsWholePolledRecord(reply), *c.line != '\0') << c.reply;
    }
}

TEST(PollReplies, RfidMonthAndKeyDigits)
{
    struct Case {
        int byte4;
        const char* month;
        char key;
    };
    const Case cases[] = {
        {0x3C, "12", '3'}, {0x01, "01", '0'}, {0x99, "09", '9'}, {0x5A, "10", '5'}, {0x0B, "11", '0'},
        {0x00, "00", '0'}, {0x0D, "00", '0'}, {0x7F, "00", '7'}, {0xA5, "05", '0'}, {0xF1, "01", '0'},
    };
    const QDateTime now = At("2024-12-31 23:00:00");
    for (const Case& c : cases) {
        QByteArray reply = QByteArray::fromHex("000508010078563412");
        reply[4] = static_cast<char>(c.byte4);
        const QString line = DecodePolledRecord(reply, RecordLayout::Rfid, now);
        ASSERT_EQ(line.size(), 33) << c.byte4;
        EXPECT_EQ(line.mid(5, 2), QString::fromLatin1(c.month)) << c.byte4;
        EXPECT_EQ(line.back(), QLatin1Char(c.key)) << c.byte4;
    }
}

TEST(PollReplies, YearIsThePcsUnlessTheRecordWouldLieInTheFuture)
{
    struct Case {
        const char* now;
        const char* month;
        const char* day;
        const char* hour;
        const char* minute;
        const char* text;
    };
    const Case cases[] = {
        {"2025-01-02 10:00:30", "12", "31", "23", "59", "2024-12-31 23:59:00"},
        {"2025-01-02 10:00:30", "01", "02", "10", "00", "2025-01-02 10:00:00"},
        {"2025-01-02 10:00:30", "01", "01", "08", "15", "2025-01-01 08:15:00"},
        // A reader clock running ahead: a minute, a whole day, just over a day, two days.
        {"2025-06-10 10:03:20", "06", "10", "10", "05", "2025-06-10 10:05:00"},
        {"2025-06-10 10:03:20", "06", "11", "10", "03", "2025-06-11 10:03:00"},
        {"2025-06-10 10:03:20", "06", "11", "10", "04", "2024-06-11 10:04:00"},
        {"2025-06-10 10:03:20", "06", "12", "10", "03", "2024-06-12 10:03:00"},
        // What is no date keeps the PC's year and its digits as they came.
        {"2025-01-02 10:00:30", "13", "01", "08", "15", "2025-13-01 08:15:00"},
        {"2025-01-02 10:00:30", "12", "31", "24", "00", "2025-12-31 24:00:00"},
        {"2025-01-02 10:00:30", "00", "05", "08", "15", "2025-00-05 08:15:00"},
        // 29 February ahead in a leap year has no previous-year twin.
        {"2024-01-10 09:00:00", "02", "29", "08", "00", "2024-02-29 08:00:00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RecordDateText(QString::fromLatin1(c.month), QString::fromLatin1(c.day),
                                 QString::fromLatin1(c.hour), QString::fromLatin1(c.minute), At(c.now)),
                  QString::fromLatin1(c.text))
            << c.now << " " << c.month << "-" << c.day;
    }
}

TEST(PollReplies, InfoReplyGivesReaderNumberAndCount)
{
    // 12 bytes: the number in bytes 4 and 5, the count from bytes 3 and 4.
    EXPECT_EQ(ReplyReaderNumber(QByteArray::fromHex("55000001281A2B0000000000")), QStringLiteral("281A"));
    EXPECT_EQ(ReplyReaderNumber(QByteArray::fromHex("55ABCD000000000000")), QStringLiteral("ABCD"));
    EXPECT_EQ(ReplyReaderNumber(QByteArray::fromHex("5500000128000000")), QString());

    const std::pair<const char*, int> counts[] = {
        {"550000012800", 37}, {"550000001800", 3}, {"550000001000", 2},
        {"550000000900", 0},  {"55000000FF00", 30}, {"550000FFFF00", 8190},
    };
    for (const auto& [reply, count] : counts)
        EXPECT_EQ(ReplyRecordCount(QByteArray::fromHex(reply)), count) << reply;
}

TEST(PollReplies, ClockWriteBackIsFiveBcdBytes)
{
    EXPECT_EQ(ClockWriteBack(At("2024-05-17 09:08:59")), QByteArray::fromHex("0809170524"));
    EXPECT_EQ(ClockWriteBack(At("2025-12-31 23:59:00")), QByteArray::fromHex("5923311225"));
    EXPECT_EQ(ClockWriteBack(At("2100-01-01 00:00:00")), QByteArray::fromHex("0000010100"));
}
