#pragma once

#include "platform/Database.h"

#include <QString>

#include <memory>

// Creates and upgrades the program's database. The program itself creates no
// table: the database tool does, from the one schema of every table.
namespace DatabaseSetup {

// The schema text (every table the program uses).
QString SchemaText();

// Adds every missing table and index; changes nothing else.
void ApplySchema(const std::shared_ptr<platform::Database>& db);

// The names of every table of the schema.
QStringList SchemaTables();

// Creates a new, delivered database at path (schema, the three role rows with
// empty passwords, the settings row and the ten keyed event rows of
// "Fern시리즈"). On an existing file it only adds missing tables. Returns true
// when a new file was created.
bool CreateOrUpgrade(const QString& path, const QByteArray& key);

} // namespace DatabaseSetup
