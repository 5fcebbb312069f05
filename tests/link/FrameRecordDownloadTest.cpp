#include "link/FrameRecordDownload.h"

#include "support/QtPrinters.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace readerlink;
using Dl = FrameRecordDownload;

namespace {

QByteArray Bytes(const char* hex)
{
    return QByteArray::fromHex(hex);
}

// Record i of the reader: plan 01, person 0002, the card 00 hi lo, then
// a date and a filler that changes with i.
QByteArray Record(int i)
{
    QByteArray r = Bytes("010002") + Bytes("00") + static_cast<char>(i >> 8) + static_cast<char>(i & 0xFF)
        + Bytes("2405170908FFFF000000");
    r[15] = static_cast<char>(i & 0xFF);
    return r;
}

QString CardOf(int i)
{
    return QStringLiteral("00%1").arg(i, 4, 16, QLatin1Char('0')).toUpper();
}

QByteArray CountReply(int n)
{
    return Bytes("00AB5400020001000" "0") + static_cast<char>(n >> 8) + static_cast<char>(n & 0xFF) + Bytes("EE");
}

// The reader's block from record `first` on (from 1), as it sends it.
QByteArray Block(int first, int count, bool isFirst)
{
    QByteArray b = Bytes("AA55001000010000");
    for (int i = first; i < first + count; ++i)
        b += Record(i);
    b += Bytes("EE");
    return isFirst ? Bytes("00") + b : b;
}

QByteArray NumberReply(const char* number)
{
    return Bytes("00A35C000E00010000") + Bytes(number) + QByteArray(6, '\0') + Bytes("EE");
}

// The records window awaiting the number after its last block (20 announced)
// came short after one record.
void AwaitNumberAfterAShortLastBlock(Dl& download)
{
    download.Start();
    download.Received(CountReply(20));
    download.Received(Block(1, 16, true));
    download.Abandon(Block(17, 1, false));
    ASSERT_EQ(download.CommState(), Dl::AwaitReaderNumber);
}

// Plays a reader of n records against the download; a wrong header is put
// on block `wrongBlock` (from 1). The records window's hand-over reports
// `committed`. Returns every send, in order.
struct Played {
    QList<FrameSend> sends;
    Dl::Outcome outcome = Dl::Outcome::Continue;
    QList<int> blockThresholds;  // what each block was awaited with
    int sendsBeforeStore = -1;   // the sends before the records window stored
};

Played Play(Dl& download, int n, int wrongBlock = 0, bool committed = true)
{
    Played run;
    run.sends << download.Start();
    int next = 1;
    int blocks = 0;
    QByteArray reply = CountReply(n);
    for (int guard = 0; guard < 100 && run.outcome == Dl::Outcome::Continue; ++guard) {
        Dl::Step step = download.Received(reply);
        if (step.outcome == Dl::Outcome::Store) {
            run.sends += step.sends;
            run.sendsBeforeStore = static_cast<int>(run.sends.size());
            step = download.Stored(committed);
        }
        run.sends += step.sends;
        run.outcome = step.outcome;
        if (step.outcome != Dl::Outcome::Continue)
            break;
        const int awaited = step.sends.back().threshold;
        if (download.CommState() == Dl::AwaitBlock || download.CommState() == Dl::AwaitLastBlock) {
            const int count = std::min(16, n - next + 1);
            reply = Block(next, count, blocks == 0);
            if (++blocks == wrongBlock)
                reply.replace(blocks == 1 ? 1 : 0, 2, Bytes("55AA"));
            next += count;
            run.blockThresholds << awaited;
            EXPECT_EQ(reply.size(), awaited) << "block " << blocks << " of " << n;
        } else if (download.CommState() == Dl::AwaitFinishReply) {
            reply = Bytes("00");
        } else {
            reply = NumberReply("3132003334000000");
        }
    }
    return run;
}

QList<int> Thresholds(int first, int fullOnes, int last)
{
    QList<int> t {first};
    for (int i = 0; i < fullOnes; ++i)
        t << 265;
    if (last)
        t << last;
    return t;
}

} // namespace

