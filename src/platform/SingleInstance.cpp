#include "platform/SingleInstance.h"

#include "platform/Installation.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Rounds of "a symlink was removed" or "the holder removed the file as we
// locked it" before the file counts as undecidable.
constexpr int Attempts = 8;

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The process number is for the administrator's eyes only: the lock does not
// depend on it, so a full disk does not keep the program from starting.
bool WriteProcessNumber(int fd)
{
    const QByteArray pid = QByteArray::number(qint64(::getpid())) + '\n';
    return ::ftruncate(fd, 0) == 0 && ::pwrite(fd, pid.constData(), size_t(pid.size()), 0) == ssize_t(pid.size());
}

} // namespace

SingleInstance::SingleInstance(const QString& databasePath)
    : m_path(LockFileOf(databasePath))
{
}

SingleInstance::~SingleInstance()
{
    if (m_fd < 0)
        return;
    // Removed while still locked, and only if the name is still ours.
    const QByteArray path = QFile::encodeName(m_path);
    struct stat named {};
    if (::lstat(path.constData(), &named) == 0 && named.st_dev == m_device && named.st_ino == m_inode)
        ::unlink(path.constData());
    ::close(m_fd);
}

QString SingleInstance::LockFileOf(const QString& databasePath)
{
    return QFileInfo(databasePath).absoluteFilePath() + QStringLiteral(".lock");
}

SingleInstance::Outcome SingleInstance::acquire()
{
    if (m_fd >= 0)
        return Outcome::Held;
    const QString folder = QFileInfo(m_path).absolutePath();
    if (!QFileInfo(folder).isDir())
        return Outcome::NoFolder;
    if (!ProgramFolderProblem(folder).isEmpty())
        return Outcome::OpenFolder;

    const QByteArray path = QFile::encodeName(m_path);
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        // Never through a symlink: it could point at any file of the user's.
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == ELOOP) {
                if (::unlink(path.constData()) != 0 && errno != ENOENT)
                    return Outcome::Undecided;
                continue;
            }
            struct stat there {};
            return ::lstat(path.constData(), &there) == 0 ? Outcome::Undecided : Outcome::Unavailable;
        }
        struct stat opened {};
        if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
            ::close(fd);
            return Outcome::Undecided;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            return error == EWOULDBLOCK ? Outcome::Running : Outcome::Undecided;
        }
        // The holder removes the file as it ends: a lock taken on a file
        // that no longer bears the name guards nothing.
        struct stat named {};
        if (::lstat(path.constData(), &named) != 0 || !SameFile(named, opened)) {
            ::close(fd);
            continue;
        }
        m_fd = fd;
        m_device = opened.st_dev;
        m_inode = opened.st_ino;
        // A file taken over is owner-only again, and what it held goes.
        ::fchmod(fd, 0600);
        WriteProcessNumber(fd);
        return Outcome::Held;
    }
    return Outcome::Undecided;
}

bool SingleInstance::guards(const QString& databasePath) const
{
    return m_fd >= 0 && LockFileOf(databasePath) == m_path;
}

} // namespace platform
