#pragma once

#include "platform/Database.h"
#include "platform/SingleInstance.h"

#include <QString>

#include <functional>
#include <memory>

// The file work behind backup and restore, without dialogs or messages.
namespace DatabaseBackup {

// True when both paths name the same file.
bool IsSameFile(const QString& a, const QString& b);

// Writes a complete copy of the open database to path, as of one moment,
// while connections stay open. It is keyed with the key db was opened with,
// so it opens wherever the database does (a key file changed meanwhile does
// not matter). The copy is made beside path and renamed over it: an existing
// file of that name is replaced only by a finished copy, and a copy cut short
// leaves nothing behind; the folder is flushed to disk after the rename.
// Throws DbError.
void WriteBackup(const std::shared_ptr<platform::Database>& db, const QString& path);

enum class RestoreResult {
    Restored,
    SameFile,    // the chosen file is the database itself
    NotOurs,     // not a database of this program, or made under another key
    Damaged,     // ours, but its integrity check fails
    WrongShape,  // tables of another shape, triggers or views
    NoLogins,    // a role without a password hash: nobody could log in afterwards
    UnacceptedHashes, // a role's password hash of a cost the program does not accept
    DatabaseBusy, // another connection reads or writes the database
    CopyFailed,  // the file could not be read or the database not replaced
};

struct RestoreOutcome {
    RestoreResult result = RestoreResult::CopyFailed;
    // Restored: the database the restore replaced, kept in the program folder.
    QString keptDatabase;
};

// Replaces the file of database, the open database, by the backup at
// backupPath. The backup is copied beside the database and checked there
// (opens with the key, has the settings and role tables, passes PRAGMA
// quick_check, has no column the schema does not know nor one of another
// type, no triggers or views); its rows are copied into a database made
// beside it from the schema, so tables and columns added since it was made
// are there and the schema's own table definitions hold; that one must have
// a password hash of an accepted cost for each role. Only then is the
// database's exclusive lock taken (DatabaseBusy when another connection holds
// the database), closeDatabase called, the database kept under a name of its
// own in its folder (owner-only, named with the date and time) and the
// rebuilt copy renamed over it. Anything short of Restored leaves the
// database file as it was.
RestoreOutcome RestoreBackup(const QString& backupPath, const std::shared_ptr<platform::Database>& database,
                             const QByteArray& key, const std::function<void()>& closeDatabase);

// Removes what an interrupted restore left beside the database: its
// temporary copies ("MAIN.MDB.restoring-XXXXXX") and their journals. Does
// nothing unless lock is held on that database: a restore of another copy
// may be under way.
void RemoveStaleCopies(const QString& databasePath, const platform::SingleInstance& lock);

} // namespace DatabaseBackup
