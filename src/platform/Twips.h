#pragma once

#include <QRect>

namespace platform {

// Window layouts are written in twips (1/1440 inch) and drawn at 96 pixels
// an inch: 15 twips a pixel.
inline int Px(int twips)
{
    return twips / 15;
}

inline QRect Px(const QRect& twips)
{
    return {Px(twips.x()), Px(twips.y()), Px(twips.width()), Px(twips.height())};
}

} // namespace platform