TEST(FrameRecordDownload, EachBlockIsAwaitedWithItsOwnLength)
{
    struct Case {
        int n;
        int blocks;
        QList<int> thresholds;
    };
    const Case cases[] = {
        {1, 1, {26}},
        {16, 1, {266}},
        {17, 2, {266, 25}},
        {32, 2, {266, 265}},
        {33, 3, {266, 265, 25}},
        {100, 7, Thresholds(266, 5, 73)},
        {300, 19, Thresholds(266, 17, 201)},
    };
    for (const Case& c : cases) {
        Dl download(Dl::Keeper::CheckpointWindow);
        const Played run = Play(download, c.n);
        EXPECT_EQ(run.outcome, Dl::Outcome::Ended) << c.n;
        EXPECT_EQ(run.blockThresholds, c.thresholds) << c.n;
        EXPECT_EQ(download.BlockTotal(), c.blocks) << c.n;
        EXPECT_EQ(download.BlocksReceived(), c.blocks - 1) << c.n;
        EXPECT_EQ(download.CommCount(), c.n);
        EXPECT_EQ(download.RecordIndex(), c.n);
        // Positions run on across blocks: the first record of block 2 is record 17.
        ASSERT_EQ(download.CardCodes().size(), c.n + 1);
        EXPECT_EQ(download.CardCodes()[0], QString());
        for (int i = 1; i <= c.n; ++i)
            ASSERT_EQ(download.CardCodes()[i], CardOf(i)) << c.n << " position " << i;
        EXPECT_EQ(download.RecordsReceived(), c.n);
        // The checkpoint window reads no number: the last block's HostAck,
        // the registration, then the finish and the end.
        EXPECT_EQ(run.sendsBeforeStore, run.sends.size() - 2) << c.n;
        EXPECT_EQ(run.sends.mid(run.sends.size() - 3),
                  (QList<FrameSend> {{Bytes("00"), 0}, {Bytes("04FB00000001000005"), 1},
                                     {Bytes("AD52000000010000AE"), 0}}));
        EXPECT_FALSE(run.sends.contains(FrameSend {Bytes("A35C000000010000A4"), 24}));
        EXPECT_EQ(download.CommState(), Dl::AwaitFinishReply);
    }
}

TEST(FrameRecordDownload, ReaderWithoutRecordsIsAcknowledgedAndEnds)
{
    Dl download(Dl::Keeper::RecordsWindow);
    const Played run = Play(download, 0);
    EXPECT_EQ(run.outcome, Dl::Outcome::NoRecords);
    EXPECT_EQ(run.sends, (QList<FrameSend> {{Bytes("AB54000000010000AC"), 12}, {Bytes("00"), 0}}));
    EXPECT_EQ(download.CommState(), Dl::AwaitCount);
    EXPECT_TRUE(download.ReceivedPositions().isEmpty());
    // Nothing more is taken once it has ended.
    EXPECT_TRUE(download.Received(Block(1, 1, true)).sends.isEmpty());
}

TEST(FrameRecordDownload, RecordsWindowKeepsWholeRecordsAndReadsTheNumberWithoutHostAck)
{
    TestEnvironment env(TestEnvironment::WithDatabase::No);
    Dl download(Dl::Keeper::RecordsWindow);
    const Played run = Play(download, 17);
    EXPECT_EQ(run.outcome, Dl::Outcome::Ended);
    const QList<FrameSend> expected {
        {Bytes("AB54000000010000AC"), 12},
        {Bytes("00"), 0},
        {Bytes("AA55000000010000AB"), 266},
        {Bytes("00"), 25},
        {Bytes("00"), 0},
        {Bytes("A35C000000010000A4"), 24},
        // stored here
        {Bytes("04FB00000001000005"), 1},
        {Bytes("AD52000000010000AE"), 0},
    };
    EXPECT_EQ(run.sends, expected);
    EXPECT_EQ(run.sendsBeforeStore, 6);
    EXPECT_EQ(download.CommState(), Dl::AwaitFinishReply);
    EXPECT_EQ(download.ReaderNumber(), QStringLiteral("12 34"));
    EXPECT_EQ(download.FrameRecords().size(), 18);
    EXPECT_EQ(download.FrameRecords()[17], QString::fromLatin1(Record(17).toHex().toUpper()));
    EXPECT_EQ(download.ReceivedPositions().first(),
              (Dl::Position {1, QString::fromLatin1(Record(1).toHex().toUpper())}));

    // Starting again resets the state, the counters and the positions.
    EXPECT_EQ(download.Start(), (FrameSend {Bytes("AB54000000010000AC"), 12}));
    EXPECT_EQ(download.CommState(), Dl::AwaitCount);
    EXPECT_EQ(download.CommCount(), 0);
    EXPECT_EQ(download.RecordIndex(), 0);
    EXPECT_TRUE(download.FrameRecords().isEmpty());
}

