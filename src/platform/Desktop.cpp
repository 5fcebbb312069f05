#include "platform/Desktop.h"

#include <QFileInfo>
#include <QProcess>

namespace platform {

namespace {
std::function<bool(const QString&)>& Opener()
{
    static std::function<bool(const QString&)> opener;
    return opener;
}
} // namespace

bool OpenWithDesktop(const QString& path)
{
    if (Opener())
        return Opener()(path);
    // xdg-open gets the path as its one argument; no shell sees it.
    return QProcess::startDetached(QStringLiteral("xdg-open"), {QFileInfo(path).absoluteFilePath()});
}

void SetDesktopOpener(std::function<bool(const QString& path)> opener)
{
    Opener() = std::move(opener);
}

} // namespace platform
