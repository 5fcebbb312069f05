/*
 * Writes, reads and removes small files through POSIX calls, with each change flushed to disk
 * before the call returns. WriteNewPrivateFile and ReadPrivateFile both move bytes through
 * Transfer. Writing and removing end with SyncFolderOf, which flushes the folder entry after the
 * file itself.
 */
#include "platform/DiskSync.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Repeats a read or write of `size` bytes until all are done, the end is
// reached or it fails; step moves the bytes from `done` on. The bytes done.
template <typename Step>
qsizetype Transfer(qsizetype size, Step step)
{
    qsizetype done = 0;
    while (done < size) {
        const ssize_t n = step(done);
        // An interrupted call is tried again from the same offset rather than treated as a
        // failure.
        if (n < 0 && errno == EINTR)
            continue;
        // Zero stops the loop too: end of file on a read, no progress on a write.
        if (n <= 0)
            break;
        done += n;
    }
    return done;
}

} // namespace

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
    // O_EXCL fails with EEXIST on any existing name, a link included. Mode 0600 holds from
    // creation, so the file never has group or other permissions, not even while still empty.
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno == EEXIST ? NewFile::Exists : NewFile::CannotCreate;
    const qsizetype written = Transfer(data.size(), [&](qsizetype done) {
        return ::write(fd, data.constData() + done, static_cast<size_t>(data.size() - done));
    });
    // fsync runs only when every byte was written. The folder is flushed only after the file, so
    // the new name is never made durable before its content.
    const bool whole = written == data.size() && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!whole || !closed || !SyncFolderOf(path)) {
        ::unlink(native.constData());
        return NewFile::CutShort;
    }
    return NewFile::Written;
}

PrivateFile ReadPrivateFile(const QString& path, qint64 maxBytes, QByteArray& bytes)
{
    bytes.clear();
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ELOOP ? PrivateFile::NotPrivate : PrivateFile::CannotRead;
    struct stat info {};
    PrivateFile result = PrivateFile::Read;
    // fstat on the open descriptor judges the very file that will be read, not whatever the path
    // names by then.
    if (::fstat(fd, &info) != 0)
        result = PrivateFile::CannotRead;
    else if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid() || (info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        result = PrivateFile::NotPrivate;
    else if (info.st_size > maxBytes)
        result = PrivateFile::TooLarge;
    if (result == PrivateFile::Read) {
        bytes.resize(static_cast<qsizetype>(info.st_size));
        const qsizetype got = Transfer(bytes.size(), [&](qsizetype done) {
            return ::read(fd, bytes.data() + done, static_cast<size_t>(bytes.size() - done));
        });
        // Exactly st_size bytes are read, so a file that shrank since fstat reads short and is
        // refused.
        if (got != bytes.size())
            result = PrivateFile::CannotRead;
    }
    ::close(fd);
    if (result != PrivateFile::Read)
        bytes.clear();
    return result;
}

bool RemoveFileSynced(const QString& path)
{
    if (::unlink(QFile::encodeName(path).constData()) != 0 && errno != ENOENT)
        return false;
    // The flush's result does not change the answer, and a file that was already missing (ENOENT)
    // also counts as removed.
    SyncFolderOf(path);
    return true;
}

} // namespace platform
