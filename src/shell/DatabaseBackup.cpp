#include "shell/DatabaseBackup.h"

#include "shell/DatabaseSetup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace DatabaseBackup {

namespace {

// A file beside target that is renamed over it when finished, and removed
// when anything fails on the way.
std::unique_ptr<QTemporaryFile> FileBeside(const QString& target)
{
    const QFileInfo info(target);
    auto file = std::make_unique<QTemporaryFile>(info.absoluteDir().filePath(info.fileName() + QStringLiteral(".XXXXXX")));
    if (!file->open())
        return nullptr;
    file->close();
    return file;
}

bool RenameOver(const QString& from, const QString& to)
{
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(from).toStdString(), QFile::encodeName(to).toStdString(), error);
    return !error;
}

bool CopyInto(const QString& source, QTemporaryFile& target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly) || !target.open())
        return false;
    bool ok = target.resize(0);
    while (ok && !in.atEnd()) {
        const QByteArray chunk = in.read(1 << 20);
        ok = !chunk.isEmpty() && target.write(chunk) == chunk.size();
    }
    ok = ok && target.flush() && ::fsync(target.handle()) == 0;
    target.close();
    return ok;
}

const QStringList RequiredTables{QStringLiteral("gtsys"), QStringLiteral("gtlogin")};

} // namespace

bool IsSameFile(const QString& a, const QString& b)
{
    const QString first = QFileInfo(a).canonicalFilePath();
    return !first.isEmpty() && first == QFileInfo(b).canonicalFilePath();
}

void WriteBackup(const std::shared_ptr<platform::Database>& db, const QByteArray& key, const QString& path)
{
    auto temp = FileBeside(path);
    if (!temp)
        throw platform::DbError(QStringLiteral("%1: cannot write there").arg(path));
    {
        // Keyed like the database, so the copy opens with the installation's key.
        auto copy = platform::Database::create(temp->fileName(), key);
        sqlite3_backup* backup = sqlite3_backup_init(copy->handle(), "main", db->handle(), "main");
        if (!backup)
            throw platform::DbError(copy->lastErrorText(), sqlite3_errcode(copy->handle()));
        sqlite3_backup_step(backup, -1);
        const int rc = sqlite3_backup_finish(backup);
        if (rc != SQLITE_OK)
            throw platform::DbError(copy->lastErrorText(), rc);
    }
    if (!RenameOver(temp->fileName(), path))
        throw platform::DbError(QStringLiteral("%1: cannot replace it").arg(path));
    temp->setAutoRemove(false);
}

RestoreResult RestoreBackup(const QString& backupPath, const QString& databasePath, const QByteArray& key,
                            const std::function<void()>& closeDatabase)
{
    if (IsSameFile(backupPath, databasePath))
        return RestoreResult::SameFile;
    auto temp = FileBeside(databasePath);
    if (!temp || !CopyInto(backupPath, *temp))
        return RestoreResult::CopyFailed;

    try {
        std::shared_ptr<platform::Database> candidate;
        try {
            candidate = platform::Database::open(temp->fileName(), key);
        } catch (const platform::DbError& error) {
            // A wrong key and a file that is no database read alike; a
            // damaged one of ours fails further in.
            return error.code() == SQLITE_NOTADB ? RestoreResult::NotOurs : RestoreResult::Damaged;
        }
        for (const QString& table : RequiredTables)
            if (!candidate->hasTable(table))
                return RestoreResult::NotOurs;
        if (candidate->scalar(QStringLiteral("PRAGMA quick_check")).toString() != QStringLiteral("ok"))
            return RestoreResult::Damaged;
        DatabaseSetup::ApplySchema(candidate);
    } catch (const platform::DbError&) {
        return RestoreResult::Damaged;
    }

    QFile::setPermissions(temp->fileName(), QFile::permissions(databasePath) | QFile::ReadOwner | QFile::WriteOwner);
    if (closeDatabase)
        closeDatabase();
    if (!RenameOver(temp->fileName(), databasePath))
        return RestoreResult::CopyFailed;
    temp->setAutoRemove(false);
    return RestoreResult::Restored;
}

} // namespace DatabaseBackup
