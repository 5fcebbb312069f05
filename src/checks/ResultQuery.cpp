/*
 * Builds the parameterised SQL of the result windows and reads rows in the order a grid sorted by
 * a column would show them. WhereClause turns conditions into a where text with its bound values.
 * ResultSelect puts the column list, the table, that where text and the order around them.
 * ReadInGridOrder reads through ResultSelect, then sorts the rows with the same key-and-id rule
 * the grid model uses.
 */
#include "checks/ResultQuery.h"

#include "platform/GridSort.h"

namespace checks {

platform::SqlQuery WhereClause(const std::vector<ResultCondition>& conditions)
{
    platform::SqlQuery where;
    QStringList parts;
    for (const ResultCondition& condition : conditions) {
        // Exactly two values make "between ? and ?" and any other count makes "= ?"; values are
        // appended in condition order, matching the placeholders from left to right.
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
    // Order columns are joined with commas only, with no direction, so the order is the database's
    // default ascending.
    if (!order.isEmpty())
        query.sql += QStringLiteral(" order by ") + order.join(QLatin1Char(','));
    return query;
}

QStringList OrderByColumn(const QString& column)
{
    return {column, QStringLiteral("id")};
}

platform::QueryRows ReadInGridOrder(const std::shared_ptr<platform::Database>& db, const QString& table,
                                    const std::vector<ResultColumnAlias>& columns, const platform::SqlQuery& where,
                                    const QStringList& order, const GridSortKey& key)
{
    // The id and the key come last and go again once the rows are sorted.
    std::vector<ResultColumnAlias> read = columns;
    // The id and the key are added as the last two columns, the key last of all, so each row gives
    // up the key first and then the id.
    read.push_back({QStringLiteral("id"), QString()});
    read.push_back({key.column, QString()});
    platform::QueryRows rows = platform::ReadAll(db, ResultSelect(table, read, where, order));
    // The column names lose the same two entries that each row loses below.
    rows.columns.resize(rows.columns.size() - 2);
    QStringList keys;
    std::vector<qint64> ids;
    keys.reserve(qsizetype(rows.rows.size()));
    ids.reserve(rows.rows.size());
    for (QVariantList& row : rows.rows) {
        // The key is put into the grid's form so that it sorts exactly as the grid's shown text
        // does.
        keys << FormCell(row.takeLast().toString(), key.form);
        ids.push_back(row.takeLast().toLongLong());
    }
    platform::SortAscending(rows.rows, keys, ids);
    return rows;
}

} // namespace checks
