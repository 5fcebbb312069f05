#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <map>

// The folders stand in layers: platform at the bottom, link and program on
// it, the feature folders above in three rows (registration and plans, then
// records and checks, then map and display), and the shell, which makes every
// window, on top. A folder includes its own headers and those of the layers
// below it, never those beside or above it: an include that points up would
// tie a lower layer to what stands on it.
TEST(SourceLayers, IncludesPointDownward)
{
    const QDir src(QStringLiteral(GUARDTOUR_SOURCE_DIR "/src"));
    const std::map<QString, int> layer = {
        {QStringLiteral("platform"), 0},
        {QStringLiteral("link"), 1},
        {QStringLiteral("program"), 1},
        {QStringLiteral("registration"), 2},
        {QStringLiteral("plans"), 2},
        {QStringLiteral("records"), 3},
        {QStringLiteral("checks"), 3},
        {QStringLiteral("map"), 4},
        {QStringLiteral("display"), 4},
        {QStringLiteral("shell"), 5},
    };
    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s+\"([a-z]+)/"));
    QStringList wrong;
    int files = 0;
    QDirIterator it(src.path(), {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = src.relativeFilePath(it.next());
        if (!path.contains(QLatin1Char('/')))
            continue; // main.cpp, which starts the shell
        const QString folder = path.section(QLatin1Char('/'), 0, 0);
        const auto from = layer.find(folder);
        if (from == layer.end()) {
            wrong << QStringLiteral("%1 lies in a folder of no layer").arg(path);
            continue;
        }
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
            const auto to = layer.find(target);
            if (target != folder && (to == layer.end() || to->second >= from->second))
                wrong << QStringLiteral("%1:%2 includes %3/").arg(path).arg(line).arg(target);
        }
    }
    EXPECT_GT(files, 100);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(QLatin1Char('\n')).toStdString();
}
