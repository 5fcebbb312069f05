#include "link/FrameRecordDownload.h"

#include "link/HexBytes.h"

namespace readerlink {

namespace {

constexpr int RecordsPerBlock = 16;
constexpr int RecordSize = 16;
// The checkpoint card: bytes 3-5 of a record.
constexpr int CardStart = 3;
constexpr int CardSize = 3;

// A full first block: the leading 0x00, eight header bytes, 16 records, the final byte.
constexpr int FullFirstBlock = 1 + 8 + RecordsPerBlock * RecordSize + 1;
// A full later block has no leading 0x00.
constexpr int FullLaterBlock = FullFirstBlock - 1;

int LastBlockThreshold(int records)
{
    return records * RecordSize + 9;
}

} // namespace

FrameRecordDownload::FrameRecordDownload(Keeper keeper)
    : m_keeper(keeper)
{
}

FrameSend FrameRecordDownload::Start()
{
    m_state = AwaitCount;
    m_running = true;
    m_brokenOff = false;
    m_numberTaken = false;
    m_count = 0;
    m_blockTotal = 0;
    m_blocksReceived = 0;
    m_recordIndex = 0;
    m_positions.clear();
    m_unusedAnswer.clear();
    return {FixedFrame(CmdReadRecordCount), RecordCountReplyLength};
}

FrameRecordDownload::Step FrameRecordDownload::Received(const QByteArray& bytes)
{
    // While the window stores, the reader has nothing to say.
    if (!m_running || m_state == AwaitStoring)
        return {};
    // The content first, chosen by the reply's first bytes; records only
    // where a block is awaited. Then the state decides what follows.
    if (KindOfReply(ReplyView(bytes)) == ReplyKind::ReaderNumber) {
        if (m_keeper == Keeper::RecordsWindow)
            TakeReaderNumber(bytes);
    } else if (m_state == AwaitBlock || m_state == AwaitLastBlock) {
        // A block with a wrong header yields nothing but is counted and
        // acknowledged below like a good one.
        TakeBlock(bytes);
    }
    return Advance(bytes);
}

void FrameRecordDownload::TakeBlock(const QByteArray& bytes)
{
    switch (KindOfReply(ReplyView(bytes))) {
    case ReplyKind::FirstBlock:
        TakeRecords(bytes, 9);
        break;
    case ReplyKind::LaterBlock:
        TakeRecords(bytes, 8);
        break;
    case ReplyKind::ReaderNumber:
    case ReplyKind::Other:
        break;
    }
}

void FrameRecordDownload::TakeRecords(const QByteArray& bytes, int from)
{
    const ReplyView reply(bytes);
    int at = from;
    // A block holds at most its own share of the announced records; bytes read
    // beyond them (a reader that sends more than it was asked for) are no
    // record, or they would push every later record out of its position. A
    // reader sends whole records: fewer than 16 bytes left are the block's
    // final byte and whatever came with it, never a record.
    int left = qBound(0, m_count - RecordsPerBlock * m_blocksReceived, RecordsPerBlock);
    while (left-- > 0 && reply.hasRange(at, RecordSize)) {
        ++m_recordIndex;
        const QByteArray record = bytes.mid(at, RecordSize);
        at += RecordSize;
        if (m_recordIndex >= m_positions.size())
            continue;  // beyond the announced count: dropped
        m_positions[m_recordIndex] = m_keeper == Keeper::RecordsWindow ? BytesToHex(record)
                                                                       : BytesToHex(record.mid(CardStart, CardSize));
    }
}

void FrameRecordDownload::TakeReaderNumber(const QByteArray& bytes)
{
    if (m_positions.isEmpty())
        return;
    if (const auto number = ReaderNumberOf(ReplyView(bytes))) {
        m_positions[0] = *number;
        m_numberTaken = true;
    }
}

FrameRecordDownload::Step FrameRecordDownload::Advance(const QByteArray& bytes)
{
    Step step;
    switch (m_state) {
    case AwaitCount: {
        // A reply too short to hold the count announces nothing.
        m_count = RecordCountOf(ReplyView(bytes)).value_or(0);
        step.sends << FrameSend {HostAck(), 0};
        m_positions = QStringList(m_count + 1, QString());
        if (m_count > RecordsPerBlock) {
            m_blockTotal = (m_count + RecordsPerBlock - 1) / RecordsPerBlock;
            m_state = AwaitBlock;
            step.sends << FrameSend {FixedFrame(CmdUploadRecords), FullFirstBlock};
        } else if (m_count >= 1) {
            m_blockTotal = 1;
            m_state = AwaitLastBlock;
            step.sends << FrameSend {FixedFrame(CmdUploadRecords), m_count * RecordSize + 10};
        } else {
            m_running = false;
            step.outcome = Outcome::NoRecords;
        }
        break;
    }
    case AwaitBlock:
        ++m_blocksReceived;
        if (m_blocksReceived + 1 == m_blockTotal) {
            step.sends << FrameSend {HostAck(), LastBlockThreshold(m_count - RecordsPerBlock * m_blocksReceived)};
            m_state = AwaitLastBlock;
        } else {
            step.sends << FrameSend {HostAck(), FullLaterBlock};
        }
        break;
    case AwaitLastBlock:
        return AfterLastBlock();
    case AwaitReaderNumber:
        // No HostAck for the reader number; the records are stored (or their
        // cards registered) before the reader hears anything more.
        m_state = AwaitStoring;
        step.outcome = Outcome::Store;
        break;
    case AwaitStoring:
        break;
    case AwaitFinishReply:
        return End(Outcome::Ended);
    }
    return step;
}

FrameRecordDownload::Step FrameRecordDownload::AfterLastBlock()
{
    Step step;
    step.sends << FrameSend {HostAck(), 0};
    if (m_keeper == Keeper::RecordsWindow) {
        m_state = AwaitReaderNumber;
        step.sends << FrameSend {FixedFrame(CmdReadReaderNumber), ReaderNumberReplyLength};
    } else {
        m_state = AwaitStoring;
        step.outcome = Outcome::Store;
    }
    return step;
}

FrameRecordDownload::Step FrameRecordDownload::End(Outcome outcome)
{
    m_running = false;
    return {{FrameSend {FixedFrame(CmdEndCommunication), 0}}, outcome};
}

FrameRecordDownload::Step FrameRecordDownload::Stored(bool committed)
{
    if (!m_running || m_state != AwaitStoring)
        return {};
    if (!committed || m_brokenOff || RecordsReceived() < m_count)
        return End(Outcome::Ended);
    m_state = AwaitFinishReply;
    return {{FrameSend {FixedFrame(CmdFinishUpload), ReaderAckLength}}, Outcome::Continue};
}

FrameRecordDownload::Step FrameRecordDownload::Abandon(const QByteArray& waiting)
{
    if (!m_running)
        return {};
    if (m_state == AwaitCount) {
        m_running = false;
        if (waiting.isEmpty())
            return {{}, Outcome::NoAnswer};
        m_unusedAnswer = waiting;
        return {{}, IsRefusal(waiting) ? Outcome::Refused : Outcome::ShortAnswer};
    }
    if (m_state == AwaitReaderNumber && KindOfReply(ReplyView(waiting)) == ReplyKind::ReaderNumber)
        TakeReaderNumber(waiting);
    if (m_state == AwaitBlock || m_state == AwaitLastBlock) {
        // A block cut short: its whole records came, and are kept.
        TakeBlock(waiting);
        m_brokenOff = true;
        // After the last block a HostAck asks for nothing more: the records
        // window asks for the number all the same. Within an earlier block
        // a HostAck would bring the next block, so the upload is ended first
        // and the number asked for in an exchange of its own.
        if (m_keeper == Keeper::RecordsWindow) {
            if (m_state == AwaitLastBlock)
                return AfterLastBlock();
            m_state = AwaitReaderNumber;
            return {{FrameSend {FixedFrame(CmdEndCommunication), 0},
                     FrameSend {FixedFrame(CmdReadReaderNumber), ReaderNumberReplyLength}},
                    Outcome::Continue};
        }
    }
    return End(HandedOver() ? Outcome::Ended : Outcome::Finished);
}

QList<FrameRecordDownload::Position> FrameRecordDownload::ReceivedPositions() const
{
    QList<Position> received;
    for (int i = 1; i < m_positions.size(); ++i)
        if (!m_positions[i].isEmpty())
            received << Position {i, m_positions[i]};
    return received;
}

int FrameRecordDownload::RecordsReceived() const
{
    return static_cast<int>(ReceivedPositions().size());
}

} // namespace readerlink
