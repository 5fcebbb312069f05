/*
 * Turns a route's stops into the preview list's text. Each stop becomes one entry string, Wrap
 * packs entries into trimmed lines, and Lines stacks the ordered and the unordered rendering under
 * their headings, with blank spacer lines around them. Line lengths are counted in code points,
 * not in UTF-16 units.
 */
#include "plans/RoutePreview.h"

namespace plans {

namespace {

// Characters as the user sees them: a Hangul or Chinese character counts one,
// also beyond the 16-bit range.
qsizetype Characters(const QString& text)
{
    // toUcs4 gives one element per code point, so a character outside the 16-bit range, which
    // QString::size counts as two, counts once here.
    return text.toUcs4().size();
}

} // namespace

QStringList RoutePreview::Lines(const QString& routeName, const std::vector<RouteStopRow>& stops)
{
    QStringList lines{QString(), QStringLiteral("순서별노선 미리보기") + routeName, QString()};
    lines << Wrap(OrderedEntries(stops));
    lines << QString() << QString() << QString() << QStringLiteral("무 순서별 노선 미리보기") + routeName << QString();
    lines << Wrap(UnorderedEntries(stops));
    return lines;
}

QStringList RoutePreview::Wrap(const QStringList& entries)
{
    QStringList buffer{QString()};
    for (const QString& entry : entries) {
        // The check runs before appending, so the buffer can reach MaxLines + 1 lines; the mid
        // below cuts the surplus, and at most MaxLines lines come back.
        if (buffer.size() > MaxLines)
            break;
        buffer.last() += entry;
        // The trimmed text is measured, so an entry's trailing space does not count. Entries are
        // never split, so a line can pass LineLength by most of one entry.
        if (Characters(buffer.last().trimmed()) >= LineLength)
            buffer << QString();
    }
    buffer = buffer.mid(0, MaxLines);
    for (QString& line : buffer)
        line = line.trimmed();
    return buffer;
}

QStringList RoutePreview::OrderedEntries(const std::vector<RouteStopRow>& stops)
{
    QStringList entries;
    for (size_t i = 0; i < stops.size(); ++i) {
        const QString place = QStringLiteral("[ ") + stops[i].place.trimmed();
        // The last stop closes with a bare bracket. Every other stop is followed by an arrow
        // carrying its minutes and the fixed suffix, so stop A with 8 minutes gives "[ A ] <-8"
        // followed by that suffix.
        if (i + 1 == stops.size())
            entries << place + QStringLiteral(" ]");
        else
            entries << place + QStringLiteral(" ] <-") + stops[i].minutes.toString().trimmed()
                    + QStringLiteral("롸爐-> ");
    }
    return entries;
}

QStringList RoutePreview::UnorderedEntries(const std::vector<RouteStopRow>& stops)
{
    QStringList entries;
    // Every stop but the last ends with " /", so stops A and B give "[ A ] /" and "[ B ]".
    for (size_t i = 0; i < stops.size(); ++i)
        entries << QStringLiteral("[ ") + stops[i].place.trimmed()
                + (i + 1 == stops.size() ? QStringLiteral(" ]") : QStringLiteral(" ] /"));
    return entries;
}

} // namespace plans
