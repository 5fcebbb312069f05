#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// The 16×16 font library the display reader shows its texts with: an HZK16
// bitmap file (32 bytes a character) of the program folder, of which the
// first 8,192 characters go to the reader in 1,024 CmdFontBlock packets.
namespace displaydevice {

constexpr int FontLibraryBytes = 262144;
constexpr int FontPacketCount = 1024;

// "\Hzk16JT.bin" (simplified characters) or "\Hzk16FT.bin" (traditional).
QString FontLibraryFile(bool simplified);

// The first FontLibraryBytes bytes of the file. Nothing when the file cannot
// be read or is shorter; `problem` then says why, for the user.
std::optional<QByteArray> ReadFontLibrary(const QString& path, QString* problem);

// BuildFontBlocks: packet i is 0A F5 01 00 04 00, i (two bytes), file bytes
// i × 256 to i × 256 + 255, checksum. Only the first FontLibraryBytes bytes
// are taken.
QList<QByteArray> BuildFontBlocks(const QByteArray& fontBytes);

} // namespace displaydevice
