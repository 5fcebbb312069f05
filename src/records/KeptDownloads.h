#pragma once

#include "platform/Database.h"
#include "platform/DiskSync.h"
#include "records/TourRecordStore.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// Downloads of the polled and stream readers kept on disk until their rows
// are committed. These readers get their clock written at the end of a
// download, and whether they then forget their records is not known: a
// download that cannot be stored must not be lost with the program.
namespace records {

// How the events of checkpoint records were named when a download was made:
// by the event cards read after them, or, while the keyed event table was in
// force, by the key digit of the record.
enum class EventNaming { ByEventCards, ByKeyDigit };

// One download as the storing takes it, and where it is kept.
struct KeptDownload {
    LinePath path = LinePath::Polled;
    QString readerNumber;
    QString series; // the series the download was made in, trimmed
    QDateTime downloadedAt;
    QStringList lines; // the record lines, in the order the reader gave them
    QString file;      // the file that holds it; empty when none does
    // None in a file of the first form, which did not record it: the keyed
    // event table in force when it is stored decides.
    std::optional<EventNaming> naming;
    QString digest; // of the file's content, with file
};

// A file of the kept-download name that cannot be read as one. It is left
// where it is for the administrator.
struct UnreadableKeptFile {
    enum class Reason {
        NotPrivate, // not a plain file of this user's that only this user may write
        CannotRead,
        Damaged, // not in the kept-download form, or cut short
    };
    QString file;
    Reason reason;
};

struct KeptScan {
    std::vector<KeptDownload> downloads; // oldest first
    std::vector<UnreadableKeptFile> unreadable;
};

// What storing a download (new or kept) came to.
struct KeptStore {
    StoreOutcome outcome;
    // The file that holds the lines; empty when it could not be written.
    QString file;
    // The rows are committed, but the file could not be removed: storing
    // it again would store the records twice.
    bool fileLeft = false;
};

// What storing several kept downloads came to.
struct KeptStoreRun {
    std::vector<KeptStore> results; // one per download, in their order
    // Rows committed from the downloads of the series asked about: the newest
    // rows of that series.
    int rowsOfSeries = 0;
    // Lines of the committed downloads that held no whole record.
    int notStored = 0;
};

// The kept downloads of one folder (the program folder), one file each:
// "kept-download-<yyyyMMdd-HHmmss>[-n].txt", owner-only, UTF-8. The
// transaction that stores a kept file's rows also records the file (gtkeptfile),
// so a file still there after its commit is never stored a second time.
class KeptDownloads {
public:
    // remove takes a kept file away, the removal flushed to disk; false when
    // the file stays.
    explicit KeptDownloads(QString folder,
                           std::function<bool(const QString&)> remove = platform::RemoveFileSynced);

    // Writes the download to a new file, flushed to disk with its folder
    // entry before this returns. The file's path, or empty when it could not
    // be written whole (nothing is left behind then).
    QString Keep(const KeptDownload& download) const;
    // Removes a kept file; false when it stays.
    bool Remove(const QString& file) const;
    // Every kept download of the folder, and the files of that name that
    // cannot be read as one.
    KeptScan Scan() const;
    // Takes the downloads whose rows the database holds already (the program
    // stopped after their commit, before the removal) out of the scan and
    // removes their files; forgets the stored files that are gone. Returns
    // the stored files that could not be removed. When the database cannot
    // be read the scan stays as it is: storing a stored file again fails.
    QStringList SettleStored(const std::shared_ptr<platform::Database>& db, KeptScan& scan) const;

    // Stores a download just received: its lines are kept first, with the
    // naming of events that keyed stands for, then stored in one transaction
    // of the download's series; the file is removed once the rows are
    // committed and stays otherwise.
    KeptStore StoreDownload(const std::shared_ptr<platform::Database>& db, const KeptDownload& download,
                            const KeyedEventTable& keyed, const RecordPump& pump = {}) const;
    // Stores a kept download the same way, whole or not at all, its events
    // named as when it was downloaded, and removes its file once the rows
    // are committed. keyed serves a file that did not record the naming.
    KeptStore StoreKept(const std::shared_ptr<platform::Database>& db, const KeptDownload& kept,
                        const KeyedEventTable& keyed, const RecordPump& pump = {}) const;
    // Stores the kept downloads one after the other, each as StoreKept does.
    KeptStoreRun StoreAll(const std::shared_ptr<platform::Database>& db, const std::vector<KeptDownload>& downloads,
                          const QString& series, const KeyedEventTable& keyed, const RecordPump& pump = {}) const;

private:
    QString KeepText(const QByteArray& text, const QDateTime& downloadedAt) const;

    QString m_folder;
    std::function<bool(const QString&)> m_remove;
};

} // namespace records
