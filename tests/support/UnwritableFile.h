#pragma once

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

// Keeps a file from being written or removed by this process, as a file of
// another user would be: for the superuser, whom no mode stops, by the
// immutable attribute; otherwise by taking the write right from the file and
// its folder. Undone when it goes, so the test's folder can be removed.
// made() is false where neither can be done (the superuser on a file system
// without the attribute).
class UnwritableFile {
public:
    explicit UnwritableFile(const QString& path)
        : m_path(QFile::encodeName(path))
        , m_folder(QFileInfo(path).absolutePath())
    {
        if (::geteuid() == 0) {
            m_immutable = SetImmutable(true);
            m_made = m_immutable;
            return;
        }
        m_folderPermissions = QFile::permissions(m_folder);
        m_made = QFile::setPermissions(path, QFileDevice::ReadOwner)
                 && QFile::setPermissions(m_folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    }
    ~UnwritableFile()
    {
        if (m_immutable)
            SetImmutable(false);
        else
            QFile::setPermissions(m_folder, m_folderPermissions);
    }
    UnwritableFile(const UnwritableFile&) = delete;
    UnwritableFile& operator=(const UnwritableFile&) = delete;

    bool made() const { return m_made; }

private:
    bool SetImmutable(bool on) const
    {
        const int fd = ::open(m_path.constData(), O_RDONLY);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return done;
    }

    QByteArray m_path;
    QString m_folder;
    QFile::Permissions m_folderPermissions;
    bool m_made = false;
    bool m_immutable = false;
};
