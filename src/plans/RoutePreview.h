#pragma once

#include "plans/RouteStore.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace plans {

// The text of the routes window's preview list: a route's stops once as an
// ordered route (arrows carrying the travel minutes) and once as an unordered
// route (slashes), each wrapped into lines of about 39 characters.
class RoutePreview {
public:
    // A line is closed once an entry has brought it to this many characters.
    static constexpr int LineLength = 39;
    // Lines a rendering holds; text beyond them is dropped.
    static constexpr int MaxLines = 101;

    // The preview list's lines for a route with at least one stop.
    static QStringList Lines(const QString& routeName, const std::vector<RouteStopRow>& stops);

    // One rendering: the entry texts wrapped into lines, each trimmed. The
    // line an entry closes is followed by the next one, so a rendering whose
    // last entry closes a line ends with an empty line.
    static QStringList Wrap(const QStringList& entries);

    static QStringList OrderedEntries(const std::vector<RouteStopRow>& stops);
    static QStringList UnorderedEntries(const std::vector<RouteStopRow>& stops);
};

} // namespace plans
