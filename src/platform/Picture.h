#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

namespace platform {

// A picture file the user chose (JPEG, BMP...), read at the size it will be
// drawn at when `drawnSize` is given, its proportions not kept. std::nullopt
// when it cannot be read: missing, not a picture, or too large to decode
// within the memory a picture may take.
std::optional<QImage> ReadPicture(const QString& path, const QSize& drawnSize = {});

} // namespace platform
