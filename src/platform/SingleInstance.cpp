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

// Rounds of "something was left in the lock file's place" before it counts
// as undecidable.
constexpr int Attempts = 8;

// The process number is for the administrator's eyes only: the lock does not
// depend on it, so a full disk does not keep the program from starting.
void WriteProcessNumber(int fd)
{
    const QByteArray pid = QByteArray::number(qint64(::getpid())) + '\n';
    (void)::pwrite(fd, pid.constData(), size_t(pid.size()), 0);
}

// A copy of an earlier build guards by its lock on the lock file alone: it
// is told apart by that lock, and kept out by the same lock on ours.
bool LockedByAnEarlierBuild(const char* path, const struct stat& there)
{
    // Opened to be locked only, never written: a second name of another
    // file has more than one link and is not opened at all.
    if (!S_ISREG(there.st_mode) || there.st_nlink != 1)
        return false;
    const int fd = ::open(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat opened {};
    const bool held = ::fstat(fd, &opened) == 0 && opened.st_dev == there.st_dev && opened.st_ino == there.st_ino
                      && ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

} // namespace

SingleInstance::SingleInstance(const QString& databasePath)
    : m_path(LockFileOf(databasePath))
{
}

SingleInstance::~SingleInstance()
{
    release();
}

QString SingleInstance::LockFileOf(const QString& databasePath)
{
    return QFileInfo(databasePath).absoluteFilePath() + QStringLiteral(".lock");
}

SingleInstance::Outcome SingleInstance::acquire()
{
    if (m_folder >= 0)
        return Outcome::Held;
    const QString folder = QFileInfo(m_path).absolutePath();
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? Outcome::NoFolder : Outcome::Unavailable;
    // Judged on the folder that is locked, before the lock is taken.
    struct stat info {};
    const bool judged = ::fstat(fd, &info) == 0;
    m_folderProblem = judged ? ProgramFolderProblem(folder, info) : ProgramFolderProblem(folder);
    if (!judged || !m_folderProblem.isEmpty()) {
        ::close(fd);
        return Outcome::OpenFolder;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        return error == EWOULDBLOCK ? Outcome::Running : Outcome::Unlockable;
    }
    m_folder = fd;
    const Outcome made = makeLockFile();
    if (made != Outcome::Held)
        release();
    return made;
}

SingleInstance::Outcome SingleInstance::makeLockFile()
{
    const QByteArray path = QFile::encodeName(m_path);
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        // Always a new file: whatever is in its place is removed, never
        // followed or written through.
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
                ::close(fd); // an earlier build's copy took it meanwhile: it holds it now
                return Outcome::Running;
            }
            struct stat made {};
            ::fstat(fd, &made);
            m_file = fd;
            m_device = made.st_dev;
            m_inode = made.st_ino;
            ::fchmod(fd, 0600);
            WriteProcessNumber(fd);
            return Outcome::Held;
        }
        if (errno != EEXIST)
            return Outcome::Unavailable;
        // Left by a copy that has ended (this one holds the folder): it goes,
        // whatever it is, unless it is a folder.
        struct stat there {};
        if (::lstat(path.constData(), &there) == 0) {
            if (LockedByAnEarlierBuild(path.constData(), there))
                return Outcome::Running;
            if (::unlink(path.constData()) != 0 && errno != ENOENT)
                return Outcome::Undecided;
        }
    }
    return Outcome::Undecided;
}

void SingleInstance::release()
{
    if (m_file >= 0) {
        // Removed while still locked, and only if the name is still ours.
        const QByteArray path = QFile::encodeName(m_path);
        struct stat named {};
        if (::lstat(path.constData(), &named) == 0 && named.st_dev == m_device && named.st_ino == m_inode)
            ::unlink(path.constData());
        ::close(m_file);
        m_file = -1;
    }
    if (m_folder >= 0) {
        ::close(m_folder);
        m_folder = -1;
    }
}

bool SingleInstance::guards(const QString& databasePath) const
{
    return m_folder >= 0 && LockFileOf(databasePath) == m_path;
}

} // namespace platform
