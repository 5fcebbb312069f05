#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <map>

// The folders stand in layers: platform at the bottom, link and program on
// it, the feature folders above, and the shell, which makes every window, on
// top. An include that points up would tie a lower layer to what stands on it.
TEST(SourceLayers, IncludesPointDownward)
{
    const QDir src(QStringLiteral(GUARDTOUR_SOURCE_DIR "/src"));
    // What each lower folder may include; every folder but shell may include
    // anything but shell.
    const std::map<QString, QStringList> allowed = {
        {QStringLiteral("platform"), {QStringLiteral("platform")}},
        {QStringLiteral("link"), {QStringLiteral("link"), QStringLiteral("platform")}},
        {QStringLiteral("program"), {QStringLiteral("program"), QStringLiteral("platform")}},
    };
    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s+\"([a-z]+)/"));
    QStringList upward;
    int files = 0;
    QDirIterator it(src.path(), {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = src.relativeFilePath(it.next());
        const QString folder = path.section(QLatin1Char('/'), 0, 0);
        if (folder == QLatin1String("shell") || !path.contains(QLatin1Char('/')))
            continue; // the top: the shell and main.cpp
        QFile file(src.filePath(path));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        ++files;
        int line = 0;
        while (!file.atEnd()) {
            ++line;
            const auto match = include.match(QString::fromUtf8(file.readLine()));
            if (!match.hasMatch())
                continue;
            const QString target = match.captured(1);
            const auto rule = allowed.find(folder);
            if (target == QLatin1String("shell") || (rule != allowed.end() && !rule->second.contains(target)))
                upward << QStringLiteral("%1:%2 includes %3/").arg(path).arg(line).arg(target);
        }
    }
    EXPECT_GT(files, 100);
    EXPECT_TRUE(upward.isEmpty()) << upward.join(QLatin1Char('\n')).toStdString();
}
