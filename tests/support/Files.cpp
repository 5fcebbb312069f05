/*
 * Small file helpers for tests that read, write and inspect paths, each giving a plain marker
 * instead of an error: "(unreadable)", false or 0.
 */
#include "support/Files.h"

#include <QFile>

#include <sys/stat.h>

QByteArray FileContents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

mode_t ModeAt(const QString& path)
{
    struct stat info {};
    // lstat reports a symlink itself; a mode of 0 can only mean that lstat failed, since any entry
    // has type bits.
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode : 0;
}

int LinksAt(const QString& path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_nlink) : 0;
}

ino_t InodeAt(const QString& path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

bool SomethingAt(const QString& path)
{
    return ModeAt(path) != 0;
}
