#include "records/KeptDownloads.h"

#include "link/DownloadNotices.h"
#include "platform/DiskSync.h"
#include "platform/StoredTime.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>
#include <initializer_list>
#include <tuple>
#include <utility>

namespace records {

namespace {

const QString NamePrefix = QStringLiteral("kept-download-");
const QString NameSuffix = QStringLiteral(".txt");
// The first form did not record how events were named.
const QByteArray FirstLineOfFirstForm = "guardtour kept download 1";
const QByteArray FirstLine = "guardtour kept download 2";
const QByteArray LastLine = "end";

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

QByteArray NamingWord(EventNaming naming)
{
    return naming == EventNaming::ByKeyDigit ? "keys" : "cards";
}

// A download without a naming is written in the first form, which has none.
QByteArray FileText(const KeptDownload& download)
{
    QByteArray text = (download.naming ? FirstLine : FirstLineOfFirstForm) + '\n';
    text += "path " + PathWord(download.path) + '\n';
    text += "reader " + OneLine(download.readerNumber) + '\n';
    text += "series " + OneLine(download.series) + '\n';
    if (download.naming)
        text += "events " + NamingWord(*download.naming) + '\n';
    text += "downloaded " + download.downloadedAt.toString(platform::StoredTimeFormat).toUtf8() + '\n';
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

// The one of values that wordOf writes as word.
template <typename Value, typename WordOf>
std::optional<Value> FromWord(const QString& word, std::initializer_list<Value> values, WordOf wordOf)
{
    for (const Value value : values)
        if (word == QString::fromLatin1(wordOf(value)))
            return value;
    return std::nullopt;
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
    if (lines.isEmpty() || lines.last() != QString::fromLatin1(LastLine))
        return std::nullopt;
    QStringList keys = {QStringLiteral("path"), QStringLiteral("reader"), QStringLiteral("series"),
                        QStringLiteral("downloaded"), QStringLiteral("records")};
    if (lines.first() == QString::fromLatin1(FirstLine))
        keys.insert(3, QStringLiteral("events"));
    else if (lines.first() != QString::fromLatin1(FirstLineOfFirstForm))
        return std::nullopt;
    const qsizetype headLines = 1 + keys.size();
    if (lines.size() < headLines + 1)
        return std::nullopt;
    QHash<QString, QString> head;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const auto value = HeadValue(lines[1 + i], keys[i]);
        if (!value)
            return std::nullopt;
        head.insert(keys[i], *value);
    }

    KeptDownload download;
    const auto path = FromWord(head.value(QStringLiteral("path")), {LinePath::Polled, LinePath::Stream}, PathWord);
    if (!path)
        return std::nullopt;
    download.path = *path;
    if (head.contains(QStringLiteral("events"))) {
        download.naming = FromWord(head.value(QStringLiteral("events")),
                                   {EventNaming::ByEventCards, EventNaming::ByKeyDigit}, NamingWord);
        if (!download.naming)
            return std::nullopt;
    }
    download.readerNumber = head.value(QStringLiteral("reader"));
    download.series = head.value(QStringLiteral("series")).trimmed();
    download.downloadedAt = QDateTime::fromString(head.value(QStringLiteral("downloaded")), platform::StoredTimeFormat);
    bool counted = false;
    const int count = head.value(QStringLiteral("records")).toInt(&counted);
    if (download.series.isEmpty() || !download.downloadedAt.isValid() || !counted || count < 1
        || count > readerlink::MaxDownloadRecords || lines.size() != headLines + count + 1)
        return std::nullopt;
    download.lines = lines.mid(headLines, count);
    return download;
}

QString Digest(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Blake2b_256).toHex());
}

// A stored file is known by its name and content: a later file of the same
// name (a clock set back) is another download.
using StoredMark = std::pair<QString, QString>;

StoredMark MarkOf(const KeptDownload& kept)
{
    return {QFileInfo(kept.file).fileName(), kept.digest};
}

// Only a file still there needs its mark: once it is gone the mark goes, so
// the table holds no more than the folder's leftovers. A mark that stays is
// forgotten at the next opening.
void ForgetStored(const std::shared_ptr<platform::Database>& db, const QSet<StoredMark>& marks)
{
    if (marks.isEmpty())
        return;
    try {
        platform::Transaction transaction(db);
        for (const StoredMark& mark : marks)
            db->exec(QStringLiteral("DELETE FROM gtkeptfile WHERE name = ? AND digest = ?"), {mark.first, mark.second});
        transaction.commit();
    } catch (const platform::DbError&) {
    }
}

