#pragma once

#include "platform/Database.h"

#include <QString>

class QWidget;

namespace program {

// Puts the rows of a query into a new spreadsheet file and opens it with the
// desktop's spreadsheet program. The query's column aliases are the header
// row; DateColumns 0 gives columns A to Z the date-and-time format, any other
// value gives A and B the date format and F the date-and-time format. Texts
// shaped like dates become dates only in the columns that hold times. A query
// without rows shows "기록없음!" and writes nothing. A failing step ends the
// export silently, as the callers expect. When no application opens the file
// written, a notice says where it is.
//
// Returns the file written (empty when none was), for the callers' tests.
QString ExportToExcel(const platform::SqlQuery& query, int DateColumns, QWidget* parent = nullptr);
// The same for rows already read (a list that exports what it shows).
QString ExportToExcel(const platform::QueryRows& rows, int DateColumns, QWidget* parent = nullptr);

// The private folder (owner-only) that the exported files go to.
QString ExportFolder();

} // namespace program
