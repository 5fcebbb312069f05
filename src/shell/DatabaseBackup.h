#pragma once

#include "platform/Database.h"

#include <QString>

#include <functional>
#include <memory>

// The file work behind backup and restore, without dialogs or messages.
namespace DatabaseBackup {

// True when both paths name the same file.
bool IsSameFile(const QString& a, const QString& b);

// Writes a complete copy of the open database to path through SQLite's online
// backup, so a copy taken while connections are open is still whole. It is
// keyed with key, the installation's database password. The copy
// is made beside path and renamed over it: an existing file of that name is
// replaced only by a finished copy. Throws DbError.
void WriteBackup(const std::shared_ptr<platform::Database>& db, const QByteArray& key, const QString& path);

enum class RestoreResult {
    Restored,
    SameFile,    // the chosen file is the database itself
    NotOurs,     // not a database of this program, or made under another key
    Damaged,     // ours, but its integrity check fails
    CopyFailed,  // the file could not be read or the database not replaced
};

// Replaces the database file by the backup at backupPath. The backup is
// copied beside the database and checked there (opens with the key, has the
// settings and role tables, passes PRAGMA quick_check); tables added since it
// was made are created in it; only then is closeDatabase called and the copy
// renamed over the database. Anything short of Restored leaves the database
// file as it was.
RestoreResult RestoreBackup(const QString& backupPath, const QString& databasePath, const QByteArray& key,
                            const std::function<void()>& closeDatabase);

} // namespace DatabaseBackup
