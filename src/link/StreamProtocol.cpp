/*
 * Decodes the reader's download stream: an 8-byte header, 96-byte pages of 8-byte records, and a
 * ten-byte 0xFF end marker. StreamProtocol appends every read to its buffer and takes the header
 * once eight bytes are there. It then consumes whole pages, turning each record into a dated line.
 * Begin must come first, and Consume does nothing when idle or ended. threshold() gives the byte
 * count the next read should wait for.
 */
#include "link/StreamProtocol.h"

#include "link/DownloadNotices.h"
#include "link/RecordLine.h"
#include "link/ReplyView.h"
#include "platform/StoredTime.h"

#include <algorithm>

namespace readerlink {

namespace {

constexpr int FillBytes = 6;

// False with fewer than count bytes; a count of 0 gives true, as at a page start in threshold().
bool AllFF(const QByteArray& bytes, int count)
{
    if (bytes.size() < count)
        return false;
    for (int i = 0; i < count; ++i)
        if (static_cast<quint8>(bytes[i]) != 0xFF)
            return false;
    return true;
}

} // namespace

std::optional<StreamHeader> DecodeStreamHeader(const QByteArray& bytes)
{
    const ReplyView view(bytes);
    // Bytes 2-4; with fewer than five bytes this is empty and so is the result.
    const auto count = view.bigEndian(2, 3);
    if (!count)
        return std::nullopt;
    StreamHeader header;
    header.readerNumber = view.hex(0) + view.hex(1);
    header.byteCount = *count;
    header.recordCount = StreamRecordCount(*count);
    return header;
}

int StreamRecordCount(quint32 byteCount)
{
    // Half rounds to even: 12 bytes are 1 rest 4, and 1 is odd, so 2 records; 20 bytes are 2 rest
    // 4, so 2; 13 bytes leave rest 5, so 2.
    const quint32 whole = byteCount / StreamRecordSize;
    const quint32 rest = byteCount % StreamRecordSize;
    const bool up = rest > 4 || (rest == 4 && whole % 2 == 1);
    return static_cast<int>(whole + (up ? 1 : 0));
}

bool IsFillGroup(const QByteArray& group)
{
    return AllFF(group, FillBytes);
}

QString StreamRecordLine(const QByteArray& record, const QDateTime& now)
{
    const ReplyView view(record);
    if (!view.hasRange(0, StreamRecordSize))
        return {};
    const QString minute = view.hex(0);
    const QString hour = view.hex(1);
    const QString day = view.hex(2);
    // The month byte is read as a plain decimal number, unlike the BCD fields around it: 0x10
    // gives 16.
    const QString month = QString::number(*view.at(3));
    const QString card = view.hex(4) + view.hex(5) + view.hex(6) + view.hex(7);

    // A valid date is written in full ("2024-10-05", not "2024-10-5"); any
    // other stays as built.
    const auto moment = RecordMoment(month, day, hour, minute, now);
    const QString date = moment ? moment->toString(platform::StoredTimeFormat)
                                : RecordDateText(month, day, hour, minute, now);
    return date + QStringLiteral(" 0000") + card;
}

void StreamProtocol::Begin()
{
    m_state = State::AwaitingHeader;
    m_buffer.clear();
    m_readerNumber.clear();
    m_recordCount = 0;
    m_lines.clear();
}

StreamProtocol::Progress StreamProtocol::Consume(const QByteArray& bytes, const QDateTime& now)
{
    Progress progress;
    if (m_state != State::AwaitingHeader && m_state != State::Receiving)
        return progress;
    m_buffer.append(bytes);

    if (m_state == State::AwaitingHeader) {
        if (m_buffer.size() < StreamHeaderSize)
            return progress;
        // At least eight bytes are buffered here, more than the five the decoder needs, so the
        // optional holds a value.
        const StreamHeader header = *DecodeStreamHeader(m_buffer);
        m_buffer.remove(0, StreamHeaderSize);
        m_readerNumber = header.readerNumber;
        if (header.empty()) {
            m_state = State::EmptyHeader;
            m_buffer.clear();
            progress.ended = true;
            return progress;
        }
        m_recordCount = header.recordCount;
        m_state = State::Receiving;
        progress.headerAccepted = true;
    }

    // The end marker is tested before the page length, so ten 0xFF end the stream without waiting
    // for a full page; bytes after them are dropped.
    while (m_state == State::Receiving) {
        if (startsWithEndMarker()) {
            m_state = State::Ended;
            m_buffer.clear();
            progress.ended = true;
            break;
        }
        if (m_buffer.size() < StreamPageSize)
            break;
        const QByteArray page = m_buffer.left(StreamPageSize);
        m_buffer.remove(0, StreamPageSize);
        decodePage(page, now);
    }
    return progress;
}

void StreamProtocol::decodePage(const QByteArray& page, const QDateTime& now)
{
    const ReplyView view(page);
    for (int at = 0; view.hasRange(at, StreamRecordSize); at += StreamRecordSize) {
        const QByteArray group = *view.slice(at, StreamRecordSize);
        // Padding, or every announced record is in (or as many as the list
        // takes): the rest of the page is ignored.
        if (IsFillGroup(group) || m_lines.size() >= std::min(m_recordCount, MaxDownloadRecords))
            return;
        m_lines.append(StreamRecordLine(group, now));
    }
}

bool StreamProtocol::startsWithEndMarker() const
{
    return AllFF(m_buffer, StreamEndMarkerSize);
}

int StreamProtocol::threshold() const
{
    // Awaiting the header with 5 bytes gives 3. Receiving with 0 bytes gives 10, with 3 bytes all
    // 0xFF gives 7, and with 3 bytes not all 0xFF gives 93.
    const int buffered = static_cast<int>(m_buffer.size());
    if (m_state == State::AwaitingHeader)
        return StreamHeaderSize - buffered;
    if (m_state != State::Receiving)
        return 0;
    // Only 0xFF so far at the page start: ten of them decide already.
    if (buffered < StreamEndMarkerSize && AllFF(m_buffer, buffered))
        return StreamEndMarkerSize - buffered;
    return StreamPageSize - buffered;
}

} // namespace readerlink
