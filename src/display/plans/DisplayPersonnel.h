#pragma once

#include "platform/CodePage.h"
#include "platform/Database.h"
#include "platform/EditableTableModel.h"

#include <QString>
#include <QVariant>

#include <memory>

// The display reader's numbered persons: rows of gtnhry with a four-digit
// number bh, unique within their series and never renumbered.
namespace displayplans {

// A person's name reaches the reader in a field of this many code-page bytes.
constexpr int PersonNameBytes = 8;

// The number box as it is left: the trimmed text with zeros in front up to
// four characters ("" gives "0000"); a longer text stays as it is.
QString PadPersonNumber(const QString& typed);

// The list of the series (number, person, contact, address, hidden id) in the
// order the persons were added, and its editable grid: the number is locked.
platform::SqlQuery PersonListQuery(const QString& series);
platform::GridSource PersonGridSource(const QString& series);
// The same rows and four named columns, for the printed list and the export.
platform::SqlQuery PersonPrintQuery(const QString& series);

// The add dialog's four boxes.
struct PersonEntry {
    QString number; // already padded
    QString name;   // empty: the number becomes the name
    QString contact;
    QString address;
};

enum class PersonAddOutcome { Added, NameTooLong, NumberTaken, Refused };

// Adds a person to the series: the trimmed name may take at most
// PersonNameBytes bytes of the code page, and the number must be new in the
// series. Refused: the database did not take the row.
PersonAddOutcome AddPerson(const std::shared_ptr<platform::Database>& db, const QString& series,
                           const PersonEntry& entry, const platform::CodePage& codePage);

// Delete one person by id, or every person of the series; false when the
// database refused (nothing was deleted then).
bool DeletePerson(const std::shared_ptr<platform::Database>& db, const QVariant& id);
bool DeleteSeriesPersons(const std::shared_ptr<platform::Database>& db, const QString& series);

} // namespace displayplans
