#pragma once

#include "platform/CodePage.h"
#include "platform/Database.h"

#include <QString>
#include <QVariant>

#include <memory>

// The display reader's numbered events: rows of gtsjsz whose three-digit
// numbers bh run from 001 without gaps within a series, in the order of id.
namespace displayplans {

// An event's name reaches the reader in a field of this many code-page bytes.
constexpr int EventNameBytes = 8;
// Three digits: no event can be added past this one.
constexpr int HighestEventNumber = 999;

// The trimmed text with zeros in front up to three characters ("" gives
// "000"); four characters or more give "".
QString PadNumber3(const QString& text);

// The number the add dialog offers after `listed` events (or after adding
// event `listed`): "" once the three digits are used up.
QString NextEventNumber(int listed);

// The list of the series (number, event, hidden id) in the order of id, and
// the same rows without id for the printed list.
platform::SqlQuery EventListQuery(const QString& series);
platform::SqlQuery EventPrintQuery(const QString& series);

enum class EventSaveOutcome { Saved, NameTooLong, NoNumber, Refused };

// Adds the event `number` (the dialog's number box) to the series, its
// trimmed name without apostrophes. NoNumber: the box holds no number
// because the series has all 999. Refused: the database did not take it.
EventSaveOutcome AddEvent(const std::shared_ptr<platform::Database>& db, const QString& series,
                          const QString& number, const QString& name, const platform::CodePage& codePage);
// Gives the series' event `number` the trimmed name, apostrophes kept.
EventSaveOutcome RenameEvent(const std::shared_ptr<platform::Database>& db, const QString& series,
                             const QString& number, const QString& name, const platform::CodePage& codePage);

// Deletes the event with this id and moves every higher number of the series
// down by one, all or nothing. True also when there was no such row (then
// nothing is renumbered); false when the database refused, nothing changed.
bool DeleteEvent(const std::shared_ptr<platform::Database>& db, const QString& series, const QVariant& id);

} // namespace displayplans
