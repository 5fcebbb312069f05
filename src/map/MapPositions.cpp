#include "map/MapPositions.h"

#include <climits>
#include <cmath>

namespace maps {

int WholeTwips(double twips)
{
    // nearbyint rounds as the current mode says: to nearest, ties to even.
    const double whole = std::nearbyint(twips);
    if (!(whole > INT_MIN) || !(whole < INT_MAX))
        return whole > 0 ? INT_MAX : (whole < 0 ? INT_MIN : 0);
    return static_cast<int>(whole);
}

QPoint MarkerCorner(const QPoint& centre, const QSize& marker)
{
    return {WholeTwips(centre.x() - marker.width() / 2.0), WholeTwips(centre.y() - marker.height() / 2.0)};
}

QString CoordinateText(double twips)
{
    // Pointer positions come as single-precision numbers: seven digits.
    return QString::number(static_cast<float>(twips), 'g', 7);
}

int StoredCoordinate(const QVariant& value)
{
    const QString text = value.toString().trimmed();
    bool ok = false;
    const double number = text.toDouble(&ok);
    return ok && std::isfinite(number) ? WholeTwips(number) : 0;
}

} // namespace maps
