#include "link/DownloadProgress.h"
#include "link/PollDownload.h"
#include "link/TransferControl.h"
#include "platform/Clock.h"
#include "support/InstantWaits.h"
#include "support/QtPrinters.h"
#include "support/ScriptedSerialPort.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace readerlink;
using platform::MsgIcon;

namespace {

const QString LinkFailure = QStringLiteral("통신실패이오니 다시 연결하세요");

struct CountLog : DownloadProgress {
    QList<int> counts;
    void setRecordCount(int count) override { counts << count; }
};

// A contact reader on the scripted port holding `records` records; record k
// carries the card number k.
ScriptedSerialPort::Answer ContactReader(int records)
{
    auto next = std::make_shared<int>(0);
    return [records, next](const QByteArray& written) -> QByteArray {
        if (written.size() != 1)
            return {};
        switch (written[0]) {
        case 0x30:
            return QByteArray(32, 'p');
        case 0x55:
            return QByteArray::fromHex("55000001280000ABCD000000000000");
        case 0x04:
            *next = 0;
            [[fallthrough]];
        case 0x00: {
            if (*next >= records)
                return QByteArray(9, '\xFF');
            QByteArray record = QByteArray::fromHex("003014251200000000");
            const quint32 card = static_cast<quint32>(++*next);
            for (int i = 0; i < 4; ++i)
                record[5 + i] = static_cast<char>(card >> (8 * i));
            return record;
        }
        default:
            return {};
        }
    };
}

// The scripted reader answers at once: the download need not wait.
PollOptions NoWaits()
{
    InstantWaits();
    PollOptions options;
    options.comPort = QStringLiteral("3");
    return options;
}

// The time every test downloads at: records of 25 December lie in the past.
void SetPcClock()
{
    platform::SetClock([] { return QDateTime(QDate(2024, 12, 31), QTime(9, 8, 15)); });
}

} // namespace

TEST(PolledDownload, AsksOneByteAtATimeAndWritesTheClockBack)
{
    TestEnvironment env(TestEnvironment::WithDatabase::No);
    SetPcClock();
    ScriptedSerialPort port;
    port.setAnswer(ContactReader(2));
    CountLog progress;
    PollOptions options = NoWaits();
    options.progress = &progress;

    PollResult result;
    PollRecords(port, result, options);

    EXPECT_EQ(port.log(), (QStringList {
        "close", "settings 9600,n,8,1", "number 3", "open",
        "purge", "write 30",
        "purge", "write 55", "read 55 00 00 01 28 00 00 AB CD 00 00 00 00 00 00",
        // The first record is asked for without emptying the input.
        "write 04", "read 00 30 14 25 12 01 00 00 00",
        "purge", "write 00", "read 00 30 14 25 12 02 00 00 00",
        "purge", "write 00", "read FF FF FF FF FF FF FF FF FF",
        "write 08 09 31 12 24", "close"}));
    EXPECT_EQ(result.readerNumber, QStringLiteral("ABCD"));
    EXPECT_EQ(result.recordCount, QStringLiteral("37"));
    EXPECT_EQ(result.status, QStringLiteral("정상적인 통신"));
    EXPECT_EQ(result.readerKind, QStringLiteral("설비모델:접촉형설비"));
    EXPECT_EQ(result.records, (QStringList {"2024-12-25 14:30:00 000000000001",
                                            "2024-12-25 14:30:00 000000000002"}));
    EXPECT_EQ(result.lastIndex, 5);
    EXPECT_EQ(progress.counts, (QList<int> {1, 2}));
    EXPECT_TRUE(env.messages().shown().empty());
}

