/*
 * Finds a user without root's power over files and acts as that user. Find picks this process's
 * effective user when it is not root, and otherwise the "nobody" account. own and reach prepare
 * files for that user, and run executes a function as it, either in this process or in a forked
 * child that drops root and sends its result back through a pipe. When the user is the process's
 * own, own, reach and run make no system calls.
 */
#include "support/PlainUser.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::optional<struct passwd> Nobody()
{
    const struct passwd* entry = ::getpwnam("nobody");
    // A "nobody" with uid 0 would keep root's power, so it counts as absent.
    if (!entry || entry->pw_uid == 0)
        return std::nullopt;
    return *entry;
}

} // namespace

std::optional<PlainUser> PlainUser::Find()
{
    if (::geteuid() != 0)
        return PlainUser(::geteuid(), ::getegid(), true);
    const auto nobody = Nobody();
    if (!nobody)
        return std::nullopt;
    return PlainUser(nobody->pw_uid, nobody->pw_gid, false);
}

bool PlainUser::own(const QString& path) const
{
    return m_inProcess || ::chown(QFile::encodeName(path).constData(), m_uid, m_gid) == 0;
}

bool PlainUser::reach(const QString& path) const
{
    if (m_inProcess)
        return true;
    // Only the test's own folders are opened; those above them must be open already.
    const QString temporary = QFileInfo(QDir::tempPath()).canonicalFilePath();
    // Walks from the folder of path up through each parent, using canonical paths so the
    // comparison with the temporary folder sees real locations. QFileInfo("/").path() is "/"
    // again, so the break below ends the walk.
    for (QString folder = QFileInfo(QFileInfo(path).absolutePath()).canonicalFilePath(); !folder.isEmpty();
         folder = QFileInfo(folder).path()) {
        const QByteArray native = QFile::encodeName(folder);
        struct stat info {};
        if (::stat(native.constData(), &info) != 0)
            return false;
        if ((info.st_mode & S_IXOTH) == 0) {
            // Only folders under the temporary root get the search bit for others, with their
            // other mode bits kept. A closed folder elsewhere, or a failed chmod, makes path
            // unreachable.
            if (!folder.startsWith(temporary + QLatin1Char('/')) || ::chmod(native.constData(), (info.st_mode & 07777) | S_IXOTH) != 0)
                return false;
        }
        if (folder == QLatin1String("/"))
            break;
    }
    return true;
}

std::optional<QByteArray> PlainUser::run(const std::function<QByteArray()>& body) const
{
    if (m_inProcess)
        return body();
    int ends[2];
    if (::pipe(ends) != 0)
        return std::nullopt;
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(ends[0]);
        ::close(ends[1]);
        return std::nullopt;
    }
    if (child == 0) {
        ::close(ends[0]);
        // Groups are dropped before the gid, and the gid before the uid, because after setuid the
        // child could no longer change them. The geteuid check confirms the switch held.
        if (::setgroups(0, nullptr) != 0 || ::setgid(m_gid) != 0 || ::setuid(m_uid) != 0 || ::geteuid() != m_uid)
            ::_exit(2);
        QByteArray result;
        try {
            result = body();
        } catch (...) {
            ::_exit(3);
        }
        // A write may take only part of the bytes, so the loop resumes from where the last write
        // stopped.
        for (qsizetype done = 0; done < result.size();) {
            const ssize_t written = ::write(ends[1], result.constData() + done, size_t(result.size() - done));
            if (written <= 0)
                ::_exit(4);
            done += written;
        }
        // No destructor of the test's runs here: its folders belong to the parent.
        ::_exit(0);
    }
    ::close(ends[1]);
    QByteArray result;
    char buffer[4096];
    // Reading stops at end of file, which comes once the child closes its end by exiting. A read
    // interrupted by a signal is retried, and any other error stops reading.
    for (ssize_t got; (got = ::read(ends[0], buffer, sizeof buffer)) != 0;) {
        if (got > 0)
            result.append(buffer, got);
        else if (errno != EINTR)
            break;
    }
    ::close(ends[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // The bytes count only after a normal exit with code 0. A death by signal or the codes 2 to 4
    // give nothing, even if bytes arrived.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return result;
}
