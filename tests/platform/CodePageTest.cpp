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
