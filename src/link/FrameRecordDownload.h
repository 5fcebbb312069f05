#pragma once

#include "link/FrameProtocol.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace readerlink {

// The display reader's record download, as steps on bytes: the window sends
// what Start() and Received() give, in order, and hands Received() every byte
// read at each receive event. The exchange:
//   CmdReadRecordCount → RecordCountReply (12) → HostAck, CmdUploadRecords
//   → UploadBlocks, each further one asked for by a HostAck with its length
//   → HostAck
//   → (records window) CmdReadReaderNumber → ReaderNumberReply (24), no HostAck
//   → the window stores the records or registers their cards (Store)
//   → only when every announced record came and the window committed,
//     CmdFinishUpload → one byte, not examined
//   → CmdEndCommunication.
// CmdFinishUpload lets a reader forget its records, so it goes out only once
// what the window keeps of them is committed.
// The download itself keeps no time: its transfer gives up on a reader that
// falls silent (Abandon). Only whole records of a block become records, and
// while the number is awaited only a reader-number reply is taken. A last
// block cut short still leads to the reader-number request in the records
// window, so that the records keep their reader when the reader still
// answers; within an earlier block a HostAck would bring the next block, so
// the upload is ended (CmdEndCommunication) and the number asked for as in an
// exchange of its own. Such a broken-off exchange never tells the reader to
// forget.
class FrameRecordDownload {
public:
    // Who runs it: the records window keeps whole records and reads the
    // reader's number last; the checkpoint window keeps the card codes only.
    enum class Keeper { RecordsWindow, CheckpointWindow };

    // The values of CommState.
    enum State {
        AwaitCount = 1,
        AwaitBlock = 2,        // a block that is not the last
        AwaitLastBlock = 3,
        AwaitFinishReply = 4,  // after the window committed
        AwaitReaderNumber = 5, // records window only
        AwaitStoring = 6,      // the window stores or registers, then Stored()
    };

    enum class Outcome {
        Continue,   // wait for the next receive event
        NoAnswer,   // the reader never answered the count request: nothing was sent, nothing to hand over
        Refused,    // it answered the count request with a refusal: nothing to hand over
        ShortAnswer, // its count reply came short of 12 bytes: nothing to hand over
        NoRecords,  // the reader announced no records: nothing to hand over
        Finished,   // the reader fell silent; the end frame is among the sends: hand over
        Store,      // hand over now, then say how it went with Stored()
        Ended,      // the end frame is among the sends; the records were handed over before
    };

    struct Step {
        QList<FrameSend> sends;
        Outcome outcome = Outcome::Continue;
    };

    // A record position that received a record.
    struct Position {
        int position;  // 1 to CommCount, across blocks
        QString text;  // the record's hex digits, or its card code
        bool operator==(const Position&) const = default;
    };

    explicit FrameRecordDownload(Keeper keeper);

    // Starts afresh (state and counters reset): CmdReadRecordCount, threshold 12.
    FrameSend Start();
    // One receive event's bytes, all that was waiting.
    Step Received(const QByteArray& bytes);
    // After Store: whether the window committed what it was handed (every
    // record stored, or the cards' registration).
    // Only then, and only when every announced record came, is the reader
    // told that the upload is finished; otherwise the session just ends.
    Step Stored(bool committed);
    // The reader has fallen silent; `waiting` is what it sent short of the
    // awaited reply: the whole records of a block cut short are taken, and
    // the number of a reader-number reply that reaches it. Before the count
    // reply: NoAnswer when nothing came, Refused or ShortAnswer when bytes
    // came that could not be used (UnusedAnswer()). A block cut short in the
    // records window: the reader-number request follows (Continue), after a
    // HostAck for the last block and after CmdEndCommunication for an earlier
    // one. Otherwise the session is ended (CmdEndCommunication,
    // never CmdFinishUpload) and what came is handed over, unless it was
    // already (Ended).
    Step Abandon(const QByteArray& waiting = {});

    Keeper keeper() const { return m_keeper; }
    int CommState() const { return m_state; }
    // Whether the records have been handed over (Store): what is left of the
    // exchange only tells the reader.
    bool HandedOver() const { return m_state == AwaitStoring || m_state == AwaitFinishReply; }
    // Whether Stored(true) sent CmdFinishUpload in this download (the state
    // stays AwaitFinishReply after the end frame); otherwise the reader keeps
    // every record for the next download.
    bool ReaderToldToForget() const { return m_state == AwaitFinishReply; }
    // The number of records the reader announced (unsigned 16-bit).
    int CommCount() const { return m_count; }
    int BlockTotal() const { return m_blockTotal; }
    int BlocksReceived() const { return m_blocksReceived; }
    int RecordIndex() const { return m_recordIndex; }
    // Positions 0 to CommCount: position 0 the reader number (records
    // window; empty in the checkpoint window), position i record i as 32 hex
    // digits (FrameRecords) or its card code as 6 (CardCodes). A position for
    // which no record came stays empty.
    const QStringList& FrameRecords() const { return m_positions; }
    const QStringList& CardCodes() const { return m_positions; }
    QString ReaderNumber() const { return m_positions.value(0); }
    // Whether a ReaderNumberReply came (records window): without one the
    // records are handed over with an empty reader number.
    bool ReaderNumberTaken() const { return m_numberTaken; }
    // What the reader sent in answer to the count request when that could
    // not be used (Refused, ShortAnswer).
    const QByteArray& UnusedAnswer() const { return m_unusedAnswer; }

    // The positions that hold a record, in order; empty positions are never
    // handed over.
    QList<Position> ReceivedPositions() const;
    int RecordsReceived() const;

private:
    // Takes a block's whole records from byte `from` on.
    void TakeRecords(const QByteArray& bytes, int from);
    void TakeBlock(const QByteArray& bytes);
    Step End(Outcome outcome);
    // The last block is in, or given up on: HostAck, then the records window
    // asks for the reader number and the checkpoint window hands over.
    Step AfterLastBlock();
    void TakeReaderNumber(const QByteArray& bytes);
    Step Advance(const QByteArray& bytes);

    Keeper m_keeper;
    int m_state = AwaitCount;
    bool m_running = false;
    // The reader fell silent during the upload: it is not told to forget.
    bool m_brokenOff = false;
    bool m_numberTaken = false;
    int m_count = 0;
    int m_blockTotal = 0;
    int m_blocksReceived = 0;
    int m_recordIndex = 0;
    QStringList m_positions;
    QByteArray m_unusedAnswer;
};

} // namespace readerlink
