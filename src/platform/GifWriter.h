#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>

namespace platform {

// Writes an animated GIF (looping) from frames of up to 16 palette colours.
// Qt reads GIFs but cannot write them; the busy animation is made with this.
QByteArray EncodeAnimatedGif(const QList<QImage>& frames, const QList<QRgb>& palette, int delayCentiseconds);

} // namespace platform
