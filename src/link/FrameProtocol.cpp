/*
 * Builds the reader's command frames and reads the fields of its replies. FrameHeader renders the
 * header as hex text, and CommandFrame turns that header plus the payload into bytes with a
 * checksum. PacketSeries cuts long data into frames that each carry the series' count and their
 * own index. The reply readers take fixed slices from DataReplyStart on and give nothing when the
 * reply is too short. KindOfReply sorts replies by their first bytes, and OpenFramePort and
 * SendFrames drive the serial port.
 */
#include "link/FrameProtocol.h"

#include "link/HexBytes.h"
#include "link/Send.h"
#include "platform/CodePage.h"
#include "platform/SerialPort.h"

namespace readerlink {

namespace {

QString Hex16(int value)
{
    // The mask keeps the low 16 bits, so 300 gives "12C", padded to "012C", and 65536 gives
    // "0000".
    return PadHex4(QString::number(value & 0xFFFF, 16).toUpper());
}

constexpr int ReaderNumberBytes = 8;
constexpr int ClockBytes = 6;

// Removes leading and trailing blanks (0x20) only: a full-width blank or a
// control character is part of the number as the reader holds it.
QString TrimBlanks(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    // An empty or all-blank text ends with first equal to last and yields an empty string; "  A 1
    // " yields "A 1".
    while (first < last && text.at(first) == QLatin1Char(' '))
        ++first;
    while (last > first && text.at(last - 1) == QLatin1Char(' '))
        --last;
    return text.mid(first, last - first);
}

} // namespace

QString FrameHeader(FrameCommand code, int payloadLength, int packetCount, int packetIndex)
{
    // The complement is 0xFF minus the code: ReadClock 0xA1 gives "A15E", as in CmdReadClock.
    const int c = static_cast<quint8>(code);
    return PadHex2(QString::number(c, 16).toUpper()) + PadHex2(QString::number(0xFF - c, 16).toUpper())
        + Hex16(payloadLength) + Hex16(packetCount) + Hex16(packetIndex);
}

QByteArray CommandFrame(FrameCommand code, const QByteArray& payload, int packetCount, int packetIndex)
{
    const QString header = FrameHeader(code, static_cast<int>(payload.size()), packetCount, packetIndex);
    // The payload goes through hex text so the checksum is computed over header and payload bytes
    // together.
    return AppendChecksum(HexToBytes(header + BytesToHex(payload)));
}

QList<QByteArray> PacketSeries(FrameCommand code, const QByteArray& data)
{
    // This is a ceiling division: 600 bytes give (600+255)/256 = 3 packets of 256, 256 and 88
    // bytes, and empty data gives 0.
    const int count = static_cast<int>((data.size() + MaxPacketPayload - 1) / MaxPacketPayload);
    QList<QByteArray> packets;
    packets.reserve(count);
    for (int index = 0; index < count; ++index)
        packets << CommandFrame(code, data.mid(qsizetype(index) * MaxPacketPayload, MaxPacketPayload), count, index);
    return packets;
}

QByteArray FixedFrame(const QString& hexFrame)
{
    return HexToBytes(hexFrame);
}

bool IsReaderAck(const QByteArray& reply)
{
    return reply.size() == 1 && reply.at(0) == '\0';
}

bool IsRefusal(const QByteArray& reply)
{
    return reply.size() == 1 && reply.at(0) != '\0';
}

QByteArray HostAck()
{
    return QByteArray(1, '\0');
}

void OpenFramePort(platform::SerialPort& port, const QString& comPort)
{
    port.setSettings(QStringLiteral("57600,n,8,1"));
    port.setPortNumber(comPort.trimmed().toInt());
    // The first open fails harmlessly on an open port; a closed port gets
    // one more try.
    port.open();
    if (!port.isOpen())
        port.open();
}

void SendFrames(platform::SerialPort& port, const QList<FrameSend>& sends)
{
    for (const FrameSend& send : sends)
        SendBuffer(port, send.bytes, send.threshold);
}

std::optional<quint16> RecordCountOf(const ReplyView& reply)
{
    const auto value = reply.bigEndian(DataReplyStart, 2);
    if (!value)
        return std::nullopt;
    // The two bytes are read most significant first, so 01 02 gives 258.
    return static_cast<quint16>(*value);
}

std::optional<QString> ReaderNumberFieldOf(const ReplyView& reply)
{
    auto bytes = reply.slice(DataReplyStart, ReaderNumberBytes);
    if (!bytes)
        return std::nullopt;
    // The reader pads a short number with zero bytes; one between characters
    // stays a blank inside the number.
    bytes->replace('\0', ' ');
    return platform::FromAnsi(*bytes);
}

std::optional<QString> ReaderNumberOf(const ReplyView& reply)
{
    const auto field = ReaderNumberFieldOf(reply);
    if (!field)
        return std::nullopt;
    // Only the outer blanks are trimmed; blanks that stood for zero bytes between characters
    // remain.
    return TrimBlanks(*field);
}

std::optional<QByteArray> ClockBytesOf(const ReplyView& reply)
{
    return reply.slice(DataReplyStart, ClockBytes);
}

ReplyKind KindOfReply(const ReplyView& reply)
{
    const auto startsWith = [&reply](std::initializer_list<quint8> head) {
        int i = 0;
        for (const quint8 b : head)
            if (reply.at(i++) != b)
                return false;
        return true;
    };
    // A first block keeps the data reply's leading 0x00 and later blocks lack it, which is why
    // their records start at bytes 9 and 8.
    if (startsWith({0x00, 0xAA, 0x55}))
        return ReplyKind::FirstBlock;
    if (startsWith({0xAA, 0x55}))
        return ReplyKind::LaterBlock;
    if (startsWith({0x00, 0xA3, 0x5C}))
        return ReplyKind::ReaderNumber;
    return ReplyKind::Other;
}

} // namespace readerlink
