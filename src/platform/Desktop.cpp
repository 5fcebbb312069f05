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

void OpenWithDesktop(const QString& path, std::function<void(bool opened)> opened)
{
    if (!opened)
        opened = [](bool) {};
    if (Opener()) {
        opened(Opener()(path));
        return;
    }
    // xdg-open gets the path as its one argument; no shell sees it. It ends
    // with a failure when no application takes the file. The process has no
    // parent: it is not ended with a window, nor when the program ends.
    auto* opener = new QProcess;
    opener->setProgram(QStringLiteral("xdg-open"));
    opener->setArguments({QFileInfo(path).absoluteFilePath()});
    opener->setProcessChannelMode(QProcess::ForwardedChannels);
    opener->setStandardInputFile(QProcess::nullDevice());
    QObject::connect(opener, &QProcess::finished, opener, [opener, opened](int code, QProcess::ExitStatus status) {
        opened(status == QProcess::NormalExit && code == 0);
        opener->deleteLater();
    });
    QObject::connect(opener, &QProcess::errorOccurred, opener, [opener, opened](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        opened(false);
        opener->deleteLater();
    });
    opener->start();
}

void SetDesktopOpener(std::function<bool(const QString& path)> opener)
{
    Opener() = std::move(opener);
}

} // namespace platform
