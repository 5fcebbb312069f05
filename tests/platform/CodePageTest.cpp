#include "platform/CodePage.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

TEST(CodePage, Cp949IsTheDefaultAndRoundTripsKoreanAndAscii)
{
    TestEnvironment env(TestEnvironment::WithDatabase::No);
    EXPECT_EQ(platform::AnsiCodePage(), QStringLiteral("CP949"));
    const QString text = QStringLiteral("순찰 A1");
    const QByteArray bytes = platform::ToAnsi(text);
    EXPECT_EQ(bytes, QByteArray("\xBC\xF8\xC2\xFB A1"));
    EXPECT_EQ(platform::AnsiLength(text), 7);
    EXPECT_EQ(platform::FromAnsi(bytes), text);
}

TEST(CodePage, TwoHighBytesFormOneCharacterAndBadBytesDoNotStopTheRest)
{
    TestEnvironment env(TestEnvironment::WithDatabase::No);
    // A lead byte with its trail byte is one character; a lone lead byte at the end is dropped.
    EXPECT_EQ(platform::FromAnsi(QByteArray("12\xB0\xA1" "3\xB0")), QStringLiteral("12가3"));
    // 0xFF is no CP949 lead byte: replaced, the rest still read.
    EXPECT_EQ(platform::FromAnsi(QByteArray("\xFF" "AB")), QStringLiteral("\uFFFDAB"));
    // A character the code page lacks becomes '?'.
    EXPECT_EQ(platform::ToAnsi(QStringLiteral("A😀B")), QByteArray("A?B"));
}

TEST(CodePage, TheSettingChoosesAnotherCodePage)
{
    TestEnvironment env(TestEnvironment::WithDatabase::No);
    platform::SetAnsiCodePage(QStringLiteral("CP936"));
    EXPECT_EQ(platform::AnsiCodePage(), QStringLiteral("CP936"));
    EXPECT_EQ(platform::ToAnsi(QStringLiteral("中")), QByteArray("\xD6\xD0"));
}

TEST(CodePage, CutsAtACharacterBoundaryAndPadsWithZeroBytes)
{
    const platform::CodePage cp949(QStringLiteral("CP949"));
    EXPECT_TRUE(cp949.isKnown());
    EXPECT_FALSE(platform::CodePage(QStringLiteral("NO-SUCH-PAGE")).isKnown());
    // "A가나" is 5 bytes: cut to 4 keeps "A가", never half of "나".
    EXPECT_EQ(cp949.cutToBytes(QStringLiteral("A가나"), 4), QByteArray("A\xB0\xA1"));
    EXPECT_EQ(cp949.cutToBytes(QStringLiteral("A가나"), 5), QByteArray("A\xB0\xA1\xB3\xAA"));
    EXPECT_EQ(cp949.cutToBytes(QStringLiteral("가"), 1), QByteArray());
    EXPECT_EQ(cp949.fixedWidth(QStringLiteral("A가나"), 4), QByteArray("A\xB0\xA1\0", 4));
    EXPECT_EQ(cp949.fixedWidth(QString(), 3), QByteArray(3, '\0'));
}
