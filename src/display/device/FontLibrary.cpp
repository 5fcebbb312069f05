/*
 * Reads the reader's font library from disk and cuts it into the packets the font upload sends.
 * ReadFontLibrary accepts a file only when it yields at least FontLibraryBytes bytes and returns
 * just those, and BuildFontBlocks hands that many bytes to the link layer's packet series.
 */
#include "display/device/FontLibrary.h"

#include "link/FrameProtocol.h"

#include <QDir>
#include <QFile>

namespace displaydevice {

QString FontLibraryFile(bool simplified)
{
    return simplified ? QStringLiteral("\\Hzk16JT.bin") : QStringLiteral("\\Hzk16FT.bin");
}

std::optional<QByteArray> ReadFontLibrary(const QString& path, QString* problem)
{
    const QString shown = QDir::toNativeSeparators(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (problem)
            *problem = QStringLiteral("글꼴 파일을 열 수 없습니다.\n%1").arg(shown);
        return std::nullopt;
    }
    // At most FontLibraryBytes bytes are read, so a longer file is accepted with its tail ignored;
    // only a short file fails.
    QByteArray bytes = file.read(FontLibraryBytes);
    if (bytes.size() < FontLibraryBytes) {
        if (problem)
            *problem = QStringLiteral("글꼴 파일이 너무 짧습니다: %1바이트 (262144바이트 이상이어야 합니다).\n%2")
                           .arg(bytes.size())
                           .arg(shown);
        return std::nullopt;
    }
    return bytes;
}

QList<QByteArray> BuildFontBlocks(const QByteArray& fontBytes)
{
    // left() caps the size again, so a longer array passed in directly still gives the same 1,024
    // packets of 256 bytes.
    return readerlink::PacketSeries(readerlink::FrameCommand::FontBlock, fontBytes.left(FontLibraryBytes));
}

} // namespace displaydevice
