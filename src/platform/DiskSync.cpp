#include "platform/DiskSync.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace platform {

bool SyncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

bool SyncFolderOf(const QString& file)
{
    return SyncFolder(QFileInfo(file).absolutePath());
}

NewFile WriteNewPrivateFile(const QString& path, const QByteArray& data)
{
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno == EEXIST ? NewFile::Exists : NewFile::CannotCreate;
    qsizetype written = 0;
    while (written < data.size()) {
        const ssize_t n = ::write(fd, data.constData() + written, static_cast<size_t>(data.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        written += n;
    }
    const bool whole = written == data.size() && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!whole || !closed || !SyncFolderOf(path)) {
        ::unlink(native.constData());
        return NewFile::CutShort;
    }
    return NewFile::Written;
}

bool RemoveFileSynced(const QString& path)
{
    if (::unlink(QFile::encodeName(path).constData()) != 0 && errno != ENOENT)
        return false;
    SyncFolderOf(path);
    return true;
}

} // namespace platform