TEST(FrameRecordDownload, TheReaderIsToldToForgetOnlyWhenEveryRecordCameAndWasStored)
{
    struct Case {
        const char* name;
        int wrongBlock;
        bool committed;
        bool finish;
    };
    const Case cases[] = {
        {"all came, all stored", 0, true, true},
        {"the store failed", 0, false, false},
        {"a block lost", 2, true, false},
    };
    for (const Dl::Keeper keeper : {Dl::Keeper::RecordsWindow, Dl::Keeper::CheckpointWindow}) {
        SCOPED_TRACE(keeper == Dl::Keeper::RecordsWindow ? "records window" : "checkpoint window");
        // The store comes right after the reader number (after the last
        // block's HostAck in the checkpoint window), before anything else.
        const FrameSend lastBeforeStore = keeper == Dl::Keeper::RecordsWindow
            ? FrameSend {Bytes("A35C000000010000A4"), 24}
            : FrameSend {Bytes("00"), 0};
        for (const Case& c : cases) {
            Dl download(keeper);
            const Played run = Play(download, 20, c.wrongBlock, c.committed);
            EXPECT_EQ(run.outcome, Dl::Outcome::Ended) << c.name;
            ASSERT_GT(run.sendsBeforeStore, 0) << c.name;
            EXPECT_EQ(run.sends[run.sendsBeforeStore - 1], lastBeforeStore) << c.name;
            QList<FrameSend> after;
            if (c.finish)
                after << FrameSend {Bytes("04FB00000001000005"), 1};
            after << FrameSend {Bytes("AD52000000010000AE"), 0};
            EXPECT_EQ(run.sends.mid(run.sendsBeforeStore), after) << c.name;
            EXPECT_EQ(download.ReaderToldToForget(), c.finish) << c.name;
            // Once ended, a further report changes nothing.
            EXPECT_TRUE(download.Stored(true).sends.isEmpty()) << c.name;
        }
    }
}

TEST(FrameRecordDownload, BlockWithAWrongHeaderIsAcknowledgedButLeavesItsPositionsEmpty)
{
    Dl download(Dl::Keeper::RecordsWindow);
    const Played run = Play(download, 33, 2);
    EXPECT_EQ(run.outcome, Dl::Outcome::Ended);
    EXPECT_EQ(run.blockThresholds, (QList<int> {266, 265, 25}));
    // Records 17 to 32 never came: the third block's record is still 33,
    // counted by its position as the blocks go on.
    EXPECT_EQ(download.RecordsReceived(), 17);
    EXPECT_EQ(download.RecordIndex(), 17);
    const QList<Dl::Position> received = download.ReceivedPositions();
    ASSERT_EQ(received.size(), 17);
    EXPECT_EQ(received[15].position, 16);
    EXPECT_EQ(received[16].position, 17);  // the record of the last block takes position 17
    EXPECT_TRUE(download.FrameRecords()[33].isEmpty());
}

