#include "support/SheetText.h"

#include <QProcess>
#include <QRegularExpression>

QStringList SheetStrings(const QString& path)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, QStringLiteral("xl/sharedStrings.xml")});
    unzip.waitForFinished();
    const QString xml = QString::fromUtf8(unzip.readAllStandardOutput());
    QStringList strings;
    static const QRegularExpression text(QStringLiteral("<t[^>]*>([^<]*)</t>"));
    for (auto it = text.globalMatch(xml); it.hasNext();)
        strings << it.next().captured(1);
    return strings;
}
