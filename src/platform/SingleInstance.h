#pragma once

#include <QString>

#include <sys/types.h>

namespace platform {

// One copy of the program per database. The running copy holds the operating
// system's lock on the program folder itself, which ends with the process:
// a name that can be removed or replaced under a running copy cannot guard
// it. Every copy started on that database meets it whatever its environment.
// Beside the database lies the lock file, owner-only, with the holder's
// process number for the administrator's eyes; whatever a killed copy, a
// power cut or a hand left in its place is made anew, never written through.
class SingleInstance {
public:
    enum class Outcome {
        Held,        // this process holds the lock
        Running,     // another copy holds it
        NoFolder,    // the program folder does not exist: there is no database to guard
        OpenFolder,  // the program folder is another user's, or the group or others may write it (ProgramFolderProblem)
        Unavailable, // the lock file cannot be made (the folder cannot be written)
        Unlockable,  // the program folder cannot be locked (a file system without locks)
        Undecided,   // something in the lock file's place cannot be removed
    };

    explicit SingleInstance(const QString& databasePath);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    Outcome acquire();
    // Whether this process holds the lock of the database at databasePath.
    bool guards(const QString& databasePath) const;
    QString lockPath() const { return m_path; }
    // After OpenFolder: the refusal, with the mend, as the folder was judged.
    QString folderProblem() const { return m_folderProblem; }

    // The lock file of the database at databasePath.
    static QString LockFileOf(const QString& databasePath);

private:
    Outcome makeLockFile();
    void release();

    QString m_path;
    QString m_folderProblem;
    int m_folder = -1; // the program folder, open and locked while held
    int m_file = -1;   // the lock file this copy made
    dev_t m_device = 0;
    ino_t m_inode = 0;
};

} // namespace platform
