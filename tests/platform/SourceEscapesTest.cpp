#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

// The Chinese texts of the display-reader windows hold compatibility
// ideographs (U+F900 to U+FAFF), which a Unicode normalisation silently
// replaces by their unified twins, and private-use characters (U+E000 to
// U+F8FF), which editors and tools are apt to drop. Written as \u escapes
// they survive any editor; this keeps anyone from writing them raw again.
TEST(SourceTexts, CompatibilityAndPrivateUseCharactersStandAsEscapes)
{
    const QDir root(QStringLiteral(GUARDTOUR_SOURCE_DIR));
    QStringList raw;
    int files = 0;
    for (const char* folder : {"src", "tests", "tools"}) {
        QDirIterator it(root.filePath(QString::fromLatin1(folder)), {"*.cpp", "*.h"}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
            ++files;
            const QString text = QString::fromUtf8(file.readAll());
            int line = 1;
            for (const QChar c : text) {
                const char16_t u = c.unicode();
                if (u == u'\n')
                    ++line;
                else if ((u >= 0xE000 && u <= 0xF8FF) || (u >= 0xF900 && u <= 0xFAFF))
                    raw << QStringLiteral("%1:%2 U+%3")
                               .arg(root.relativeFilePath(file.fileName()))
                               .arg(line)
                               .arg(QString::number(u, 16).toUpper());
            }
        }
    }
    EXPECT_GT(files, 100);
    EXPECT_TRUE(raw.isEmpty()) << raw.join(QLatin1Char('\n')).toStdString();
}
