/*
 * Builds the payloads and whole frames of the reader's set-up commands and reads the clock back
 * out of its reply. Each Cmd function wraps its payload with readerlink::CommandFrame. Texts go
 * through the current code page so they fill byte-exact fields.
 */
#include "display/device/ReaderSetupFrames.h"

#include "link/FrameProtocol.h"
#include "link/HexBytes.h"
#include "platform/CodePage.h"

namespace displaydevice {

using readerlink::FrameCommand;

QByteArray ClockPayload(const QDateTime& now)
{
    const QDate date = now.date();
    const QTime time = now.time();
    QByteArray payload;
    // Year modulo 100 keeps the year to two BCD digits: 2024 goes out as the byte for 24.
    for (const int field : {date.year() % 100, date.month(), date.day(), time.hour(), time.minute(), time.second()})
        payload += static_cast<char>(readerlink::ToBcd(field));
    // The weekday goes out unconverted; for 1 to 7 the BCD and binary bytes are the same.
    payload += static_cast<char>(date.dayOfWeek());
    return payload;
}

QByteArray CmdSetClock(const QDateTime& now)
{
    return readerlink::CommandFrame(FrameCommand::SetClock, ClockPayload(now));
}

QByteArray ReaderNumberPayload(const QString& number, const platform::CodePage& codePage)
{
    return codePage.fixedWidth(number.trimmed(), ReaderNumberBytes);
}

QByteArray CmdSetReaderNumber(const QString& number, const platform::CodePage& codePage)
{
    return readerlink::CommandFrame(FrameCommand::SetReaderNumber, ReaderNumberPayload(number, codePage));
}

QByteArray MachineInfoLine(const QString& line, const platform::CodePage& codePage)
{
    const QByteArray text = codePage.cutToBytes(line.trimmed(), MachineInfoLineBytes);
    // With a 9-byte text, free is 5, so 2 zero bytes go before it and the odd third goes after.
    const int free = MachineInfoLineBytes - static_cast<int>(text.size());
    const int before = free / 2;
    return QByteArray(before, '\0') + text + QByteArray(free - before, '\0');
}

QByteArray MachineInfoLines(const QString& line1, const QString& line2, const platform::CodePage& codePage)
{
    return MachineInfoLine(line1, codePage) + MachineInfoLine(line2, codePage);
}

QByteArray CmdMachineInfo(const QString& line1, const QString& line2, const platform::CodePage& codePage)
{
    return readerlink::CommandFrame(FrameCommand::MachineInfo, MachineInfoLines(line1, line2, codePage));
}

std::optional<QString> ClockTextOf(const readerlink::ReplyView& reply)
{
    // Only the presence of ClockBytesOf's result is used; the text is built from hex() of the same
    // six data bytes, so invalid BCD digits show as they came.
    if (!readerlink::ClockBytesOf(reply))
        return std::nullopt;
    const auto field = [&reply](int i) { return reply.hex(readerlink::DataReplyStart + i); };
    return field(0) + u'-' + field(1) + u'-' + field(2) + u' ' + field(3) + u':' + field(4) + u':' + field(5);
}

} // namespace displaydevice
