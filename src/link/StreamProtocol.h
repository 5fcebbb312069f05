#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

// The byte stream of the Gorse reader. The PC wakes the reader (0x30 twice)
// and asks for its records (0x55); the reader answers with an 8-byte header,
// then its records in 96-byte pages, then ten 0xFF bytes. The PC acknowledges
// nothing and, once the stream has ended, writes its clock back.
namespace readerlink {

constexpr char StreamWake = 0x30;
constexpr char StreamStart = 0x55;
constexpr int StreamHeaderSize = 8;
constexpr int StreamPageSize = 96;
constexpr int StreamRecordSize = 8;
constexpr int StreamEndMarkerSize = 10;

// The reader's first answer: bytes 0-1 its number, bytes 2-4 the bytes its
// records fill (24 bits, most significant first), bytes 5-7 unused.
struct StreamHeader {
    QString readerNumber;  // four upper-case hex digits, byte 0 first
    quint32 byteCount = 0;
    int recordCount = 0;   // byteCount / 8
    // No records stored: the count bytes are all zero. (The reader number
    // plays no part, so a number like 1A00 with records is not empty.)
    bool empty() const { return byteCount == 0; }
};

// The header in the first five bytes; nothing when fewer came.
std::optional<StreamHeader> DecodeStreamHeader(const QByteArray& bytes);

// Records from a byte count: a reader stores whole 8-byte records, so the
// division is normally exact; otherwise it is rounded, a half to the even.
int StreamRecordCount(quint32 byteCount);

// The record line of one 8-byte record: minute, hour and day as BCD, the month
// as a plain number, then the card's four bytes in received order. A date that
// is valid in the PC's year is written "yyyy-MM-dd HH:mm:00" (in the year
// before when it would lie ahead of the present moment); any other is left as
// built ("2024-16-05 08:30:00" for month 16), for the receiver to judge.
// Empty when fewer than eight bytes are given.
QString StreamRecordLine(const QByteArray& record, const QDateTime& now);

// Whether an 8-byte group is padding: its first six bytes are 0xFF.
bool IsFillGroup(const QByteArray& group);

// The receiving side of one stream download, fed with every byte read. It
// keeps its own buffer, so bytes are never lost between reads: the header
// takes its eight bytes, and what follows is consumed in whole pages. A page
// that begins with ten 0xFF ends the stream (as soon as those ten are there);
// any other page yields its records in order until a fill group, or until the
// announced count (at most MaxDownloadRecords) is reached; the rest of the
// page is ignored.
class StreamProtocol {
public:
    enum class State {
        Idle,           // not started
        AwaitingHeader,
        Receiving,      // records, page by page
        EmptyHeader,    // ended: the reader holds no records
        Ended,          // ended by the end marker
    };

    // What one read brought about.
    struct Progress {
        bool headerAccepted = false; // a header with records arrived
        bool ended = false;          // the stream ended (state EmptyHeader or Ended)
    };

    // A new download: waiting for the header, nothing kept.
    void Begin();
    // Consumes the bytes of one read; `now` dates the records.
    Progress Consume(const QByteArray& bytes, const QDateTime& now);

    State state() const { return m_state; }
    bool ended() const { return m_state == State::EmptyHeader || m_state == State::Ended; }
    // The receive threshold for the next read: the bytes still missing for the
    // header or the next page; while the page so far could still be the end
    // marker, the bytes missing for that decision. 0 when not receiving.
    int threshold() const;

    // Bytes taken and not yet consumed (part of a header or of a page).
    int buffered() const { return static_cast<int>(m_buffer.size()); }

    QString readerNumber() const { return m_readerNumber; }
    // The record count announced by the header.
    int recordCount() const { return m_recordCount; }
    // The record lines decoded so far, in arrival order (never more than the
    // count, nor than MaxDownloadRecords).
    const QStringList& lines() const { return m_lines; }

private:
    void decodePage(const QByteArray& page, const QDateTime& now);
    bool startsWithEndMarker() const;

    State m_state = State::Idle;
    QByteArray m_buffer;
    QString m_readerNumber;
    int m_recordCount = 0;
    QStringList m_lines;
};

} // namespace readerlink
