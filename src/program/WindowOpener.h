#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace program {

// How one window opens another by its name (the window catalogue's key, e.g.
// "FrmDtys"): the shell, which knows every window, installs the opener at
// start, so the windows below it need not know the catalogue.
using WindowOpener = std::function<void(const QString& windowName, QWidget* parent)>;

// Opens the named window modally through the installed opener and returns
// when it has closed; nothing happens while none is installed.
void OpenWindow(const QString& windowName, QWidget* parent);

void SetWindowOpener(WindowOpener opener);

} // namespace program
