#pragma once

#include "platform/Database.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>
#include <vector>

// The result tables of the checks hold the rows of the last run only.
namespace checks {

// Replaces every row of `table` by `rows` (values in the order of
// `columns`; a null value leaves the column without a value), in one
// transaction: a run is stored whole or not at all. Throws platform::DbError.
void ReplaceCheckResults(const std::shared_ptr<platform::Database>& db, const QString& table,
                         const QStringList& columns, const std::vector<QVariantList>& rows);

// Empties `table`; false when the database refused.
bool ClearCheckResults(const std::shared_ptr<platform::Database>& db, const QString& table);

// Deletes the rows of `table` that `where` (a result window's conditions,
// values bound) selects, every row without conditions; false when refused.
bool DeleteCheckResults(const std::shared_ptr<platform::Database>& db, const QString& table,
                        const platform::SqlQuery& where);

} // namespace checks
