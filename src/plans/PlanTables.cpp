/*
 * Holds the three plan table descriptions as function-local statics and builds the SQL on them.
 * Table and column names come only from these descriptions. Route, time and id values are always
 * bound as parameters.
 */
#include "plans/PlanTables.h"

namespace plans {

// Each kind returns its own static. MultiDay breaks out of the switch, and so does any value
// outside the enum; both return multiDay.
const PlanTable& PlanTableOf(PlanKind kind)
{
    static const PlanTable ordered{QStringLiteral("gtyxjhsz"),
                                   {{QStringLiteral("xlmc"), QStringLiteral("노선")},
                                    {QStringLiteral("kssj"), QStringLiteral("시작시간")}}};
    static const PlanTable unordered{QStringLiteral("gtwxjhsz"),
                                     {{QStringLiteral("kssj"), QStringLiteral("시작시간")},
                                      {QStringLiteral("jssj"), QStringLiteral("마감시간")},
                                      {QStringLiteral("xlmc"), QStringLiteral("노선 명칭")}}};
    static const PlanTable multiDay{QStringLiteral("gtdtjhsz"),
                                    {{QStringLiteral("xlmc"), QStringLiteral("노선")},
                                     {QStringLiteral("ksrq"), QStringLiteral("시작시간")},
                                     {QStringLiteral("jsrq"), QStringLiteral("마감시간")}},
                                    false};
    switch (kind) {
    case PlanKind::Ordered:
        return ordered;
    case PlanKind::Unordered:
        return unordered;
    case PlanKind::MultiDay:
        break;
    }
    return multiDay;
}

QString MultiDayText(const QDate& day)
{
    // Only the year is zero-padded to four digits; month 3 and day 5 stay "3" and "5".
    return QStringLiteral("%1-%2-%3").arg(day.year(), 4, 10, QLatin1Char('0')).arg(day.month()).arg(day.day());
}

platform::SqlQuery PlanListQuery(const PlanTable& table, const QString& route, bool withId)
{
    QStringList columns;
    for (const PlanColumn& c : table.columns)
        columns << QStringLiteral("%1 AS \"%2\"").arg(c.column, c.caption);
    if (withId)
        columns << QStringLiteral("id");
    const QString select = QStringLiteral("SELECT %1 FROM %2").arg(columns.join(QStringLiteral(", ")), table.table);
    // A route of blanks only counts as empty and selects every plan.
    if (route.trimmed().isEmpty())
        return {select + (table.allByRoute ? QStringLiteral(" ORDER BY xlmc, id") : QStringLiteral(" ORDER BY id")), {}};
    return {select + QStringLiteral(" WHERE xlmc = ? ORDER BY id"), {route.trimmed()}};
}

void InsertPlan(const std::shared_ptr<platform::Database>& db, const PlanTable& table, const QStringList& others,
                const QString& route)
{
    QStringList columns, marks;
    QVariantList values;
    int other = 0;
    for (const PlanColumn& c : table.columns) {
        columns << c.column;
        marks << QStringLiteral("?");
        // xlmc takes the route, and each other column takes the next value of others. For
        // unordered plans, kssj takes others[0], jssj takes others[1] and xlmc takes the route. A
        // missing value binds as an empty string.
        values << (c.column == QLatin1String("xlmc") ? route.trimmed() : others.value(other++));
    }
    db->exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                 .arg(table.table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
             values);
}

void DeletePlan(const std::shared_ptr<platform::Database>& db, const PlanTable& table, const QVariant& id)
{
    db->exec(QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(table.table), {id});
}

void DeletePlans(const std::shared_ptr<platform::Database>& db, const PlanTable& table, const QString& route)
{
    // An empty or blank route empties the whole table.
    if (route.trimmed().isEmpty())
        db->exec(QStringLiteral("DELETE FROM %1").arg(table.table));
    else
        db->exec(QStringLiteral("DELETE FROM %1 WHERE xlmc = ?").arg(table.table), {route.trimmed()});
}

} // namespace plans
