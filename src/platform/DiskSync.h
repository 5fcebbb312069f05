#pragma once

#include <QString>

namespace platform {

// Flushes a folder's entries to disk, so that a file created or renamed in it
// survives a power cut. False when the folder could not be flushed.
bool SyncFolder(const QString& folder);
// The same for the folder that holds the file.
bool SyncFolderOf(const QString& file);

} // namespace platform
