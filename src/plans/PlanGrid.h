#pragma once

#include "plans/PlanTables.h"
#include "platform/ListGrid.h"

namespace plans {

// DataGrid1 of the plan windows: the plans of a route, or all plans, with
// the id hidden and the current row's id kept. Editable in place, or
// read-only; typed times are checked.
class PlanGrid : public platform::ListGrid {
    Q_OBJECT
public:
    explicit PlanGrid(QWidget* parent);

    // Lists the plans in columns of the designed widths `columns`. In an
    // editable list every column but the route is a time of day.
    void ShowPlans(const PlanTable& table, const QString& route, bool editable, platform::ColumnStarts columns);
};

// The route names of the current series, in stored order; none when they
// cannot be read.
QStringList SeriesRouteNames();
// Whether the route has a stop in the current series; not when that cannot be read.
bool RouteHasStops(const QString& route);

// Adds a plan, reporting a refusal ("계획을 저장하지 못했습니다"); false
// when it was refused.
bool AddPlanOrSay(QWidget* parent, const PlanTable& table, const QStringList& others, const QString& route);
// Asks "이 기록을 삭제하시겠습니까?" (No the default); on Yes deletes the plan
// with the id (nothing without one). A refusal is reported.
void AskAndDeletePlan(QWidget* parent, const PlanTable& table, const QVariant& id);
// Asks "전부 기록을 삭제하시겠습니까?"; on Yes deletes the plans of the route,
// or every plan of the table when the route is empty. A refusal is reported.
void AskAndDeletePlans(QWidget* parent, const PlanTable& table, const QString& route);

} // namespace plans
