#include "shell/DatabaseBackup.h"

#include "platform/Clock.h"
#include "platform/DiskSync.h"
#include "program/DatabaseSetup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace DatabaseBackup {

namespace {

// A file beside target that is renamed over it when finished, and removed
// when anything fails on the way.
std::unique_ptr<QTemporaryFile> FileBeside(const QString& target, const QString& infix = {})
{
    const QFileInfo info(target);
    auto file = std::make_unique<QTemporaryFile>(
        info.absoluteDir().filePath(info.fileName() + QLatin1Char('.') + infix + QStringLiteral("XXXXXX")));
    if (!file->open())
        return nullptr;
    file->close();
    return file;
}

// Renames and flushes the folder, so the new name survives a power cut.
bool RenameOver(const QString& from, const QString& to)
{
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(from).toStdString(), QFile::encodeName(to).toStdString(), error);
    if (error)
        return false;
    platform::SyncFolderOf(to);
    return true;
}

// A free name in the database's folder for the database a restore replaces:
// "MAIN-before-restore-20240517-090800.gts", which the restore dialog offers.
QString KeptName(const QString& databasePath)
{
    const QFileInfo info(databasePath);
    const QString stem = info.completeBaseName() + QStringLiteral("-before-restore-")
        + platform::Now().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString path = info.absoluteDir().filePath(stem + QStringLiteral(".gts"));
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = info.absoluteDir().filePath(QStringLiteral("%1-%2.gts").arg(stem).arg(n));
    return path;
}

// Copies every byte of in to out and flushes out to disk.
bool CopyBytes(QFile& in, QFile& out)
{
    bool ok = out.resize(0);
    while (ok && !in.atEnd()) {
        const QByteArray chunk = in.read(1 << 20);
        ok = !chunk.isEmpty() && out.write(chunk) == chunk.size();
    }
    return ok && out.flush() && ::fsync(out.handle()) == 0;
}

// Keeps the database under the new name: a second link to the same file
// where the file system allows it, a copy otherwise. Owner-only either way.
// The copy reads through source (the database's file), which the caller
// closes only after giving up its lock on the database: closing any
// descriptor of a file drops every lock the process holds on it.
bool KeepDatabase(const QString& databasePath, const QString& keptPath, QFile& source)
{
    const QByteArray from = QFile::encodeName(databasePath);
    const QByteArray to = QFile::encodeName(keptPath);
    if (::link(from.constData(), to.constData()) != 0) {
        QFile out(keptPath);
        const bool copied = source.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly | QIODevice::NewOnly)
            && out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) && CopyBytes(source, out);
        if (!copied) {
            if (out.isOpen())
                out.remove();
            return false;
        }
    }
    if (!QFile::setPermissions(keptPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        QFile::remove(keptPath);
        return false;
    }
    platform::SyncFolderOf(keptPath);
    return true;
}

bool CopyInto(const QString& source, QTemporaryFile& target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly) || !target.open())
        return false;
    const bool ok = CopyBytes(in, target);
    target.close();
    return ok;
}

// The restore's copy beside the database is named apart ("MAIN.MDB.restoring-
// XXXXXX"), so what a killed restore leaves can be told from the user's files.
const QString RestoringInfix = QStringLiteral("restoring-");

const QStringList RequiredTables{QStringLiteral("gtsys"), QStringLiteral("gtlogin")};

// Removes the journals SQLite may leave beside temporary database files
// (a backup's copy, the restore's copies) when something fails on the way.
struct JournalSweep {
    QStringList files;
    ~JournalSweep()
    {
        for (const QString& file : files)
            QFile::remove(file + QStringLiteral("-journal"));
    }
};

} // namespace

bool IsSameFile(const QString& a, const QString& b)
{
    const QString first = QFileInfo(a).canonicalFilePath();
    return !first.isEmpty() && first == QFileInfo(b).canonicalFilePath();
}

void WriteBackup(const std::shared_ptr<platform::Database>& db, const QString& path)
{
    auto temp = FileBeside(path);
    if (!temp)
        throw platform::DbError(QStringLiteral("%1: cannot write there").arg(path));
    const QString copy = temp->fileName();
    // A copy cut short (a full disk) may leave its journal beside it.
    JournalSweep sweep{{copy}};
    // Attached without a key, the copy is keyed with the key the database was
    // opened with, whatever the key file holds by now.
    db->exec(QStringLiteral("ATTACH DATABASE ? AS backup"), {copy});
    platform::AttachedDatabase backup(db, QStringLiteral("backup"));
    // One read transaction: every table copied as of one moment.
    db->exec(QStringLiteral("BEGIN"));
    db->scalar(QStringLiteral("SELECT sqlcipher_export('backup')"));
    db->exec(QStringLiteral("COMMIT"));
    backup.detach();
    if (!RenameOver(copy, path))
        throw platform::DbError(QStringLiteral("%1: cannot replace it").arg(path));
    temp->setAutoRemove(false);
}

