#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// How the charts window lays out its axes, apart from the drawing.
namespace records {

// The value axis: a round step (1, 2 or 5 times a power of ten), the
// smallest that passes the highest count in at most ten steps, and the top
// of the axis the first whole step above it, so that the highest value is
// drawn below the plot's upper border. Bars stand on 0.
struct ValueScale {
    qint64 step = 1;
    qint64 top = 1;
    qreal bottom = 0;
    bool operator==(const ValueScale&) const = default;
};
ValueScale ValueAxisScale(qint64 highest);

// The value axis of a line whose points carry markers reaching `reach`
// pixels round them, on a plot `plotHeight` pixels high, which cuts off what
// sticks out: the bars' scale, a step higher where the highest point would
// stand nearer than that to the top, and the bottom that far below 0. The
// bars' scale while the plot's height is not known.
ValueScale LineAxisScale(qint64 highest, qreal plotHeight, qreal reach);

// The lines a bar's label is shown in so that none is wider than width, as
// measure gives the width of a text: broken at blanks, and a word that is
// wider than a line by itself between its characters. Nothing is left out.
QStringList WrapLabel(const QString& label, int width, const std::function<int(const QString&)>& measure);

} // namespace records