TEST(FrameRecordDownload, ABlockYieldsAtMostItsOwnRecords)
{
    // Count 17: five surplus bytes after the first full block are no record,
    // so record 17 of the second block keeps its position.
    Dl surplus(Dl::Keeper::RecordsWindow);
    surplus.Start();
    surplus.Received(CountReply(17));
    surplus.Received(Block(1, 16, true) + Bytes("A1B2C3D4E5"));
    surplus.Received(Block(17, 1, false));
    EXPECT_EQ(surplus.RecordsReceived(), 17);
    EXPECT_EQ(surplus.FrameRecords()[17], QString::fromLatin1(Record(17).toHex().toUpper()));

    // Count 1, but the reader sends two records: the second is not taken.
    Dl one(Dl::Keeper::CheckpointWindow);
    one.Start();
    one.Received(CountReply(1));
    one.Received(Block(1, 2, true));
    EXPECT_EQ(one.CardCodes(), (QStringList {QString(), CardOf(1)}));
    EXPECT_EQ(one.RecordIndex(), 1);

    // Within a block's own share, what follows its whole records is its
    // final byte and bytes that came with it: never a record, nor a card.
    for (const QByteArray& tail : {Bytes("A1B2C3D4E5"), Bytes("A1B2C3D4E5F60718293A4B5C6D")}) {
        Dl records(Dl::Keeper::RecordsWindow);
        Dl cards(Dl::Keeper::CheckpointWindow);
        for (Dl* download : {&records, &cards}) {
            download->Start();
            download->Received(CountReply(3));
            download->Received(Block(1, 2, true) + tail);
            EXPECT_EQ(download->RecordsReceived(), 2) << tail.toHex().toStdString();
            EXPECT_EQ(download->RecordIndex(), 2) << tail.toHex().toStdString();
        }
        EXPECT_EQ(records.FrameRecords()[3], QString());
        EXPECT_EQ(cards.CardCodes()[3], QString());
    }
}

TEST(FrameRecordDownload, ShortOrForeignRepliesAreReadWithinTheirBounds)
{
    TestEnvironment env(TestEnvironment::WithDatabase::No);
    // A count reply that stops before byte 10 announces no records.
    Dl shortCount(Dl::Keeper::RecordsWindow);
    shortCount.Start();
    EXPECT_EQ(shortCount.Received(Bytes("00AB54000200010000")).outcome, Dl::Outcome::NoRecords);

    // A number reply without its 00 A3 5C head, or too short, leaves the number empty.
    for (const QByteArray& reply : {Bytes("00A45B000E000100003132333400000000"), Bytes("00A35C0E")}) {
        Dl download(Dl::Keeper::RecordsWindow);
        download.Start();
        download.Received(CountReply(1));
        download.Received(Block(1, 1, true));
        EXPECT_EQ(download.Received(reply).outcome, Dl::Outcome::Store);
        EXPECT_EQ(download.ReaderNumber(), QString());
        EXPECT_EQ(download.RecordsReceived(), 1);
    }
}

TEST(FrameRecordDownload, ASilentReaderLeavesTheWholeRecordsOfItsShortBlock)
{
    // 20 announced, 17 sent: the last block holds one record, 25 bytes where 73
    // were awaited; the reader then falls silent.
    struct Case {
        const char* name;
        QByteArray waiting;
        int received;
    };
    const QByteArray shortBlock = Block(17, 1, false);
    const Case cases[] = {
        {"one whole record and the final byte", shortBlock, 17},
        {"one whole record, cut before the final byte", shortBlock.left(24), 17},
        {"a record cut short is no record", Block(17, 2, false).left(8 + 16 + 15), 17},
        {"nothing", QByteArray(), 16},
    };
    for (const Dl::Keeper keeper : {Dl::Keeper::RecordsWindow, Dl::Keeper::CheckpointWindow}) {
        for (const Case& c : cases) {
            Dl download(keeper);
            download.Start();
            download.Received(CountReply(20));
            const Dl::Step afterFirst = download.Received(Block(1, 16, true));
            ASSERT_EQ(afterFirst.sends.back().threshold, 73);
            const Dl::Step end = download.Abandon(c.waiting);
            if (keeper == Dl::Keeper::RecordsWindow) {
                // The reader may still answer: its number is asked for as
                // after a whole last block.
                EXPECT_EQ(end.outcome, Dl::Outcome::Continue) << c.name;
                EXPECT_EQ(end.sends, (QList<FrameSend> {{Bytes("00"), 0}, {Bytes("A35C000000010000A4"), 24}}))
                    << c.name;
            } else {
                EXPECT_EQ(end.outcome, Dl::Outcome::Finished) << c.name;
                EXPECT_EQ(end.sends, (QList<FrameSend> {{Bytes("AD52000000010000AE"), 0}})) << c.name;
            }
            EXPECT_EQ(download.RecordsReceived(), c.received) << c.name;
            EXPECT_EQ(download.CommCount(), 20);
            EXPECT_FALSE(download.ReaderToldToForget()) << c.name;
            if (c.received == 17 && keeper == Dl::Keeper::RecordsWindow)
                EXPECT_EQ(download.FrameRecords()[17], QString::fromLatin1(Record(17).toHex().toUpper())) << c.name;
            if (c.received == 17 && keeper == Dl::Keeper::CheckpointWindow)
                EXPECT_EQ(download.CardCodes()[17], CardOf(17)) << c.name;
        }
    }
}

