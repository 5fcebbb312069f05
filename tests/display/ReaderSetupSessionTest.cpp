// The set-up commands' exchanges on a scripted port: what goes out, what a
// reply leads to, and what happens to bytes nobody waits for.

#include "display/device/FontLibrary.h"
#include "display/device/ReaderSetupSession.h"
#include "link/TransferSilence.h"
#include "platform/CodePage.h"
#include "support/Eventually.h"
#include "support/QtPrinters.h"
#include "support/ScriptedSerialPort.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace displaydevice;

namespace {

QByteArray Hex(const char* text)
{
    return QByteArray::fromHex(text);
}

QStringList Texts(const QSignalSpy& spy)
{
    QStringList texts;
    for (const QList<QVariant>& call : spy)
        texts << call.at(0).toString();
    return texts;
}

struct Session {
    Session()
    {
        port.open();
        port.clearLog();
    }
    ScriptedSerialPort port;
    ReaderSetupSession session {port};
    QSignalSpy notices {&session, &ReaderSetupSession::notice};
};

} // namespace

// A write is judged by the one reply it gets; whatever the reader sends
// after it raises nothing, as the receive event is off again.
TEST(ReaderSetupSession, AWriteReplyIsJudgedOnce)
{
    struct Case {
        const char* reply;
        const char* notice;
    };
    const Case cases[] = {{"00", "珂쇌叫攣供귄！"}, {"15", "珂쇌叫攣呵겨！"}, {"0000", "珂쇌叫攣呵겨！"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        Session s;
        s.session.ClockWrite("3", QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)));
        EXPECT_EQ(s.port.log(), (QStringList {"purge", "threshold 1",
                                              "write 01 FE 00 07 00 01 00 00 26 12 31 23 59 59 04 4B"}));
        s.port.deliver(Hex(c.reply));
        ASSERT_EVENTUALLY_EQ(s.notices.size(), 1, 5000);
        EXPECT_EQ(Texts(s.notices), QStringList {QString::fromUtf8(c.notice)});
        EXPECT_EQ(s.port.receiveThreshold(), 0);
        s.port.deliver(Hex("00"));
        QTest::qWait(20);
        EXPECT_EQ(s.notices.size(), 1);
    }
}

// Each read answers its reply with a HostAck; a new command forgets the reply
// of the one before, and the bytes that come count for the new one.
TEST(ReaderSetupSession, ANewCommandTakesOverTheReplyOfTheOneBefore)
{
    Session s;
    QSignalSpy clock(&s.session, &ReaderSetupSession::clockRead);
    QSignalSpy number(&s.session, &ReaderSetupSession::readerNumberRead);
    s.session.ReaderNumberRead("3");
    s.session.ClockRead("3");
    EXPECT_EQ(s.session.pending(), PendingOperation::ClockRead);
    EXPECT_EQ(s.port.receiveThreshold(), 16);
    s.port.deliver(Hex("00A35C0008000100004131000000"));
    QTest::qWait(20);
    EXPECT_TRUE(clock.isEmpty()) << "16 bytes awaited";
    s.port.deliver(Hex("00000000"));
    ASSERT_EVENTUALLY_EQ(clock.size(), 1, 5000);
    EXPECT_EQ(clock.at(0).at(0).toString(), "41-31-00 00:00:00");
    EXPECT_TRUE(number.isEmpty());
    EXPECT_EQ(s.port.writes().back(), Hex("00"));
    EXPECT_EQ(s.port.receiveThreshold(), 0);
}

TEST(ReaderSetupSession, AReaderNumberKeepsItsBlanks)
{
    Session s;
    QSignalSpy number(&s.session, &ReaderSetupSession::readerNumberRead);
    QSignalSpy count(&s.session, &ReaderSetupSession::recordCountRead);
    s.session.ReaderNumberRead("3");
    s.port.deliver(Hex("00A35C000E00010000" "4131000000000000" "000000000000" "AA"));
    ASSERT_EVENTUALLY_EQ(number.size(), 1, 5000);
    EXPECT_EQ(number.at(0).at(0).toString(), "A1      ");
    s.session.RecordCountRead("3");
    s.port.deliver(Hex("00AB5400020001000001" "2C" "07"));
    ASSERT_EVENTUALLY_EQ(count.size(), 1, 5000);
    EXPECT_EQ(count.at(0).at(0).toString(), "300");
}

// A port that cannot be opened is told; nothing waits for a reply that cannot
// come, and machine information that never went out is not kept.
TEST(ReaderSetupSession, APortThatCannotBeOpenedIsTold)
{
    TestEnvironment env;
    env.open()->exec("UPDATE gtsys SET zwjm = '앞|뒤'");
    Session s;
    s.port.close();
    s.port.setOpenable(false);
    s.session.MachineInfoWrite("7", " 본관 ", "2층", env.open());
    EXPECT_TRUE(s.port.writes().isEmpty());
    EXPECT_EQ(Texts(s.notices), QStringList {"COM7 포트를 열 수 없습니다."});
    EXPECT_EQ(s.session.pending(), PendingOperation::None);
    EXPECT_EQ(env.open()->scalar("SELECT zwjm FROM gtsys").toString(), "앞|뒤");
}

