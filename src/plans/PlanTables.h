#pragma once

#include "platform/Database.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

// The plan tables as the plan windows use them: the lists of plans, and
// adding and deleting plans. Every value is bound.
namespace plans {

// Ordered (gtyxjhsz) and unordered plans (gtwxjhsz) with a daily time,
// multi-day plans (gtdtjhsz) with a first and a last day.
enum class PlanKind { Ordered, Unordered, MultiDay };

struct PlanColumn {
    QString column;
    QString caption;
};

struct PlanTable {
    QString table;
    // The listed columns in list order, under their captions (the id follows them).
    std::vector<PlanColumn> columns;
    // The list of all plans is ordered by route name (else in stored order).
    bool allByRoute = true;
};

const PlanTable& PlanTableOf(PlanKind kind);

// A day of a multi-day plan as stored: "YYYY-M-D", without leading zeros.
QString MultiDayText(const QDate& day);

// The list of plans: all plans (an empty route), or the plans of one route
// in stored order; with the id last, or without it (print and export).
platform::SqlQuery PlanListQuery(const PlanTable& table, const QString& route, bool withId);

// Adds a plan: the values of the table's columns but the route, in list
// order, and the route. Throws platform::DbError.
void InsertPlan(const std::shared_ptr<platform::Database>& db, const PlanTable& table, const QStringList& others,
                const QString& route);
// Deletes the plan with the id. Throws platform::DbError.
void DeletePlan(const std::shared_ptr<platform::Database>& db, const PlanTable& table, const QVariant& id);
// Deletes the plans of a route, or every plan when the route is empty. Throws platform::DbError.
void DeletePlans(const std::shared_ptr<platform::Database>& db, const PlanTable& table, const QString& route);

} // namespace plans
