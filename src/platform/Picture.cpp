#include "platform/Picture.h"

#include <QImageReader>

namespace platform {

namespace {
// Megabytes a decoded picture may take: a 64-megapixel map still opens, a file
// whose header claims a huge picture is refused before anything is allocated.
constexpr int PictureLimitMb = 256;
// The same limit in pixels of four bytes, for the size the header states.
constexpr qint64 PictureLimitPixels = qint64(PictureLimitMb) * 1024 * 1024 / 4;
} // namespace

std::optional<QImage> ReadPicture(const QString& path, const QSize& drawnSize)
{
    if (path.isEmpty())
        return std::nullopt;
    // The limit is the reader's global setting; keep it to this read.
    const int previousLimit = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(PictureLimitMb);
    QImageReader reader(path);
    // Measured from the header before anything is decoded: decoding straight
    // to the drawn size would still work through every pixel the file claims.
    const QSize stated = reader.size();
    if (stated.isValid() && qint64(stated.width()) * stated.height() > PictureLimitPixels) {
        QImageReader::setAllocationLimit(previousLimit);
        return std::nullopt;
    }
    // JPEG decodes straight to the drawn size, so a large map costs only that.
    if (drawnSize.isValid() && !drawnSize.isEmpty() && reader.supportsOption(QImageIOHandler::ScaledSize))
        reader.setScaledSize(drawnSize);
    QImage picture = reader.read();
    QImageReader::setAllocationLimit(previousLimit);
    if (picture.isNull())
        return std::nullopt;
    if (drawnSize.isValid() && !drawnSize.isEmpty() && picture.size() != drawnSize)
        picture = picture.scaled(drawnSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return picture;
}

} // namespace platform
