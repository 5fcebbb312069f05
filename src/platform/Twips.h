#pragma once

#include <QPointF>
#include <QRect>

namespace platform {

// Window layouts and the map positions are measured in twips (1/1440 inch).
// Widgets measure in device-independent pixels, 96 to the inch whatever the
// screen's scale (Qt carries the scale in the device pixel ratio): 15 twips
// a pixel.
constexpr int TwipsPerPixel = 15;
// Report layouts and printed pages.
constexpr double TwipsPerInch = 1440.0;

inline int Px(int twips)
{
    return twips / TwipsPerPixel;
}

inline QRect Px(const QRect& twips)
{
    return {Px(twips.x()), Px(twips.y()), Px(twips.width()), Px(twips.height())};
}

inline QRect Px(int left, int top, int width, int height)
{
    return {Px(left), Px(top), Px(width), Px(height)};
}

// Exact conversions for positions: a pointer can lie between two pixels when
// the screen is scaled by a fraction.
inline QPointF PixelsOf(const QPointF& twips)
{
    return twips / TwipsPerPixel;
}

inline QPointF TwipsOf(const QPointF& pixels)
{
    return pixels * TwipsPerPixel;
}

} // namespace platform