TEST(FrameRecordDownload, AfterAShortLastBlockTheRecordsKeepTheirReaderWhenItStillAnswers)
{
    struct Case {
        const char* name;
        QByteArray reply;  // what the reader sends to the number request
        bool answered;     // the whole reply came (otherwise the reader falls silent after it)
        QString number;
    };
    const Case cases[] = {
        {"the number comes", NumberReply("3132003334000000"), true, QStringLiteral("12 34")},
        {"the reader refuses", Bytes("15"), false, QString()},
        {"nothing comes", QByteArray(), false, QString()},
        {"the reply stops after the number", NumberReply("3132003334000000").left(20), false, QStringLiteral("12 34")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dl download(Dl::Keeper::RecordsWindow);
        ASSERT_NO_FATAL_FAILURE(AwaitNumberAfterAShortLastBlock(download));
        Dl::Step step = c.answered ? download.Received(c.reply) : download.Abandon(c.reply);
        if (c.answered) {
            ASSERT_EQ(step.outcome, Dl::Outcome::Store);
            EXPECT_TRUE(step.sends.isEmpty());
            // Committed, but the exchange broke off: the reader keeps its records.
            step = download.Stored(true);
            EXPECT_EQ(step.outcome, Dl::Outcome::Ended);
        } else {
            EXPECT_EQ(step.outcome, Dl::Outcome::Finished);
        }
        EXPECT_EQ(step.sends, (QList<FrameSend> {{Bytes("AD52000000010000AE"), 0}}));
        EXPECT_FALSE(download.ReaderToldToForget());
        EXPECT_EQ(download.RecordsReceived(), 17);
        EXPECT_EQ(download.ReaderNumberTaken(), !c.number.isEmpty());
        EXPECT_EQ(download.ReaderNumber(), c.number);
    }
}

TEST(FrameRecordDownload, AReaderWithoutAUsableCountSendsNothingMore)
{
    struct Case {
        const char* name;
        QByteArray waiting;  // what came short of the 12 bytes
        Dl::Outcome outcome;
    };
    const Case cases[] = {
        {"nothing came", QByteArray(), Dl::Outcome::NoAnswer},
        {"a refusal", Bytes("15"), Dl::Outcome::Refused},
        {"another refusal", Bytes("01"), Dl::Outcome::Refused},
        // A data reply begins with 00: one such byte is an answer cut short.
        {"the first byte of a reply", Bytes("00"), Dl::Outcome::ShortAnswer},
        {"a count reply cut before the count", Bytes("00AB54"), Dl::Outcome::ShortAnswer},
        {"a count reply of 11 bytes", CountReply(3).left(11), Dl::Outcome::ShortAnswer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dl download(Dl::Keeper::RecordsWindow);
        download.Start();
        const Dl::Step step = download.Abandon(c.waiting);
        EXPECT_EQ(step.outcome, c.outcome);
        EXPECT_TRUE(step.sends.isEmpty());
        EXPECT_EQ(download.UnusedAnswer(), c.waiting);
        EXPECT_TRUE(download.ReceivedPositions().isEmpty());
        // A reply that comes after all is not taken.
        EXPECT_TRUE(download.Received(CountReply(3)).sends.isEmpty());
    }
}

TEST(FrameRecordDownload, ASilenceWithinAnEarlierBlockAsksForNoFurtherBlock)
{
    TestEnvironment env(TestEnvironment::WithDatabase::No);
    // 40 announced. The reader sends 20: its second block holds 4 records,
    // 73 bytes where 265 were awaited. A HostAck would bring its third block:
    // the upload is ended instead, and the records window asks for the number
    // in an exchange of its own.
    struct Case {
        const char* name;
        int count;
        int wholeBlocks;     // blocks that came whole before
        QByteArray waiting;  // what came of the next one before the silence
        int received;
    };
    const Case cases[] = {
        {"the second block of three short", 40, 1, Block(17, 4, false), 20},
        {"nothing of the second block", 40, 1, QByteArray(), 16},
        // 17 announced: the first block of two comes without its final byte.
        {"the first block short of its final byte", 17, 0, Block(1, 16, true).chopped(1), 16},
    };
    const FrameSend endFrame {Bytes("AD52000000010000AE"), 0};
    for (const Dl::Keeper keeper : {Dl::Keeper::RecordsWindow, Dl::Keeper::CheckpointWindow}) {
        for (const Case& c : cases) {
            const bool records = keeper == Dl::Keeper::RecordsWindow;
            SCOPED_TRACE(std::string(c.name) + (records ? ", records" : ", cards"));
            Dl download(keeper);
            download.Start();
            download.Received(CountReply(c.count));
            if (c.wholeBlocks == 1)
                download.Received(Block(1, 16, true));
            ASSERT_EQ(download.CommState(), Dl::AwaitBlock);
            const Dl::Step end = download.Abandon(c.waiting);
            EXPECT_EQ(download.RecordsReceived(), c.received);
            for (int i = 1; i <= c.received; ++i)
                EXPECT_FALSE(download.FrameRecords()[i].isEmpty()) << i;
            EXPECT_FALSE(download.ReaderToldToForget());
            if (records) {
                // No HostAck: the end frame, then the number request.
                EXPECT_EQ(end.outcome, Dl::Outcome::Continue);
                EXPECT_EQ(end.sends, (QList<FrameSend> {endFrame, {Bytes("A35C000000010000A4"), 24}}));
                const Dl::Step stored = download.Received(NumberReply("3132333400000000"));
                EXPECT_EQ(stored.outcome, Dl::Outcome::Store);
                EXPECT_EQ(download.ReaderNumber(), QStringLiteral("1234"));
                EXPECT_EQ(download.RecordsReceived(), c.received);
                // Broken off: the session just ends, the reader keeps its records.
                EXPECT_EQ(download.Stored(true).sends, QList<FrameSend> {endFrame});
                EXPECT_FALSE(download.ReaderToldToForget());
            } else {
                EXPECT_EQ(end.outcome, Dl::Outcome::Finished);
                EXPECT_EQ(end.sends, QList<FrameSend> {endFrame});
                // Whatever the reader sends now is not taken.
                EXPECT_TRUE(download.Received(Block(21, 0, false) + NumberReply("3132003334000000")).sends.isEmpty());
                EXPECT_EQ(download.RecordsReceived(), c.received);
            }
        }
    }
}

TEST(FrameRecordDownload, WhileTheNumberIsAwaitedOnlyANumberReplyIsTaken)
{
    TestEnvironment env(TestEnvironment::WithDatabase::No);
    // The last block came short (17 of 20) and the number was asked for; a
    // reader that answers the HostAck with one more block sends it first.
    struct Case {
        const char* name;
        QByteArray reply;
        QString number;
    };
    const Case cases[] = {
        {"an empty block, then the number", Block(21, 0, false) + NumberReply("3132003334000000"), QString()},
        {"a block of records", Block(18, 2, false) + NumberReply("3132003334000000"), QString()},
        {"the number alone", NumberReply("3132003334000000"), QStringLiteral("12 34")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dl download(Dl::Keeper::RecordsWindow);
        ASSERT_NO_FATAL_FAILURE(AwaitNumberAfterAShortLastBlock(download));
        EXPECT_EQ(download.Received(c.reply).outcome, Dl::Outcome::Store);
        EXPECT_EQ(download.RecordsReceived(), 17);
        EXPECT_EQ(download.RecordIndex(), 17);
        EXPECT_TRUE(download.FrameRecords()[18].isEmpty());
        EXPECT_EQ(download.ReaderNumber(), c.number);
        EXPECT_EQ(download.ReaderNumberTaken(), !c.number.isEmpty());
    }
}
