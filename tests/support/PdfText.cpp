/*
 * Runs poppler's pdftotext and pdfinfo as child processes and reads their standard output as
 * UTF-8, so tests check a written PDF by its text and page count. Each call blocks for up to a
 * minute, and a tool that is missing or fails gives an empty text or zero pages.
 */
#include "support/PdfText.h"

#include <QProcess>
#include <QRegularExpression>

namespace {

// What pdftotext prints with these arguments.
QString RunPdfToText(const QStringList& args)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), args);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

QString PdfText(const QString& path, int page)
{
    QStringList args;
    // With -f and -l set to the same number, only that page is read. A page of 0 or below passes
    // neither switch, so every page is read.
    if (page > 0)
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    args << QStringLiteral("-layout") << path << QStringLiteral("-");
    return RunPdfToText(args);
}

QString PdfDrawnText(const QString& path)
{
    static const QRegularExpression space(QStringLiteral("\\s+"));
    return RunPdfToText({QStringLiteral("-raw"), path, QStringLiteral("-")}).remove(space);
}

int PdfPageCount(const QString& path)
{
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {path});
    process.waitForFinished(60000);
    const auto match = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                           .match(QString::fromUtf8(process.readAllStandardOutput()));
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}
