#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <ostream>
#include <vector>

#include <sys/types.h>

// What a power cut, a killed copy, another program or a hand may leave in the
// place of the single-instance lock file: the one table that the program's
// start and the database tool are both checked against.
struct LockLeftover {
    const char* what;
    // Leaves it at lock; elsewhere is a path of the user's outside the
    // program folder, database the database file beside the lock.
    std::function<bool(const QString& lock, const QString& elsewhere, const QString& database)> leave;
};
const std::vector<LockLeftover>& LockLeftovers();

// What may be done to the lock file of a running copy (the first row does
// nothing), with the same paths: none of it may let a second copy in.
const std::vector<LockLeftover>& LiveLockChanges();

// A file as it was when taken (or that there was none): what a leftover
// points at or shares its content with must stay so.
struct FileState {
    bool exists = false;
    QByteArray contents;
    mode_t mode = 0;

    static FileState Of(const QString& path);
    bool operator==(const FileState&) const = default;
};

inline void PrintTo(const FileState& state, std::ostream* out)
{
    if (!state.exists)
        *out << "nothing";
    else
        *out << "mode " << std::oct << state.mode << std::dec << ", contents \""
             << state.contents.toPercentEncoding(" ").toStdString() << '"';
}
