#pragma once

#include "platform/Database.h"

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
// route. Routes, stops, plans and plan lines are linked by name only; no name
// is unique, so routes of one name and series share one set of stops.
//
// The operations each run in one transaction and throw platform::DbError when
// any step is refused, leaving the tables as they were. The cascade methods
// only delete; they run inside the caller's transaction.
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

    // The list of the route-name grid: "노선명칭" and the id, in stored order.
    platform::SqlQuery RouteListQuery() const;
    // The list of the stop grid: "노선명칭", "장소", "다음순찰장소까지 시간",
    // "순서" and the id; all stops of the series by route name and order, or
    // those of one route by order.
    platform::SqlQuery StopListQuery(const std::optional<QString>& route) const;

    // --- Operations
    // Adds a route named NewRouteName; returns its id.
    qint64 AddRoute();
    // Replaces the route's stops in the series by the given places in the
    // given order, numbered from 1, each with DefaultMinutes. No plan changes.
    void SaveStops(const QString& route, const QStringList& places);
    // Deletes one stop of the route. When no other stop of that name is left
    // in any series, the route's plans and plan lines go first.
    void DeleteStop(const QVariant& stopId, const QString& route);
    // Deletes the route's stops in the series, with its plans and plan lines.
    void DeleteRouteStops(const QString& route);
    // Deletes every stop of the series, with the plans and plan lines of the
    // route names that are then left without a stop in any series.
    void DeleteSeriesStops();
    // Deletes a route row, its stops in the series and its plans; its plan
    // lines stay.
    void DeleteRoute(const QVariant& routeId, const QString& route);

    // --- Cascades (no transaction of their own)
    // The route's ordered, unordered and multi-day plans.
    void DeletePlansOf(const QString& route);
    // The route's plans and its display-reader plan lines.
    void DeletePlansAndPlanLinesOf(const QString& route);
    // The plans and plan lines of each of these route names that has no stop
    // left in any series.
    void DeletePlansOfRoutesWithoutStops(const QStringList& routes);

private:
    std::shared_ptr<platform::Database> m_db;
    QString m_series;
};

} // namespace plans
