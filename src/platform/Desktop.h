#pragma once

#include <QString>

#include <functional>

namespace platform {

// Opens a file with the desktop's default application (a spreadsheet, a help
// file), started directly, without a shell, and not awaited. Returns false
// when no opener could be started.
bool OpenWithDesktop(const QString& path);

// Tests: called instead of starting anything.
void SetDesktopOpener(std::function<bool(const QString& path)> opener);

} // namespace platform
