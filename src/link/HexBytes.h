#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

// Bytes and their hexadecimal text: every frame and reply of the readers is
// written, logged and compared as upper-case hex text, two digits per byte.
namespace readerlink {

// The bytes of a hex text, two digits per byte, either case. The count is
// half the length of the trimmed text, so an odd last digit is dropped
// ("0a1" gives the one byte 0x0A); the digits are read from the text as
// passed. A text of fewer than two digits, or a pair that is not two hex
// digits, fails: the result is empty and *ok false.
QByteArray HexToBytes(const QString& hex, bool* ok = nullptr);

// Two upper-case hex digits per byte, first byte first; empty for no bytes.
QString BytesToHex(const QByteArray& bytes);

// The frame with its checksum byte appended: the sum of every byte except the
// second, modulo 256 (AB 54 00 00 00 01 00 00 gains AC). A frame of fewer than
// two bytes has no checksum: the result is empty.
QByteArray AppendChecksum(const QByteArray& frame);

// Four (two) hex digits with leading zeros: blanks around the text are
// dropped, "" gives "0000" ("00"); a longer text gives the empty text.
QString PadHex4(const QString& text);
QString PadHex2(const QString& text);

// The value of one hex digit as the readers' count field is read: "A" to "F"
// (upper case only) give 10 to 15, a decimal digit its value, anything else 0.
int HexDigitValue(QStringView digit);

// The two-digit BCD byte of 0 to 99 (23 gives 0x23).
quint8 ToBcd(int value);

} // namespace readerlink