TEST(PolledDownload, AReplyNotWholeAfterItsWaitIsWaitedForUpTo200Ms)
{
    struct Case {
        const char* name;
        int restAfterSteps; // short steps after the 25 ms wait until the rest comes
        bool whole;
    };
    // Each short step waits more than 1 ms, 2 on the ticks: the rest within
    // the 200 ms is waited for; later it is not.
    const Case cases[] = {{"rest in time", 90, true}, {"rest too late", 110, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestEnvironment env(TestEnvironment::WithDatabase::No);
        SetPcClock();
        ScriptedSerialPort port;
        // Each info and record reply: its first three bytes within the wait,
        // the rest later.
        QByteArray rest;
        int steps = 0;
        const ScriptedSerialPort::Answer reader = ContactReader(2);
        port.setAnswer([&](const QByteArray& written) {
            const QByteArray reply = reader(written);
            if (written.size() != 1 || written[0] == 0x30)
                return reply;
            rest = reply.mid(3);
            steps = 0;
            return reply.left(3);
        });
        InstantWaits([&](int ms) {
            if (ms < 25 && !rest.isEmpty() && ++steps == c.restAfterSteps) {
                port.deliver(rest);
                rest.clear();
            }
        });
        PollOptions options;
        options.comPort = QStringLiteral("3");
        PollResult result;
        PollRecords(port, result, options);

        if (c.whole) {
            EXPECT_EQ(result.readerNumber, QStringLiteral("ABCD"));
            EXPECT_EQ(result.records, (QStringList {"2024-12-25 14:30:00 000000000001",
                                                    "2024-12-25 14:30:00 000000000002"}));
            EXPECT_TRUE(env.messages().shown().empty());
        } else {
            EXPECT_TRUE(result.readerNumber.isEmpty());
            ASSERT_EQ(env.messages().shown().size(), 1u);
            EXPECT_EQ(env.messages().shown().front().text, QStringLiteral("통신실패"));
        }
    }
}

TEST(PolledDownload, KeepsAtMost49997RecordsAndSaysSo)
{
    struct Case {
        int held;
        int extraPolls; // polls after the 49,997th record
        bool tooMany;
    };
    // 49,997: the next poll brings the end record. 49,998: the record that
    // does not fit is not kept, one more poll follows, then the clock.
    const Case cases[] = {{49997, 1, false}, {49998, 2, true}};
    for (const Case& c : cases) {
        TestEnvironment env(TestEnvironment::WithDatabase::No);
        SetPcClock();
        ScriptedSerialPort port;
        port.setAnswer(ContactReader(c.held));
        PollResult result;
        PollRecords(port, result, NoWaits());

        EXPECT_EQ(result.records.size(), 49997) << c.held;
        EXPECT_EQ(result.records.back(), QStringLiteral("2024-12-25 14:30:00 00000000C34D")) << c.held;
        EXPECT_EQ(result.lastIndex, 50000) << c.held;
        EXPECT_EQ(result.tooMany, c.tooMany) << c.held;
        const QList<QByteArray>& writes = port.writes();
        EXPECT_EQ(writes.size(), 2 + 49997 + c.extraPolls + 1) << c.held;
        EXPECT_EQ(writes.back(), QByteArray::fromHex("0809311224")) << c.held;
        if (c.tooMany) {
            ASSERT_EQ(env.messages().shown().size(), 1u);
            const auto& box = env.messages().shown().front();
            EXPECT_EQ(box.text, QStringLiteral("기록이 너무 많아 49997건만 받았습니다"));
            EXPECT_EQ(box.title, std::optional<QString>(QStringLiteral("인포메이션")));
            EXPECT_EQ(box.icon, MsgIcon::Information);
        } else {
            EXPECT_TRUE(env.messages().shown().empty());
        }
    }
}

TEST(PolledDownload, CloseKeyStopsTheTransferAtItsNextStep)
{
    TestEnvironment env(TestEnvironment::WithDatabase::No);
    SetPcClock();
    ScriptedSerialPort port;
    port.setAnswer(ContactReader(10));
    TransferControl control;
    PollOptions options = NoWaits();
    options.control = &control;
    int waits = 0;
    bool runningMeanwhile = false;
    InstantWaits([&](int ms) {
        runningMeanwhile = control.running;
        // The close key is pressed during the wait for the fourth record (the
        // short steps are the wait for the info reply's end).
        if (ms >= 25 && ++waits == 6)
            control.stopRequested = true;
    });

    PollResult result;
    PollRecords(port, result, options);

    EXPECT_TRUE(runningMeanwhile);
    EXPECT_FALSE(control.running);
    EXPECT_TRUE(result.stopped);
    EXPECT_TRUE(result.records.isEmpty());
    EXPECT_TRUE(result.readerNumber.isEmpty());
    EXPECT_EQ(result.lastIndex, 0);
    EXPECT_EQ(port.writes().size(), 6); // probe, info, four record requests; no clock
    EXPECT_FALSE(port.isOpen());
    EXPECT_TRUE(env.messages().shown().empty());
}