// The font transfer reports its end only once the reader has taken the last
// packet, and a refused packet ends it with a notice instead of waiting.
TEST(ReaderSetupSession, TheFontTransferEndsOnTheLastAcknowledgement)
{
    TestEnvironment env(TestEnvironment::WithDatabase::No);
    const QString path = QDir(env.programFolder()).filePath("font.bin");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(FontLibraryBytes, '\x33'));
    file.close();

    for (const int refused : {-1, 0, 1023}) {
        SCOPED_TRACE(refused);
        Session s;
        QSignalSpy progress(&s.session, &ReaderSetupSession::fontProgress);
        QSignalSpy ended(&s.session, &ReaderSetupSession::fontTransferEnded);
        int packets = 0;
        s.port.setAnswer([&](const QByteArray& written) -> QByteArray {
            if (written.size() == 13)
                return QByteArray(265, '\x01');
            if (written.size() != 265)
                return {};
            const int index = packets++;
            if (index == refused)
                return Hex("15");
            return index == 1023 ? QByteArray() : Hex("00");  // the last one is answered below
        });
        s.session.FontLibraryWrite("3", path);
        ASSERT_EVENTUALLY_EQ(packets, refused < 0 ? 1024 : refused + 1, 20000);
        QTest::qWait(20);
        if (refused < 0) {
            EXPECT_TRUE(ended.isEmpty()) << "the last acknowledgement is awaited";
            EXPECT_TRUE(s.notices.isEmpty());
            s.port.deliver(Hex("00"));
        }
        ASSERT_EVENTUALLY_EQ(ended.size(), 1, 5000);
        EXPECT_EQ(Texts(s.notices), QStringList {refused < 0 ? SetupTexts::FontLibraryWritten
                                                             : SetupTexts::FontPacketRefused(refused)});
        EXPECT_FALSE(s.port.isOpen());
        EXPECT_EQ(s.port.receiveThreshold(), 0);
        EXPECT_EQ(s.session.pending(), PendingOperation::None);
        const int sent = refused < 0 ? 1024 : refused + 1;
        EXPECT_EQ(progress.size(), sent - 1);
        if (!progress.isEmpty())
            EXPECT_EQ(progress.back().at(0).toInt(), sent);
    }
}

// An unknown code page in the installation's settings sends nothing that
// carries text; the notice names the setting.
TEST(ReaderSetupSession, AnUnknownCodePageSendsNoText)
{
    TestEnvironment env;
    env.open()->exec("UPDATE gtsys SET zwjm = '앞|뒤'");
    platform::SetAnsiCodePage(QStringLiteral("NO-SUCH-CODEPAGE"));
    Session s;
    s.session.ReaderNumberWrite("3", "A1");
    s.session.ReaderNumberRead("3");
    s.session.MachineInfoWrite("3", "line", "two", env.open());
    EXPECT_TRUE(s.port.writes().isEmpty());
    // Machine information that was not sent is not kept either.
    EXPECT_EQ(env.open()->scalar("SELECT zwjm FROM gtsys").toString(), "앞|뒤");
    ASSERT_EQ(s.notices.size(), 3);
    for (const QString& text : Texts(s.notices))
        EXPECT_TRUE(text.contains(QStringLiteral("codepage 설정 \"NO-SUCH-CODEPAGE\""))) << text.toStdString();
    // The clock carries no text and still goes out.
    s.session.ClockRead("3");
    EXPECT_EQ(s.port.writes().size(), 1);
}

// A reader that falls silent in mid-transfer ends the font transfer with a
// notice, and the keys come back, instead of waiting until the window closes.
TEST(ReaderSetupSession, ASilentReaderEndsTheFontTransfer)
{
    TestEnvironment env(TestEnvironment::WithDatabase::No);
    const QString path = QDir(env.programFolder()).filePath("font.bin");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(FontLibraryBytes, '\x33'));
    file.close();
    readerlink::SetTransferSilenceLimit(100);
    Session s;
    QSignalSpy ended(&s.session, &ReaderSetupSession::fontTransferEnded);
    int packets = 0;
    s.port.setAnswer([&](const QByteArray& written) -> QByteArray {
        if (written.size() == 13)
            return QByteArray(265, '\x01');
        return written.size() == 265 && packets++ < 3 ? Hex("00") : QByteArray();
    });
    s.session.FontLibraryWrite("3", path);
    ASSERT_EVENTUALLY_EQ(ended.size(), 1, 5000);
    readerlink::SetTransferSilenceLimit(0);
    EXPECT_EQ(packets, 4);
    EXPECT_EQ(Texts(s.notices), QStringList {readerlink::ReaderSilentText});
    EXPECT_FALSE(s.port.isOpen());
    EXPECT_EQ(s.session.pending(), PendingOperation::None);
}
