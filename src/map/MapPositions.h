#pragma once

#include <QPoint>
#include <QPointF>
#include <QSize>
#include <QString>
#include <QVariant>

// Positions on the map boxes: whole twips from the box's top-left corner.
namespace maps {

// The markers' boxes in twips: the set-up window's oval box holds a circle
// of 330, the replay's a circle of 345.
inline constexpr QSize SetUpMarker {435, 330};
inline constexpr QSize ReplayMarker {345, 345};

// Rounds to a whole twip, a half to the even neighbour.
int WholeTwips(double twips);

// The top-left corner of the marker's box that centres its circle on
// `centre`, in whole twips: (1000, 1000) puts the set-up marker at (782, 835).
QPoint MarkerCorner(const QPoint& centre, const QSize& marker);

// A pointer coordinate as the coordinate labels write it: a whole value
// without decimals, otherwise with the decimals it has.
QString CoordinateText(double twips);

// A stored x or y of a checkpoint as a whole number; empty (never placed) is 0.
int StoredCoordinate(const QVariant& value);

} // namespace maps
