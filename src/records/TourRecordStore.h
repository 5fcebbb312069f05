#pragma once

#include "platform/Database.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <optional>

// Turning downloaded records into tour records (gtmain): each card, person,
// event, plan and reader number is resolved into the name registered for it
// at the moment of storing, and the names themselves are written.
namespace records {

// The placeholder texts stored where a look-up finds nothing.
namespace Placeholder {
inline const QString Patroller = QStringLiteral("순찰자");
inline const QString UnknownPlace = QStringLiteral("확인요망 장소");
inline const QString Unconfirmed = QStringLiteral("확인요망");
inline const QString UnknownReader = QStringLiteral("확인요망 리더기");
inline const QString NoPerson = QStringLiteral("인원없슴");
inline const QString NoCheckpoint = QStringLiteral("설정 지점이 없슴");
inline const QString NoValue = QStringLiteral("0000.00");
inline const QString NoPlan = QStringLiteral("계획 없슴");
} // namespace Placeholder

// The time stored for a display-reader record whose date is not valid: the
// zero date.
inline const QString ZeroDateTime = QStringLiteral("1899-12-30 00:00:00");

// The keyed event table: while the stored series is "Fern시리즈", the ten
// preinstalled event rows, in stored order, name the event of a checkpoint
// record by the key digit an RFID reader appends to it.
struct KeyedEventTable {
    QString KeyedSeries;                // "Fern시리즈" while in force, else empty
    std::array<QString, 10> KeyedEvents; // slot k: the event of key digit k
    bool inForce() const;
};

// Loads the table from the settings row's stored series. A slot without a
// row keeps its text; a table that cannot be read leaves the keyed series
// empty.
void LoadKeyedEvents(const std::shared_ptr<platform::Database>& db, KeyedEventTable& table);

// The table in force with the ten preinstalled events, whatever the stored
// series: for records downloaded while it was in force. Slots without a row
// are empty. Throws DbError when the rows cannot be read.
KeyedEventTable PreinstalledKeyedEvents(const std::shared_ptr<platform::Database>& db);

// Where record lines came from: the polled download of the contact and RFID
// readers, or the Gorse reader's stream. They differ in the no-event text.
enum class LinePath { Polled, Stream };

// The event text of a checkpoint record that no event card follows.
const QString& NoEventText(LinePath path);

struct StoreOutcome {
    enum class Kind {
        NothingToStore, // no record line (or record) at all
        Stored,         // every row of the download was committed
        Failed,         // the database refused: nothing is stored
        Stopped,        // the caller stopped the run: nothing is stored
    };
    Kind kind = Kind::NothingToStore;
    // Rows committed (StoredCount): 0 unless the kind is Stored.
    int storedCount = 0;
    // Records that were not stored because they do not hold a whole record:
    // lines without a full 12-digit card code, display-reader texts that are
    // not 32 hex digits.
    int notStored = 0;
};

// Called before each record so the window keeps answering; false stops the run.
using RecordPump = std::function<bool()>;

// Lets pending user-interface events run, at most once every `milliseconds`:
// often enough for the window to answer, rarely enough not to slow a
// download of fifty thousand records.
RecordPump PumpEventsEvery(int milliseconds);

// Stores one download into gtmain as one transaction: all its rows or none.
// Look-ups read the rows of the series given (trimmed); codes and reader
// numbers compare without regard to letter case, as registration stores them.
class TourRecordStore {
public:
    TourRecordStore(std::shared_ptr<platform::Database> db, const QString& series);

    // The record lines of a polled or stream download ("yyyy-MM-dd HH:mm:ss",
    // a blank, the 12-digit card code, and on an RFID line a key digit).
    // alsoWrite runs in the same transaction once the rows are written: what
    // it writes is committed with them, and a DbError from it stores nothing.
    StoreOutcome StoreLines(LinePath path, const QString& readerNumber, const QStringList& lines,
                            const KeyedEventTable& keyed, const RecordPump& pump = {},
                            const std::function<void()>& alsoWrite = {});

    // The records of a display-reader download, each as the 32 hex digits of
    // its 16 bytes, in the order received.
    StoreOutcome StoreFrameRecords(const QString& readerNumber, const QStringList& records,
                                   const RecordPump& pump = {});

private:
    // The attribute registered for the reader number in the series, trimmed.
    std::optional<QString> ReaderAttribute(const QString& readerNumber);

    std::shared_ptr<platform::Database> m_db;
    QString m_series;
};

} // namespace records
