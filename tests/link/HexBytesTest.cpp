/*
 * Checks the hex helpers against fixed tables of cases: parsing text into bytes with an ok flag,
 * upper-case formatting, the appended checksum, zero padding to four or two digits, and the value
 * of one digit. Each row holds an input and its expected output. The input text is streamed into
 * every failure message, so a failing row can be found.
 */
#include "link/HexBytes.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace readerlink;

TEST(HexBytes, HexToBytesReadsPairsOfEitherCaseAndDropsAnOddDigit)
{
    struct Case {
        const char* text;
        QByteArray bytes;
        bool ok;
    };
    const Case cases[] = {
        {"0a1", QByteArray::fromHex("0A"), true},
        {"AB540000000100", QByteArray::fromHex("AB540000000100"), true},
        {"abCD", QByteArray::fromHex("ABCD"), true},
        // Fewer than two digits make no byte: a failure, as any other bad text.
        {"", QByteArray(), false},
        {" A ", QByteArray(), false},
        {"0a ", QByteArray::fromHex("0A"), true},      // trailing blank: one pair
        {" 0a", QByteArray(), false},    // the digits are read from the text as passed
        {"zz11", QByteArray(), false},
    };
    for (const Case& c : cases) {
        // Preset to the opposite of the expected flag, so the row passes only if HexToBytes itself
        // writes the flag.
        bool ok = !c.ok;
        EXPECT_EQ(HexToBytes(QString::fromLatin1(c.text), &ok), c.bytes) << c.text;
        EXPECT_EQ(ok, c.ok) << c.text;
    }
}

TEST(HexBytes, BytesToHexGivesTwoUpperCaseDigitsPerByte)
{
    EXPECT_EQ(BytesToHex(QByteArray::fromHex("0AFF00")), QStringLiteral("0AFF00"));
    EXPECT_EQ(BytesToHex(QByteArray()), QString());
}

// Worked row: AB 54 00 00 00 01 00 00 sums to 0xAB + 0x01 = 0xAC once the second byte, 0x54, is
// skipped. The second row's bytes sum to 327, and 327 - 256 = 71 = 0x47.
TEST(HexBytes, ChecksumSumsEveryByteButTheSecondModulo256)
{
    struct Case {
        const char* frame;
        const char* withChecksum;
    };
    const Case cases[] = {
        {"AB54000000010000", "AB54000000010000AC"},
        {"01FE00070001000024123123595902", "01FE0007000100002412312359590247"}, // 327 wraps to 0x47
        {"00FF", "00FF00"},                             // the second byte never counts
        {"AE510004000100000000000000", "AE510004000100000000000000B3"},
    };
    for (const Case& c : cases) {
        const QByteArray frame = HexToBytes(QString::fromLatin1(c.frame));
        EXPECT_EQ(BytesToHex(AppendChecksum(frame)), QString::fromLatin1(c.withChecksum)) << c.frame;
    }
    // A frame of a single byte is expected to give an empty result, not a one-byte checksum.
    EXPECT_TRUE(AppendChecksum(QByteArray::fromHex("AB")).isEmpty());
}

TEST(HexBytes, PadsFillWithZerosAndRefuseLongerTexts)
{
    struct Case {
        const char* text;
        const char* four;
        const char* two;
    };
    const Case cases[] = {
        {"7", "0007", "07"},
        {"", "0000", "00"},
        {" 1A ", "001A", "1A"},
        {"F", "000F", "0F"},
        {"ABC", "0ABC", ""},
        {"ABCD", "ABCD", ""},
        {"12345", "", ""},
    };
    for (const Case& c : cases) {
        // Blanks around the text are trimmed before padding, so " 1A " gives 001A. Any text longer
        // than the width gives an empty string.
        EXPECT_EQ(PadHex4(QString::fromLatin1(c.text)), QString::fromLatin1(c.four)) << c.text;
        EXPECT_EQ(PadHex2(QString::fromLatin1(c.text)), QString::fromLatin1(c.two)) << c.text;
    }
}

TEST(HexBytes, HexDigitValueKnowsUpperCaseDigitsOnly)
{
    // Only a single upper-case digit has a value. Lower case, letters past F, the empty text and
    // two-digit texts all give 0.
    const std::pair<const char*, int> cases[] = {
        {"0", 0}, {"9", 9}, {"A", 10}, {"F", 15}, {"a", 0}, {"G", 0}, {"", 0}, {"12", 0},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(HexDigitValue(QString::fromLatin1(text)), value) << text;
}
