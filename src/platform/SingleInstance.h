#pragma once

#include <QString>

#include <memory>

class QLockFile;

namespace platform {

// One copy of the program per database: a lock file beside the database,
// owner-only, held while the program runs. It lies in the program folder, so
// every copy started on that database meets it whatever its environment (its
// runtime or temporary folder). A lock left by a crashed copy is stale and
// taken over.
class SingleInstance {
public:
    enum class Outcome {
        Held,        // this process holds the lock
        Running,     // another copy holds it
        NoFolder,    // the program folder does not exist: there is no database to guard
        Unavailable, // the lock file cannot be made (the folder cannot be written)
    };

    explicit SingleInstance(const QString& databasePath);
    ~SingleInstance();

    Outcome acquire();
    // Whether this process holds the lock of the database at databasePath.
    bool guards(const QString& databasePath) const;
    QString lockPath() const { return m_path; }

    // The lock file of the database at databasePath.
    static QString LockFileOf(const QString& databasePath);

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
    bool m_held = false;
};

} // namespace platform
