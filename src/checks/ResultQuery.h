#pragma once

#include "checks/ResultGridModel.h"
#include "platform/Database.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <vector>

// The queries of the result windows: a fixed column list, the window's
// conditions and its order. Column names always come from the windows' fixed
// column maps; every value is bound.
namespace checks {

// A condition on a result column: equal to one value, or between two (both included).
using ResultCondition = platform::ColumnCondition;

// " where a = ? and b between ? and ?" with its values; empty without conditions.
platform::SqlQuery WhereClause(const std::vector<ResultCondition>& conditions);

// A select of `columns` (pairs of result column and caption; an empty
// caption selects the column under its own name) from `table`, then the
// conditions and " order by " the order columns (none when empty).
struct ResultColumnAlias {
    QString column;
    QString caption;
};
platform::SqlQuery ResultSelect(const QString& table, const std::vector<ResultColumnAlias>& columns,
                                const platform::SqlQuery& where, const QStringList& order);

// The order of a double-clicked column: that column, then `id`.
QStringList OrderByColumn(const QString& column);

// What a result grid sorts by: a result column shown in a form.
struct GridSortKey {
    QString column;
    CellForm form = CellForm::AsStored;
};

// The rows of ResultSelect(table, columns, where, order), then put in the
// order a grid sorts its rows by `key` (the column's texts in that form, as
// the grid shows them, ties by `id`), so that print and export come in the
// grid's order whatever column it was sorted by.
platform::QueryRows ReadInGridOrder(const std::shared_ptr<platform::Database>& db, const QString& table,
                                    const std::vector<ResultColumnAlias>& columns, const platform::SqlQuery& where,
                                    const QStringList& order, const GridSortKey& key);

} // namespace checks
