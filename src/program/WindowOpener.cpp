/*
 * Holds one program-wide window opener in a function-local static; OpenWindow forwards to it only
 * once one has been set.
 */
#include "program/WindowOpener.h"

namespace program {

namespace {
WindowOpener& Opener()
{
    static WindowOpener opener;
    return opener;
}
} // namespace

void OpenWindow(const QString& windowName, QWidget* parent)
{
    if (Opener())
        Opener()(windowName, parent);
}

void SetWindowOpener(WindowOpener opener)
{
    Opener() = std::move(opener);
}

} // namespace program
