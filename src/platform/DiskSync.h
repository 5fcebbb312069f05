#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// Flushes a folder's entries to disk, so that a file created or renamed in it
// survives a power cut. False when the folder could not be flushed.
bool SyncFolder(const QString& folder);
// The same for the folder that holds the file.
bool SyncFolderOf(const QString& file);

// Creates a file owner-only from its first byte, writes the data whole and
// flushes the file and its folder entry to disk. Never replaces a file:
// Exists when there is one of that name. When the file was made but could not
// be written whole (CutShort), it is removed again.
enum class NewFile { Written, Exists, CannotCreate, CutShort };
NewFile WriteNewPrivateFile(const QString& path, const QByteArray& data);

// Reads a file that only this user may write, as WriteNewPrivateFile makes
// them, without following a link and without blocking on anything that is not
// a plain file. NotPrivate: a link, not a plain file, another user's, or
// writable by others; TooLarge: more than maxBytes.
enum class PrivateFile { Read, NotPrivate, CannotRead, TooLarge };
PrivateFile ReadPrivateFile(const QString& path, qint64 maxBytes, QByteArray& bytes);

// Removes a file and flushes its folder, so that the removal survives a
// power cut. False when the file is still there.
bool RemoveFileSynced(const QString& path);

} // namespace platform
