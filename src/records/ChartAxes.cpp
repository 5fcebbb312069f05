/*
 * Works out the charts window's axis layout without drawing anything: a rounded value axis for
 * bars, the same axis stretched for lines so their markers stay inside the plot, and label
 * wrapping that relies on a width measure the caller supplies.
 */
#include "records/ChartAxes.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace records {

ValueScale ValueAxisScale(qint64 highest)
{
    constexpr qint64 MostSteps = 10;
    // Tries steps of 1, 2, 5, 10, 20, 50 and so on, and takes the first one that needs at most ten
    // steps; a negative highest counts as 0. Example: highest 37 needs 38, then 19, then 8 steps
    // of 5, so top is 40. Highest 40 gives top 45, so the top is always strictly above the
    // highest.
    for (qint64 power = 1;; power *= 10) {
        for (const qint64 factor : {1, 2, 5}) {
            const qint64 step = factor * power;
            const qint64 steps = std::max<qint64>(highest, 0) / step + 1;
            if (steps <= MostSteps)
                return {step, steps * step, 0};
        }
    }
}

ValueScale LineAxisScale(qint64 highest, qreal plotHeight, qreal reach)
{
    ValueScale scale = ValueAxisScale(highest);
    // On a plot lower than two markers no room helps.
    if (reach <= 0 || plotHeight <= 2 * reach)
        return scale;
    // Captures scale by reference, so each pass converts values to pixels with that pass's top and
    // bottom.
    const auto pixels = [&](qreal values) { return values * plotHeight / (static_cast<qreal>(scale.top) - scale.bottom); };
    for (;;) {
        // 0 stands `reach` above the bottom: -bottom / (top - bottom) = reach / plotHeight.
        scale.bottom = -reach * static_cast<qreal>(scale.top) / (plotHeight - reach);
        if (pixels(static_cast<qreal>(scale.top - std::max<qint64>(highest, 0))) >= reach)
            return scale;
        // Example: top 40, plotHeight 200 and reach 10 give a bottom of about -2.1. Highest 38
        // then leaves a gap of 2 values, which is 9.5 pixels, so top becomes 45; the new gap of
        // 29.6 pixels ends the loop.
        scale.top += scale.step;
    }
}

QStringList WrapLabel(const QString& label, int width, const std::function<int(const QString&)>& measure)
{
    const QStringList words = label.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (width <= 0 || words.isEmpty() || measure(label) <= width)
        return {label};
    QStringList lines;
    QString line;
    const auto fits = [&](const QString& text) { return measure(text) <= width; };
    for (const QString& word : words) {
        if (!line.isEmpty() && fits(line + QLatin1Char(' ') + word)) {
            line += QLatin1Char(' ') + word;
            continue;
        }
        if (!line.isEmpty())
            lines << line;
        line.clear();
        if (fits(word)) {
            line = word;
            continue;
        }
        // A name without blanks, wider than a line: break it between characters.
        QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, word);
        qsizetype start = 0;
        while (characters.toNextBoundary() != -1) {
            const QString character = word.mid(start, characters.position() - start);
            start = characters.position();
            // A character wider than the whole width still goes on a line of its own, so no part
            // of the label is dropped.
            if (!line.isEmpty() && !fits(line + character)) {
                lines << line;
                line.clear();
            }
            line += character;
        }
    }
    if (!line.isEmpty())
        lines << line;
    return lines;
}

} // namespace records
