/*
 * Connects the plan tables to the plan grid and to the plan windows' messages. ShowPlans turns a
 * PlanTable into a grid source: columns locked or time-checked, with the id last. The free
 * functions run route and plan operations for the program's current connection and series. A
 * database failure becomes an empty list, a false answer or a message instead of an exception.
 */
#include "plans/PlanGrid.h"

#include "plans/RouteStore.h"
#include "platform/EditableTableModel.h"
#include "platform/MessageBox.h"
#include "platform/Twips.h"
#include "program/ProgramState.h"

#include <QHeaderView>

namespace plans {

namespace {

// Shown when a typed time does not parse.
const QString TimeRefused = QStringLiteral("시간은 HH:mm:ss 형식으로 입력하세요");

void Say(QWidget* parent, const QString& text)
{
    platform::ShowMessage(parent, text, platform::InfoTitle, platform::MsgIcon::Information);
}

bool Asked(QWidget* parent, const QString& question)
{
    // Only an explicit Yes counts. Closing the box or pressing Enter gives No.
    return platform::ShowMessage(parent, question, platform::InfoTitle, platform::MsgIcon::Question,
                                 platform::MsgButtons::YesNo, platform::MsgAnswer::No)
        == platform::MsgAnswer::Yes;
}

} // namespace

PlanGrid::PlanGrid(QWidget* parent) : ListGrid(parent)
{
    setObjectName(QStringLiteral("DataGrid1"));
    verticalHeader()->setDefaultSectionSize(platform::Px(285));
}

void PlanGrid::ShowPlans(const PlanTable& table, const QString& route, bool editable, platform::ColumnStarts columns)
{
    platform::GridSource source;
    // withId true puts id after the listed columns, matching the id appended to sourceColumns
    // below.
    source.query = PlanListQuery(table, route, true);
    source.table = table.table;
    // Index c follows table.columns, which is also the order of the query's columns.
    for (int c = 0; c < int(table.columns.size()); ++c) {
        source.sourceColumns << table.columns[c].column;
        // A read-only list locks every listed column. An editable one checks every column except
        // xlmc as a time of day.
        if (!editable)
            source.lockedColumns.insert(c);
        else if (table.columns[c].column != QLatin1String("xlmc"))
            source.columnChecks.insert(c, platform::TimeOfDayColumn(TimeRefused));
    }
    source.sourceColumns << QStringLiteral("id");
    ShowList(program::Program().DbConnection, source, std::move(columns));
}

QStringList SeriesRouteNames()
{
    try {
        // A RouteStore is made for each call, so it always uses the current series.
        return RouteStore(program::Program().DbConnection, program::Program().CurrentSeries).RouteNames();
    } catch (const platform::DbError&) {
        // A read failure leaves the route combo empty.
        return {};
    }
}

bool RouteHasStops(const QString& route)
{
    try {
        return RouteStore(program::Program().DbConnection, program::Program().CurrentSeries).HasStops(route);
    } catch (const platform::DbError&) {
        return false;
    }
}

bool AddPlanOrSay(QWidget* parent, const PlanTable& table, const QStringList& others, const QString& route)
{
    try {
        InsertPlan(program::Program().DbConnection, table, others, route);
    } catch (const platform::DbError&) {
        Say(parent, QStringLiteral("계획을 저장하지 못했습니다"));
        // Returning false lets the caller keep the user's input for another try.
        return false;
    }
    return true;
}

void AskAndDeletePlan(QWidget* parent, const PlanTable& table, const QVariant& id)
{
    // The question comes first. Without an id, a Yes deletes nothing and reports nothing.
    if (!Asked(parent, QStringLiteral("이 기록을 삭제하시겠습니까?")) || !id.isValid())
        return;
    try {
        DeletePlan(program::Program().DbConnection, table, id);
    } catch (const platform::DbError&) {
        Say(parent, QStringLiteral("계획을 삭제하지 못했습니다"));
    }
}

void AskAndDeletePlans(QWidget* parent, const PlanTable& table, const QString& route)
{
    if (!Asked(parent, QStringLiteral("전부 기록을 삭제하시겠습니까?")))
        return;
    try {
        DeletePlans(program::Program().DbConnection, table, route);
    } catch (const platform::DbError&) {
        Say(parent, QStringLiteral("계획을 삭제하지 못했습니다"));
    }
}

} // namespace plans
