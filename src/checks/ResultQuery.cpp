#include "checks/ResultQuery.h"

namespace checks {

platform::SqlQuery WhereClause(const std::vector<ResultCondition>& conditions)
{
    platform::SqlQuery where;
    QStringList parts;
    for (const ResultCondition& condition : conditions) {
        parts << (condition.values.size() == 2 ? condition.column + QStringLiteral(" between ? and ?")
                                               : condition.column + QStringLiteral(" = ?"));
        where.params << condition.values;
    }
    if (!parts.isEmpty())
        where.sql = QStringLiteral(" where ") + parts.join(QStringLiteral(" and "));
    return where;
}

platform::SqlQuery ResultSelect(const QString& table, const std::vector<ResultColumnAlias>& columns,
                                const platform::SqlQuery& where, const QStringList& order)
{
    QStringList list;
    for (const ResultColumnAlias& c : columns)
        list << (c.caption.isEmpty() ? c.column : QStringLiteral("%1 AS \"%2\"").arg(c.column, c.caption));
    platform::SqlQuery query{QStringLiteral("SELECT %1 FROM %2").arg(list.join(QStringLiteral(", ")), table) + where.sql,
                             where.params};
    if (!order.isEmpty())
        query.sql += QStringLiteral(" order by ") + order.join(QLatin1Char(','));
    return query;
}

QStringList OrderByColumn(const QString& column)
{
    return {column, QStringLiteral("id")};
}

} // namespace checks
