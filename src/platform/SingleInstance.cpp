#include "platform/SingleInstance.h"

#include "platform/Installation.h"

#include <QDir>
#include <QLockFile>

namespace platform {

SingleInstance::SingleInstance(const QString& name)
    : m_lock(std::make_unique<QLockFile>(QDir(RuntimeFolder()).filePath(name + QStringLiteral(".lock"))))
{
    // QLockFile removes a lock whose process no longer runs; a running copy
    // never ages out.
    m_lock->setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::acquire()
{
    if (!m_held)
        m_held = m_lock->tryLock(0);
    return m_held;
}

} // namespace platform
