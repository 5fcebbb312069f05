#pragma once

#include <QString>

#include <functional>

namespace platform {

// Opens a file with the desktop's default application (a spreadsheet, a help
// file), started directly, without a shell, and not awaited. Whether an
// application took the file is known only once the opener has ended: then
// opened (when given) is called with the answer, on the user-interface
// thread; at once with false when no opener could be started.
void OpenWithDesktop(const QString& path, std::function<void(bool opened)> opened = {});

// Tests: called instead of starting anything; its answer goes to opened at once.
void SetDesktopOpener(std::function<bool(const QString& path)> opener);

} // namespace platform
