#pragma once

#include <QByteArray>
#include <QString>

#include <sys/types.h>

// Files as a test writes and inspects them, symlinks taken as they stand.

// The contents of a file, or "(unreadable)".
QByteArray FileContents(const QString& path);
// Whether the file was written with all of bytes.
bool WriteFile(const QString& path, const QByteArray& bytes);
// The mode of what is at path itself (a symlink is not followed); 0: nothing.
mode_t ModeAt(const QString& path);
// The number of names of what is at path; 0: nothing.
int LinksAt(const QString& path);
// The file system's number of what is at path itself; 0: nothing.
ino_t InodeAt(const QString& path);
// Whether anything is at path, a dangling symlink included.
bool SomethingAt(const QString& path);
