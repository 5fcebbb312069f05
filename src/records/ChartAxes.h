#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// How the charts window lays out its axes, apart from the drawing.
namespace records {

// The value axis: a round step (1, 2 or 5 times a power of ten), the
// smallest that reaches the highest count in at most ten steps, and the top
// of the axis a whole number of steps (at least one) at or above it.
struct ValueScale {
    qint64 step = 1;
    qint64 top = 1;
    bool operator==(const ValueScale&) const = default;
};
ValueScale ValueAxisScale(qint64 highest);

// The lines a bar's label is shown in so that none is wider than width, as
// measure gives the width of a text: broken at blanks, and a word that is
// wider than a line by itself between its characters. Nothing is left out.
QStringList WrapLabel(const QString& label, int width, const std::function<int(const QString&)>& measure);

} // namespace records
