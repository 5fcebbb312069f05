#pragma once

#include "platform/Database.h"

#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <vector>

// Creates and upgrades the program's database from the one schema of every
// table: the database tool makes and completes a database, and the program
// adds, when it opens one, what an older database lacks.
namespace DatabaseSetup {

// The schema text (every table the program uses).
QString SchemaText();

// The names of every table of the schema.
QStringList SchemaTables();

// A column as a table declares it.
struct Column {
    QString name;
    QString type;          // the declared type, as written
    QString defaultValue;  // the default's SQL text; empty when none
    bool primaryKey = false;
};

// Every table of the schema with its columns, learned by building the schema
// in a scratch database, so a column added to schema.sql is known here
// without more code. Keyed by the table's name in lower case.
const std::map<QString, std::vector<Column>>& SchemaShape();

// What keeps a database from being one of this program's: a table of the
// schema with a column the schema does not know or of another declared type,
// a missing column that cannot be added (the row id), a trigger or a view.
// Tables and columns the database lacks are no fault: the upgrade adds them.
// Empty when there is nothing.
QStringList ShapeProblems(const std::shared_ptr<platform::Database>& db);

// What db lacks of the schema, read without writing: the tables it does not
// have, the columns its tables lack ("table.column") and the indexes, by
// name. Empty when it has everything.
QStringList MissingFromSchema(const std::shared_ptr<platform::Database>& db);

// Adds, in one transaction, what db lacks of the schema: tables, columns and
// indexes, which are only ever added, never changed; rows are not touched.
// For a database the caller found lacking (MissingFromSchema) and of the
// program's shape (no ShapeProblems): it checks neither again. Throws DbError
// when it cannot write.
void AddMissingSchema(const std::shared_ptr<platform::Database>& db);

// Makes db, a new database, from the schema and fills it, in one transaction,
// with the rows of the program's tables in the database at sourcePath (opened
// with key): the columns the schema knows, with their ids and row order, and
// the tables' id counters. Tables and columns the source lacks stay empty or
// take the schema's default. db has the schema's own table definitions,
// whatever the source declared (checks, NOT NULL, keys, indexes of its own).
// Throws DbError, also when the rows do not fit (two rows with one id).
void RebuildFrom(const std::shared_ptr<platform::Database>& db, const QString& sourcePath, const QByteArray& key);

// Whether each of the three roles has a row whose password is a hash the
// login can verify: without them nobody could log in.
enum class RoleLogins {
    Usable,
    Missing,        // a role without a row, or whose password is no hash
    UnacceptedCost, // a hash of a cost the program does not accept
};
RoleLogins CheckRoleLogins(const std::shared_ptr<platform::Database>& db);

// Creates or upgrades the database at path, in one transaction: the schema,
// and for a database without the settings row (a new file, an empty one, or
// one a killed run left without its rows) the delivered rows: the settings
// row and the ten keyed event rows of "Fern시리즈". Every database gets the
// role rows it lacks, with the empty password (each hashed with its own
// salt); otherwise only what AddMissingSchema adds is added. Refuses (DbError)
// a database whose shape is not the program's. Returns true when the
// delivered rows were written.
bool CreateOrUpgrade(const QString& path, const QByteArray& key);

} // namespace DatabaseSetup