namespace {

// Checks the copy of a backup and rebuilds it, from the schema, into
// restoredPath. Restored when the rebuilt database may replace the database.
RestoreResult CheckAndRebuild(const QString& copyPath, const QString& restoredPath, const QByteArray& key)
{
    using R = RestoreResult;
    try {
        {
            std::shared_ptr<platform::Database> candidate;
            try {
                candidate = platform::Database::open(copyPath, key);
            } catch (const platform::DbError& error) {
                // A wrong key and a file that is no database read alike; a
                // damaged one of ours fails further in.
                return error.code() == SQLITE_NOTADB ? R::NotOurs : R::Damaged;
            }
            for (const QString& table : RequiredTables)
                if (!candidate->hasTable(table))
                    return R::NotOurs;
            if (candidate->scalar(QStringLiteral("PRAGMA quick_check")).toString() != QStringLiteral("ok"))
                return R::Damaged;
            if (!DatabaseSetup::ShapeProblems(candidate).isEmpty())
                return R::WrongShape;
        }
        // The rows go into a database made from the schema: whatever else the
        // backup's tables declare (checks, NOT NULL, keys, indexes) stays behind.
        auto restored = platform::Database::create(restoredPath, key);
        try {
            DatabaseSetup::RebuildFrom(restored, copyPath, key);
        } catch (const platform::DbError& error) {
            return (error.code() & 0xff) == SQLITE_CONSTRAINT ? R::WrongShape : R::CopyFailed;
        }
        switch (DatabaseSetup::CheckRoleLogins(restored)) {
        case DatabaseSetup::RoleLogins::Usable:
            return R::Restored;
        case DatabaseSetup::RoleLogins::Missing:
            return R::NoLogins;
        case DatabaseSetup::RoleLogins::UnacceptedCost:
            return R::UnacceptedHashes;
        }
        return R::NoLogins;
    } catch (const platform::DbError&) {
        return R::Damaged;
    }
}

} // namespace

RestoreOutcome RestoreBackup(const QString& backupPath, const std::shared_ptr<platform::Database>& database,
                             const QByteArray& key, const std::function<void()>& closeDatabase)
{
    using R = RestoreResult;
    // Held here: closeDatabase releases the caller's.
    const std::shared_ptr<platform::Database> current = database;
    if (!current)
        return {R::CopyFailed, {}};
    const QString databasePath = current->path();
    if (IsSameFile(backupPath, databasePath))
        return {R::SameFile, {}};
    auto copy = FileBeside(databasePath, RestoringInfix);
    auto restored = FileBeside(databasePath, RestoringInfix);
    if (!copy || !restored)
        return {R::CopyFailed, {}};
    JournalSweep sweep{{copy->fileName(), restored->fileName()}};
    if (!CopyInto(backupPath, *copy))
        return {R::CopyFailed, {}};
    const R checked = CheckAndRebuild(copy->fileName(), restored->fileName(), key);
    if (checked != R::Restored)
        return {checked, {}};
    copy.reset();

    // Nobody else may read or write the database while it is replaced: a row
    // written meanwhile would land in the kept file, not in the restored one.
    QFile keptSource(databasePath); // closed only after the lock is given up
    try {
        current->exec(QStringLiteral("BEGIN EXCLUSIVE"));
    } catch (const platform::DbError& error) {
        const int code = error.code() & 0xff;
        return {code == SQLITE_BUSY || code == SQLITE_LOCKED ? R::DatabaseBusy : R::CopyFailed, {}};
    }
    const auto unlock = [&current] {
        try {
            current->exec(QStringLiteral("ROLLBACK"));
        } catch (const platform::DbError&) {
            // The lock goes with the connection at the latest.
        }
    };
    QFile::setPermissions(restored->fileName(),
                          QFile::permissions(databasePath) | QFile::ReadOwner | QFile::WriteOwner);
    if (closeDatabase)
        closeDatabase();
    const QString kept = KeptName(databasePath);
    if (!KeepDatabase(databasePath, kept, keptSource)) {
        unlock();
        return {R::CopyFailed, {}};
    }
    if (!RenameOver(restored->fileName(), databasePath)) {
        unlock();
        QFile::remove(kept);
        return {R::CopyFailed, {}};
    }
    restored->setAutoRemove(false);
    unlock();
    return {R::Restored, kept};
}

void RemoveStaleCopies(const QString& databasePath, const platform::SingleInstance& lock)
{
    if (!lock.guards(databasePath))
        return;
    const QFileInfo info(databasePath);
    // QTemporaryFile fills the six places with letters and digits.
    const QRegularExpression stale(QStringLiteral("^%1\\.%2[A-Za-z0-9]{6}(-journal)?$")
                                       .arg(QRegularExpression::escape(info.fileName()), RestoringInfix),
                                   QRegularExpression::CaseInsensitiveOption);
    QDir folder = info.absoluteDir();
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden))
        if (stale.match(name).hasMatch())
            folder.remove(name);
}

} // namespace DatabaseBackup
