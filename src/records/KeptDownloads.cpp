#include "records/KeptDownloads.h"

#include "link/DownloadNotices.h"
#include "platform/DiskSync.h"

#include <QDir>
#include <QStringDecoder>

#include <algorithm>
#include <tuple>

namespace records {

namespace {

const QString NamePrefix = QStringLiteral("kept-download-");
const QString NameSuffix = QStringLiteral(".txt");
const QByteArray FirstLine = "guardtour kept download 1";
const QByteArray LastLine = "end";
const QString TimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// The largest file read: a full download with room to spare. Anything
// larger is not one of ours.
constexpr qint64 MaxFileBytes = 16 * 1024 * 1024;

QByteArray PathWord(LinePath path)
{
    return path == LinePath::Polled ? "polled" : "stream";
}

// Values and lines are one line each in the file; the link never puts a line
// break into them, and a line that had one would not be a whole record anyway.
QByteArray OneLine(const QString& text)
{
    QString flat = text;
    flat.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    return flat.toUtf8();
}

QByteArray FileText(const KeptDownload& download)
{
    QByteArray text = FirstLine + '\n';
    text += "path " + PathWord(download.path) + '\n';
    text += "reader " + OneLine(download.readerNumber) + '\n';
    text += "series " + OneLine(download.series) + '\n';
    text += "downloaded " + download.downloadedAt.toString(TimeFormat).toUtf8() + '\n';
    text += "records " + QByteArray::number(download.lines.size()) + '\n';
    for (const QString& line : download.lines)
        text += OneLine(line) + '\n';
    text += LastLine + '\n';
    return text;
}

// The value after "key " of a head line, or nothing when the line has
// another key.
std::optional<QString> HeadValue(const QString& line, const QString& key)
{
    const QString prefix = key + QLatin1Char(' ');
    if (!line.startsWith(prefix))
        return std::nullopt;
    return line.mid(prefix.size());
}

// The download a file's text holds, or nothing when the text is not one
// whole kept download.
std::optional<KeptDownload> ParseFile(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(bytes);
    if (decoder.hasError() || !text.endsWith(QLatin1Char('\n')))
        return std::nullopt;
    const QStringList lines = text.left(text.size() - 1).split(QLatin1Char('\n'));
    constexpr int HeadLines = 6;
    if (lines.size() < HeadLines + 1 || lines.first() != QString::fromLatin1(FirstLine)
        || lines.last() != QString::fromLatin1(LastLine))
        return std::nullopt;

    KeptDownload download;
    const auto path = HeadValue(lines[1], QStringLiteral("path"));
    const auto reader = HeadValue(lines[2], QStringLiteral("reader"));
    const auto series = HeadValue(lines[3], QStringLiteral("series"));
    const auto downloaded = HeadValue(lines[4], QStringLiteral("downloaded"));
    const auto records = HeadValue(lines[5], QStringLiteral("records"));
    if (!path || !reader || !series || !downloaded || !records)
        return std::nullopt;
    if (*path == QString::fromLatin1(PathWord(LinePath::Polled)))
        download.path = LinePath::Polled;
    else if (*path == QString::fromLatin1(PathWord(LinePath::Stream)))
        download.path = LinePath::Stream;
    else
        return std::nullopt;
    download.readerNumber = *reader;
    download.series = series->trimmed();
    download.downloadedAt = QDateTime::fromString(*downloaded, TimeFormat);
    bool counted = false;
    const int count = records->toInt(&counted);
    if (download.series.isEmpty() || !download.downloadedAt.isValid() || !counted || count < 1
        || count > readerlink::MaxDownloadRecords || lines.size() != HeadLines + count + 1)
        return std::nullopt;
    download.lines = lines.mid(HeadLines, count);
    return download;
}

} // namespace

KeptDownloads::KeptDownloads(QString folder)
    : m_folder(std::move(folder))
{
}

QString KeptDownloads::Keep(const KeptDownload& download) const
{
    const QByteArray text = FileText(download);
    const QString stem = NamePrefix + download.downloadedAt.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QDir folder(m_folder);
    // Two downloads within one second get names of their own.
    for (int n = 1; n <= 100; ++n) {
        const QString name = n == 1 ? stem + NameSuffix : QStringLiteral("%1-%2%3").arg(stem).arg(n).arg(NameSuffix);
        const QString file = folder.filePath(name);
        switch (platform::WriteNewPrivateFile(file, text)) {
        case platform::NewFile::Written:
            return file;
        case platform::NewFile::Exists:
            continue;
        case platform::NewFile::CannotCreate:
        case platform::NewFile::CutShort:
            return {};
        }
    }
    return {};
}

bool KeptDownloads::Remove(const QString& file) const
{
    return platform::RemoveFileSynced(file);
}

KeptScan KeptDownloads::Scan() const
{
    KeptScan scan;
    const QDir folder(m_folder);
    const QStringList names = folder.entryList({NamePrefix + QLatin1Char('*')},
                                               QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                                               QDir::Name);
    for (const QString& name : names) {
        const QString file = folder.filePath(name);
        QByteArray bytes;
        // Stored records come from it: only a file nobody else could have
        // written is taken.
        switch (platform::ReadPrivateFile(file, MaxFileBytes, bytes)) {
        case platform::PrivateFile::Read:
            break;
        case platform::PrivateFile::NotPrivate:
            scan.unreadable.push_back({file, UnreadableKeptFile::Reason::NotPrivate});
            continue;
        case platform::PrivateFile::CannotRead:
            scan.unreadable.push_back({file, UnreadableKeptFile::Reason::CannotRead});
            continue;
        case platform::PrivateFile::TooLarge:
            scan.unreadable.push_back({file, UnreadableKeptFile::Reason::Damaged});
            continue;
        }
        auto download = ParseFile(bytes);
        if (!download) {
            scan.unreadable.push_back({file, UnreadableKeptFile::Reason::Damaged});
            continue;
        }
        download->file = file;
        scan.downloads.push_back(std::move(*download));
    }
    // Stored in the order they were downloaded, so their ids follow it; within
    // one second "…-2.txt" came after "….txt".
    std::sort(scan.downloads.begin(), scan.downloads.end(), [](const KeptDownload& a, const KeptDownload& b) {
        return std::tuple(a.downloadedAt, a.file.size(), a.file) < std::tuple(b.downloadedAt, b.file.size(), b.file);
    });
    return scan;
}

KeptStore KeptDownloads::StoreDownload(const std::shared_ptr<platform::Database>& db, const KeptDownload& download,
                                       const KeyedEventTable& keyed, const RecordPump& pump) const
{
    KeptDownload kept = download;
    kept.file = download.lines.isEmpty() ? QString() : Keep(download);
    return StoreKept(db, kept, keyed, pump);
}

KeptStore KeptDownloads::StoreKept(const std::shared_ptr<platform::Database>& db, const KeptDownload& kept,
                                   const KeyedEventTable& keyed, const RecordPump& pump) const
{
    KeptStore result;
    result.file = kept.file;
    TourRecordStore store(db, kept.series);
    result.outcome = store.StoreLines(kept.path, kept.readerNumber, kept.lines, keyed, pump);
    if (result.outcome.kind == StoreOutcome::Kind::Stored && !kept.file.isEmpty())
        result.fileLeft = !Remove(kept.file);
    return result;
}

KeptStoreRun KeptDownloads::StoreAll(const std::shared_ptr<platform::Database>& db,
                                     const std::vector<KeptDownload>& downloads, const QString& series,
                                     const KeyedEventTable& keyed, const RecordPump& pump) const
{
    KeptStoreRun run;
    for (const KeptDownload& download : downloads) {
        run.results.push_back(StoreKept(db, download, keyed, pump));
        const StoreOutcome& outcome = run.results.back().outcome;
        if (outcome.kind != StoreOutcome::Kind::Stored)
            continue;
        if (download.series == series.trimmed())
            run.rowsOfSeries += outcome.storedCount;
        run.notStored += outcome.notStored;
    }
    return run;
}

} // namespace records