// The naming of events a kept download is stored under: as it was made, or,
// when its file did not say, the table in force now.
KeyedEventTable NamingOf(const std::shared_ptr<platform::Database>& db, const KeptDownload& kept,
                         const KeyedEventTable& keyed)
{
    if (!kept.naming)
        return keyed;
    if (*kept.naming == EventNaming::ByEventCards)
        return {};
    return keyed.inForce() ? keyed : PreinstalledKeyedEvents(db);
}

} // namespace

KeptDownloads::KeptDownloads(QString folder, std::function<bool(const QString&)> remove)
    : m_folder(std::move(folder))
    , m_remove(std::move(remove))
{
}

QString KeptDownloads::Keep(const KeptDownload& download) const
{
    return KeepText(FileText(download), download.downloadedAt);
}

QString KeptDownloads::KeepText(const QByteArray& text, const QDateTime& downloadedAt) const
{
    const QString stem = NamePrefix + downloadedAt.toString(QStringLiteral("yyyyMMdd-HHmmss"));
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
    return m_remove(file);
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
        download->digest = Digest(bytes);
        scan.downloads.push_back(std::move(*download));
    }
    // Stored in the order they were downloaded, so their ids follow it; within
    // one second "…-2.txt" came after "….txt".
    std::sort(scan.downloads.begin(), scan.downloads.end(), [](const KeptDownload& a, const KeptDownload& b) {
        return std::tuple(a.downloadedAt, a.file.size(), a.file) < std::tuple(b.downloadedAt, b.file.size(), b.file);
    });
    return scan;
}

QStringList KeptDownloads::SettleStored(const std::shared_ptr<platform::Database>& db, KeptScan& scan) const
{
    QStringList left;
    try {
        QSet<StoredMark> marks;
        platform::Statement st = db->prepare(QStringLiteral("SELECT name, digest FROM gtkeptfile"));
        while (st.step())
            marks.insert({st.text(0), st.text(1)});
        if (marks.isEmpty())
            return left;
        QSet<StoredMark> stillNeeded;
        std::vector<KeptDownload> notStored;
        for (KeptDownload& download : scan.downloads) {
            const StoredMark mark = MarkOf(download);
            if (!marks.contains(mark)) {
                notStored.push_back(std::move(download));
            } else if (!Remove(download.file)) {
                stillNeeded.insert(mark);
                left << download.file;
            }
        }
        scan.downloads = std::move(notStored);
        // A file that cannot be read now may be readable again later.
        for (const UnreadableKeptFile& file : scan.unreadable)
            for (const StoredMark& mark : std::as_const(marks))
                if (mark.first == QFileInfo(file.file).fileName())
                    stillNeeded.insert(mark);
        ForgetStored(db, marks - stillNeeded);
    } catch (const platform::DbError&) {
        // The scan keeps what it has not settled.
    }
    return left;
}

KeptStore KeptDownloads::StoreDownload(const std::shared_ptr<platform::Database>& db, const KeptDownload& download,
                                       const KeyedEventTable& keyed, const RecordPump& pump) const
{
    KeptDownload kept = download;
    kept.naming = keyed.inForce() ? EventNaming::ByKeyDigit : EventNaming::ByEventCards;
    if (!kept.lines.isEmpty()) {
        const QByteArray text = FileText(kept);
        kept.file = KeepText(text, kept.downloadedAt);
        kept.digest = Digest(text);
    }
    return StoreKept(db, kept, keyed, pump);
}

KeptStore KeptDownloads::StoreKept(const std::shared_ptr<platform::Database>& db, const KeptDownload& kept,
                                   const KeyedEventTable& keyed, const RecordPump& pump) const
{
    KeptStore result;
    result.file = kept.file;
    KeyedEventTable naming;
    try {
        naming = NamingOf(db, kept, keyed);
    } catch (const platform::DbError&) {
        result.outcome.kind = StoreOutcome::Kind::Failed;
        return result;
    }
    // Recorded with the rows: a file that outlives its commit is then known
    // as stored. The unique index refuses to store the same file twice.
    const auto recordFile = [&] {
        if (!kept.file.isEmpty()) {
            const StoredMark mark = MarkOf(kept);
            db->exec(QStringLiteral("INSERT INTO gtkeptfile (name, digest) VALUES (?, ?)"), {mark.first, mark.second});
        }
    };
    TourRecordStore store(db, kept.series);
    result.outcome = store.StoreLines(kept.path, kept.readerNumber, kept.lines, naming, pump, recordFile);
    if (result.outcome.kind != StoreOutcome::Kind::Stored || kept.file.isEmpty())
        return result;
    result.fileLeft = !Remove(kept.file);
    if (!result.fileLeft)
        ForgetStored(db, {MarkOf(kept)});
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
