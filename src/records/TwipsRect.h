#pragma once

#include "registration/RegistrationWindowSpec.h"

#include <QRect>

// The records windows place their controls in twips, as delivered.
namespace records {

inline int Px(int twips)
{
    return registration::TwipsToPixels(twips);
}

inline QRect Px(int left, int top, int width, int height)
{
    return {Px(left), Px(top), Px(width), Px(height)};
}

} // namespace records
