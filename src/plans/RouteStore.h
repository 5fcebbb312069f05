#pragma once

#include "platform/Database.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>
#include <vector>

namespace plans {

// One stop of a route as its readers use it.
struct RouteStopRow {
    QString place;   // dd, trimmed
    QVariant minutes; // dxydsj: minutes to the next stop
    QVariant order;   // sx
};

// The routes (gtxlmc) and their stops (gtxlsz) of one series, and what
// changing them does to the plans and display-reader plan lines that name a
// route. Routes, stops, plans and plan lines are linked by name only. Names
// need not be unique (every new route has the same name), so routes of one
// name and series share one set of stops; a rename refuses a name in use.
//
// A plan (ordered, unordered, multi-day) carries no series and serves the
// route of its name in every series; a display-reader plan line serves it in
// Thorn시리즈 only. So a plan goes once no stop of its route name is left in
// any series, a plan line once none is left in Thorn시리즈.
//
// The operations each run in one transaction and throw platform::DbError when
// any step is refused, leaving the tables as they were.
class RouteStore {
public:
    // The name a new route gets until it is renamed.
    static const QString NewRouteName;
    // The travel minutes every saved stop starts with.
    static constexpr int DefaultMinutes = 8;

    // series: the series in force; it is trimmed here.
    RouteStore(std::shared_ptr<platform::Database> db, const QString& series);

    const QString& series() const { return m_series; }

    // --- Reading
    // Route names of the series, trimmed, in stored order.
    QStringList RouteNames() const;
    // Place names of the series' checkpoints, trimmed, in the order of their id.
    QStringList CheckpointPlaces() const;
    // Whether the route has any stop in the series.
    bool HasStops(const QString& route) const;
    // The route's stops in the series, in order.
    std::vector<RouteStopRow> Stops(const QString& route) const;
    // The stops of every route of the series in one read, by the route name
    // as stored, each route's as Stops gives them.
    QHash<QString, std::vector<RouteStopRow>> StopsByRoute() const;

    // The list of the route-name grid: "노선명칭" and the id, in stored order.
    platform::SqlQuery RouteListQuery() const;
    // The list of the stop grid: "노선명칭", "장소", "다음순찰장소까지 시간",
    // "순서" and the id; all stops of the series by route name and order, or
    // those of one route by order.
    platform::SqlQuery StopListQuery(const std::optional<QString>& route) const;

    // --- Operations
    // Adds a route named NewRouteName; returns its id.
    qint64 AddRoute();
    // Renames a route row to `name` (stored as typed) and carries the new name
    // over to what named the route by its old name: its stops in the series,
    // its plans unless another series still uses the old name (plans are
    // shared by name), and under Thorn시리즈 its display-reader plan lines.
    // When another route of the series keeps the old name, that route keeps
    // them all. Changes nothing when the name is new to the route and another
    // route of the series already bears it, or when the row is gone.
    enum class Rename { Done, NameInUse, RouteGone };
    Rename RenameRoute(const QVariant& routeId, const QString& name);
    // Replaces the route's stops in the series by the given places in the
    // given order, numbered from 1, each with DefaultMinutes. No plan changes.
    void SaveStops(const QString& route, const QStringList& places);
    // Deletes one stop of the route, then what no stop serves any more.
    void DeleteStop(const QVariant& stopId, const QString& route);
    // Deletes the route's stops in the series, then what no stop serves any more.
    void DeleteRouteStops(const QString& route);
    // Deletes every stop of the series, then every plan and plan line that no
    // stop serves any more.
    void DeleteSeriesStops();
    // Deletes a route row and its stops in the series, then the plans that no
    // stop serves any more; its plan lines stay.
    void DeleteRoute(const QVariant& routeId, const QString& route);

private:
    // Whether a route or a stop of another series bears the name.
    bool UsedInOtherSeries(const QString& route) const;
    enum class PlanLines { FollowStops, Stay };
    // What a deletion of stops takes along, after the stops are gone: the
    // plans of the route (every plan: none given) that no stop of their route
    // name serves in any series, and, when stops of Thorn시리즈 were deleted,
    // the plan lines whose route has no stop left in Thorn시리즈.
    void DropWhatNoStopServes(const std::optional<QString>& route, PlanLines lines);

    std::shared_ptr<platform::Database> m_db;
    QString m_series;
};

} // namespace plans
