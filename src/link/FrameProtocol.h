#pragma once

#include "link/ReplyView.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace platform {
class SerialPort;
}

// The display reader's framed command protocol at "57600,n,8,1". The PC
// always speaks first: one CommandFrame or one acknowledgement byte, then it
// waits for a reply whose length it knows in advance (the receive threshold).
//
// CommandFrame: the 8-byte FrameHeader (code, 0xFF minus the code, payload
// length, packet count, packet index; 16-bit fields most significant byte
// first), the payload, and one checksum byte: the sum of every byte before it
// except the complement, modulo 256.
namespace readerlink {

// The command codes; the complement byte is always 0xFF minus the code.
enum class FrameCommand : quint8 {
    SetClock = 0x01,
    SetReaderNumber = 0x02,
    ArchiveSummary = 0x03,
    FinishUpload = 0x04,
    Personnel = 0x05,
    Events = 0x06,
    CheckpointCards = 0x07,
    Plans = 0x08,
    CheckpointTimes = 0x09,
    FontBlock = 0x0A,
    CheckpointNames = 0x0C,
    MachineInfo = 0x0E,
    ReadClock = 0xA1,
    ReadReaderNumber = 0xA3,
    UploadRecords = 0xAA,
    ReadRecordCount = 0xAB,
    EndCommunication = 0xAD,
    BeginBulk = 0xAE,
};

// The fixed frames, as hex frame text with their checksum: they are sent
// unchanged (SendHexFrame) and nothing is added to them.
inline const QString CmdFinishUpload = QStringLiteral("04FB000000010000" "05");
inline const QString CmdReadClock = QStringLiteral("A15E000000010000" "A2");
inline const QString CmdReadReaderNumber = QStringLiteral("A35C000000010000" "A4");
inline const QString CmdUploadRecords = QStringLiteral("AA55000000010000" "AB");
inline const QString CmdReadRecordCount = QStringLiteral("AB54000000010000" "AC");
inline const QString CmdEndCommunication = QStringLiteral("AD52000000010000" "AE");
inline const QString CmdBeginBulk = QStringLiteral("AE51000400010000" "00000000" "B3");

// Every payload of a packet series is cut into packets of at most this many bytes.
constexpr int MaxPacketPayload = 256;

// The FrameHeader as hex frame text (16 digits): a single command has count 1
// and index 0; a packet of a series carries the series' packet count and its
// own position from 0. Lengths, counts and indexes outside 0 to 65535 are cut
// to their low 16 bits, as the field holds no more.
QString FrameHeader(FrameCommand code, int payloadLength, int packetCount = 1, int packetIndex = 0);

// A built frame: header, payload, checksum (HexToBytes of the header and
// payload text, then AppendChecksum).
QByteArray CommandFrame(FrameCommand code, const QByteArray& payload, int packetCount = 1, int packetIndex = 0);

// The packets of a series: the data cut into pieces of MaxPacketPayload bytes
// (the last one takes the rest), each framed with the series' count and its
// index. No data gives no packets.
QList<QByteArray> PacketSeries(FrameCommand code, const QByteArray& data);

// The bytes of a fixed frame.
QByteArray FixedFrame(const QString& hexFrame);

// ReaderAck: the reader's one byte 0x00 for a write command or a packet.
// Whatever was read at the receive event is compared whole, so an extra byte
// makes a refusal.
bool IsReaderAck(const QByteArray& reply);

// A data request answered with a single byte other than the 0x00 that a data
// reply begins with: the reader refused the request.
bool IsRefusal(const QByteArray& reply);

// HostAck: the PC's one byte 0x00 for a data reply. In the record download it
// also asks for the next block, with that block's length as threshold.
QByteArray HostAck();

// One send of an exchange: the bytes and the receive threshold set before
// they are written (0: no reply awaited).
struct FrameSend {
    QByteArray bytes;
    int threshold = 0;
    bool operator==(const FrameSend&) const = default;
};

// Sets the port to "57600,n,8,1" on the port number and opens it, once more
// when it is still closed. A port left open by an earlier exchange of the
// same window stays open and is used as it is.
void OpenFramePort(platform::SerialPort& port, const QString& comPort);

// Sends each in turn through SendBuffer (input emptied, threshold set, bytes
// written); a send that fails is passed over.
void SendFrames(platform::SerialPort& port, const QList<FrameSend>& sends);

// The receive threshold of a data reply with dataBytes data bytes: the
// leading 0x00, eight header bytes, the data and one final byte.
constexpr int DataReplyLength(int dataBytes)
{
    return dataBytes + 10;
}

// The reply lengths the command table awaits.
constexpr int RecordCountReplyLength = 12;
constexpr int ReaderNumberReplyLength = 24;
constexpr int ClockReplyLength = 16;
constexpr int BeginBulkReplyLength = 265;
constexpr int ReaderAckLength = 1;

// Where the data of a data reply begins: after the leading 0x00 and the header.
constexpr int DataReplyStart = 9;

// The number of stored records in a RecordCountReply: bytes 9-10, unsigned
// 16-bit (up to 65,535). Nothing when the reply does not reach byte 10.
std::optional<quint16> RecordCountOf(const ReplyView& reply);

// The reader number in a ReaderNumberReply: bytes 9-16, each 0x00 read as a
// blank, converted from the system's ANSI code page, without leading and
// trailing blanks (blanks inside remain). Nothing when the reply does not
// reach byte 16.
std::optional<QString> ReaderNumberOf(const ReplyView& reply);
// The same eight bytes as the reader holds them, blanks kept at both ends.
std::optional<QString> ReaderNumberFieldOf(const ReplyView& reply);

// The six BCD bytes of a ClockReply (bytes 9-14: two-digit year, month, day,
// hour, minute, second), as they came. Nothing when the reply is shorter.
std::optional<QByteArray> ClockBytesOf(const ReplyView& reply);

// What a reply is, by its first bytes (the only header bytes the PC reads).
enum class ReplyKind {
    FirstBlock,    // 00 AA 55: the first UploadBlock, records from byte 9
    LaterBlock,    // AA 55: a later UploadBlock, records from byte 8
    ReaderNumber,  // 00 A3 5C: the ReaderNumberReply
    Other,
};
ReplyKind KindOfReply(const ReplyView& reply);

} // namespace readerlink
