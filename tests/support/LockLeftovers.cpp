/*
 * Builds the two tables of things left at, or done to, a single-instance lock path, and a snapshot
 * of a file to compare before and after. Each row's leave function gets the lock path, a path
 * outside the program folder and the database path, and returns whether it managed to set the
 * scene. FileState::Of records whether a file exists, its contents and its mode.
 */
#include "support/LockLeftovers.h"

#include "support/Files.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Gives target a second name; link fails when that name already exists.
bool HardLink(const QString& target, const QString& name)
{
    return ::link(QFile::encodeName(target).constData(), QFile::encodeName(name).constData()) == 0;
}

} // namespace

const std::vector<LockLeftover>& LockLeftovers()
{
    using Paths = const QString&;
    // Built once on the first call and shared by every caller.
    static const std::vector<LockLeftover> table = {
        {"an empty file", [](Paths lock, Paths, Paths) { return WriteFile(lock, {}); }},
        {"other text", [](Paths lock, Paths, Paths) { return WriteFile(lock, "not a lock\n\x01\xff"); }},
        // A process number that runs proves nothing.
        {"the number of a running process", [](Paths lock, Paths, Paths) { return WriteFile(lock, "1\n"); }},
        {"a file others may read",
         [](Paths lock, Paths, Paths) {
             // 0644 lets group and others read the file.
             return WriteFile(lock, "123\n") && ::chmod(QFile::encodeName(lock).constData(), 0644) == 0;
         }},
        // A symlink is removed, never followed: what it points at stays as it was.
        {"a dangling symlink", [](Paths lock, Paths elsewhere, Paths) { return QFile::link(elsewhere, lock); }},
        {"a symlink to a file",
         [](Paths lock, Paths elsewhere, Paths) {
             return WriteFile(elsewhere, "the user's own file\n") && QFile::link(elsewhere, lock);
         }},
        // A second name of a file is never written through.
        {"a hard link to a file",
         [](Paths lock, Paths elsewhere, Paths) {
             return WriteFile(elsewhere, "the user's own file\n") && HardLink(elsewhere, lock);
         }},
        {"a hard link to the database", [](Paths lock, Paths, Paths database) { return HardLink(database, lock); }},
    };
    return table;
}

const std::vector<LockLeftover>& LiveLockChanges()
{
    using Paths = const QString&;
    // Captured by copy into the rows that delete the lock.
    const auto remove = [](Paths lock) { return QFile::remove(lock); };
    static const std::vector<LockLeftover> table = {
        {"nothing", [](Paths, Paths, Paths) { return true; }},
        {"emptied", [](Paths lock, Paths, Paths) { return WriteFile(lock, {}); }},
        {"overwritten", [](Paths lock, Paths, Paths) { return WriteFile(lock, "other text\n"); }},
        {"deleted", [=](Paths lock, Paths, Paths) { return remove(lock); }},
        {"replaced by another file",
         [](Paths lock, Paths, Paths) {
             // rename puts the new file in the lock's place in one step, so the name is never
             // missing while it is replaced.
             const QString other = lock + QStringLiteral(".new");
             return WriteFile(other, "4242\n")
                    && ::rename(QFile::encodeName(other).constData(), QFile::encodeName(lock).constData()) == 0;
         }},
        {"replaced by a symlink",
         [=](Paths lock, Paths elsewhere, Paths) {
             // The lock is removed first, since link fails on an existing name.
             return remove(lock) && WriteFile(elsewhere, "the user's own file\n") && QFile::link(elsewhere, lock);
         }},
        {"replaced by a hard link to the database",
         [=](Paths lock, Paths, Paths database) { return remove(lock) && HardLink(database, lock); }},
    };
    return table;
}

FileState FileState::Of(const QString& path)
{
    // QFile::exists follows symlinks, so a dangling symlink counts as nothing here; for a symlink
    // to a file, the contents come from its target while ModeAt gives the link's own mode.
    if (!QFile::exists(path))
        return {};
    return {true, FileContents(path), ModeAt(path)};
}
