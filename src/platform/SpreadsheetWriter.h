#pragma once

#include "platform/Database.h"

#include <QString>

#include <vector>

namespace platform {

// The number formats a sheet's columns get: the date-and-time format on
// columns A to Z, or the date format on A and B and the date-and-time format
// on F (the multi-day check results).
enum class SheetDateFormats { DateTimeAtoZ, DatesAbDateTimeF };

// Writes the rows into a new .xlsx workbook with one sheet: the column names
// as a bold header row in "굴림", thin borders round every cell of the block,
// and the number formats above. In a column that holdsTimes marks (by column
// index), a cell holding a date text ("yyyy-MM-dd", optionally with "HH:mm"
// or "HH:mm:ss") is written as a date so its format applies (where its
// column has none, the format of its shape); other texts stay texts,
// numbers stay numbers in the general format.
// Returns false when the file could not be written.
bool WriteSpreadsheet(const QString& path, const QueryRows& rows, SheetDateFormats formats,
                      const std::vector<bool>& holdsTimes);

} // namespace platform
