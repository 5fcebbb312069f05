#pragma once

#include <QString>

#include <memory>

class QLockFile;

namespace platform {

// Refuses a second copy of the program: a lock file in the user's runtime
// folder, held while the program runs. A lock left by a crashed copy is stale
// and taken over.
class SingleInstance {
public:
    explicit SingleInstance(const QString& name = QStringLiteral("guardtour"));
    ~SingleInstance();
    // True when this process now holds the lock (or already held it).
    bool acquire();

private:
    std::unique_ptr<QLockFile> m_lock;
    bool m_held = false;
};

} // namespace platform
