#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// The replies of the contact and RFID readers to the polled download.
namespace readerlink {

// The record layout, decided by the size of the reply to the probe.
enum class RecordLayout { Contact, Rfid };

// More than this many bytes answering the probe mean a contact reader.
constexpr int ContactProbeMinimum = 31;

// Whether a record reply is whole: the end record as soon as its byte 1
// (0xFF) is there, any other at 9 bytes.
bool IsWholePolledRecord(const QByteArray& reply);

// The record line of one record reply (9 bytes; bytes after the ninth are not
// read): "FF" for the end record, whose byte 1 is 0xFF whatever its length;
// the empty text for a reply of fewer than 9 bytes, which the download treats
// as a broken link. Minute, hour, day and (contact) month are the hex digits
// of their BCD bytes as they are; the RFID reader keeps the month as a plain
// number in the low digit of byte 4 and the event key in the high digit.
QString DecodePolledRecord(const QByteArray& reply, RecordLayout layout, const QDateTime& now);

// The reader number of an info reply: bytes m-8 and m-7 of its m bytes as
// four hex digits; empty when the reply has fewer than 9 bytes.
QString ReplyReaderNumber(const QByteArray& infoReply);

// The record count of an info reply, from the digits d1 d2 d3 d4 of bytes 3
// and 4: 512 d1 + 32 d2 + 2 d3, plus 1 when d4 is 8 (the reader announces
// eight times its record count). Missing digits count 0.
int ReplyRecordCount(const QByteArray& infoReply);

} // namespace readerlink
