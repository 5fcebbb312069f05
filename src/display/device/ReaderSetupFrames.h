#pragma once

#include "link/ReplyView.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

namespace platform {
class CodePage;
}

// The display reader's set-up frames and what the PC reads from their
// replies. Texts typed for the reader are sent in the installation's code
// page, cut at a character boundary (a Hangul character is never split) and
// filled up with zero bytes.
namespace displaydevice {

constexpr int ReaderNumberBytes = 8;
constexpr int MachineInfoLineBytes = 14;

// ClockPayload: two-digit year, month, day, hour, minute and second as BCD,
// then the weekday (1 Monday ... 7 Sunday) as a plain number.
QByteArray ClockPayload(const QDateTime& now);
// CmdSetClock: 01 FE 00 07 00 01 00 00, ClockPayload, checksum (16 bytes).
QByteArray CmdSetClock(const QDateTime& now);

// ReaderNumberPayload: the number without surrounding blanks in 8 bytes.
QByteArray ReaderNumberPayload(const QString& number, const platform::CodePage& codePage);
// CmdSetReaderNumber: 02 FD 00 08 00 01 00 00, the payload, checksum (17 bytes).
QByteArray CmdSetReaderNumber(const QString& number, const platform::CodePage& codePage);

// One line of machine information for the reader's display: 14 bytes with
// the text centred between zero bytes (the odd one after it).
QByteArray MachineInfoLine(const QString& line, const platform::CodePage& codePage);
// MachineInfoLines: line 1 and line 2, 28 bytes.
QByteArray MachineInfoLines(const QString& line1, const QString& line2, const platform::CodePage& codePage);
// CmdMachineInfo: 0E F1 00 1C 00 01 00 00, MachineInfoLines, checksum (37 bytes).
QByteArray CmdMachineInfo(const QString& line1, const QString& line2, const platform::CodePage& codePage);

// The clock of a ClockReply as "yy-MM-dd HH:mm:ss", each field the two hex
// digits of its BCD byte as they came (not checked). Nothing when the reply
// is shorter than its 16 bytes' data.
std::optional<QString> ClockTextOf(const readerlink::ReplyView& reply);

} // namespace displaydevice
