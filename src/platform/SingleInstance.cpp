#include "platform/SingleInstance.h"

#include <QFileInfo>
#include <QLockFile>

#include <sys/stat.h>

namespace platform {

SingleInstance::SingleInstance(const QString& databasePath)
    : m_path(LockFileOf(databasePath))
    , m_lock(std::make_unique<QLockFile>(m_path))
{
    // QLockFile removes a lock whose process no longer runs; a running copy
    // never ages out.
    m_lock->setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::LockFileOf(const QString& databasePath)
{
    return QFileInfo(databasePath).absoluteFilePath() + QStringLiteral(".lock");
}

SingleInstance::Outcome SingleInstance::acquire()
{
    if (m_held)
        return Outcome::Held;
    if (!QFileInfo(QFileInfo(m_path).absolutePath()).isDir())
        return Outcome::NoFolder;
    // Owner-only from its first byte; start-up runs before any other thread
    // makes files.
    const mode_t previous = ::umask(077);
    m_held = m_lock->tryLock(0);
    ::umask(previous);
    if (m_held)
        return Outcome::Held;
    return m_lock->error() == QLockFile::LockFailedError ? Outcome::Running : Outcome::Unavailable;
}

bool SingleInstance::guards(const QString& databasePath) const
{
    return m_held && LockFileOf(databasePath) == m_path;
}

} // namespace platform
