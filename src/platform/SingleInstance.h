#pragma once

#include <QString>

#include <sys/types.h>

namespace platform {

// One copy of the program per database: a lock file beside the database,
// owner-only, held while the program runs. It lies in the program folder, so
// every copy started on that database meets it whatever its environment (its
// runtime or temporary folder). The running copy also holds the operating
// system's lock on the file, which ends with the process: a file without it
// (left by a killed copy or a power cut, whatever it holds) is taken over.
class SingleInstance {
public:
    enum class Outcome {
        Held,        // this process holds the lock
        Running,     // another copy holds it
        NoFolder,    // the program folder does not exist: there is no database to guard
        OpenFolder,  // the group or others may write the program folder (ProgramFolderProblem)
        Unavailable, // the lock file cannot be made (the folder cannot be written)
        Undecided,   // something in the lock file's place cannot be opened, locked or removed
    };

    explicit SingleInstance(const QString& databasePath);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    Outcome acquire();
    // Whether this process holds the lock of the database at databasePath.
    bool guards(const QString& databasePath) const;
    QString lockPath() const { return m_path; }

    // The lock file of the database at databasePath.
    static QString LockFileOf(const QString& databasePath);

private:
    QString m_path;
    int m_fd = -1; // open and locked while held
    dev_t m_device = 0;
    ino_t m_inode = 0;
};

} // namespace platform
