/*
 * Writes query rows into an .xlsx workbook through libxlsxwriter. Row 0 holds the column captions
 * in bold, and the data rows follow with bordered cells. In columns flagged by holdsTimes, date
 * texts become real date-time cells with a date or date-time number format. Numbers are written as
 * numbers and everything else as strings. Column widths are tracked from the display cells of what
 * was written. A final pass gives whole columns their widths and, by the chosen mode, their date
 * formats.
 */
#include "platform/SpreadsheetWriter.h"

#include "platform/TextCells.h"

#include <QDateTime>
#include <QRegularExpression>

#include <xlsxwriter.h>

#include <algorithm>
#include <optional>

namespace platform {

namespace {

// The final pass visits at least columns 0 to 25, so in DateTimeAtoZ mode columns A to Z get a
// date-time format even when the rows have fewer columns.
constexpr int LastLetterColumn = 25; // Z

// Cell formats carry a thin border. The two column formats carry only the number format and are
// applied to whole columns.
struct Formats {
    lxw_format* header = nullptr;
    lxw_format* cell = nullptr;
    lxw_format* dateCell = nullptr;
    lxw_format* dateTimeCell = nullptr;
    lxw_format* dateColumn = nullptr;
    lxw_format* dateTimeColumn = nullptr;
};

const char* DateFormat = "yyyy-MM-dd;@";
const char* DateTimeFormat = "yyyy-MM-dd HH:mm:ss;@";

// Accepts only a QString that, after trimming, has the shape yyyy-MM-dd, yyyy-MM-dd HH:mm or
// yyyy-MM-dd HH:mm:ss. Every other value returns nothing and is written the usual way.
std::optional<QDateTime> DateText(const QVariant& value)
{
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d{4}-\\d{2}-\\d{2})(?: (\\d{2}:\\d{2})(:\\d{2})?)?$"));
    const QString text = value.toString().trimmed();
    const auto match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QDate date = QDate::fromString(match.captured(1), QStringLiteral("yyyy-MM-dd"));
    QTime time(0, 0);
    if (match.hasCaptured(2)) {
        // A text without seconds gets ":00" appended, so HH:mm parses as HH:mm:ss.
        const QString timeText = match.captured(2) + (match.hasCaptured(3) ? match.captured(3) : QStringLiteral(":00"));
        time = QTime::fromString(timeText, QStringLiteral("HH:mm:ss"));
    }
    // The pattern only counts digits, so a month 13 or an hour 25 fails here and the value stays a
    // plain string.
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time);
}

// The date format a column carries, or nothing.
lxw_format* ColumnDateFormat(int column, SheetDateFormats mode, const Formats& f)
{
    // In DateTimeAtoZ mode every column up to Z is date-time and later ones have no format.
    // Otherwise columns 0 and 1 are dates and column 5 is date-time.
    if (mode == SheetDateFormats::DateTimeAtoZ)
        return column <= LastLetterColumn ? f.dateTimeCell : nullptr;
    if (column == 0 || column == 1)
        return f.dateCell;
    if (column == 5)
        return f.dateTimeCell;
    return nullptr;
}

// The format a date text of a time column is written with: its column's, or,
// in a column the sheet leaves general, the format of the text's own shape,
// so a first and a last day of the same form come out alike.
lxw_format* CellDateFormat(int column, SheetDateFormats mode, const Formats& f, const QString& text)
{
    if (lxw_format* format = ColumnDateFormat(column, mode, f))
        return format;
    // A trimmed text of length 10 is a bare date. The longer shapes accepted by DateText, of
    // length 16 or 19, carry a time.
    return text.trimmed().size() == 10 ? f.dateCell : f.dateTimeCell;
}

lxw_format* NewFormat(lxw_workbook* book)
{
    lxw_format* format = workbook_add_format(book);
    format_set_border(format, LXW_BORDER_THIN);
    return format;
}

} // namespace

// Returns false when the workbook or sheet cannot be made, or when workbook_close, which writes
// the file, fails.
bool WriteSpreadsheet(const QString& path, const QueryRows& rows, SheetDateFormats mode,
                      const std::vector<bool>& holdsTimes)
{
    const QByteArray nativePath = path.toUtf8();
    lxw_workbook* book = workbook_new(nativePath.constData());
    if (!book)
        return false;
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    if (!sheet) {
        workbook_close(book);
        return false;
    }

    Formats f;
    f.header = NewFormat(book);
    format_set_font_name(f.header, "굴림");
    format_set_bold(f.header);
    f.cell = NewFormat(book);
    f.dateCell = NewFormat(book);
    format_set_num_format(f.dateCell, DateFormat);
    f.dateTimeCell = NewFormat(book);
    format_set_num_format(f.dateTimeCell, DateTimeFormat);
    f.dateColumn = workbook_add_format(book);
    format_set_num_format(f.dateColumn, DateFormat);
    f.dateTimeColumn = workbook_add_format(book);
    format_set_num_format(f.dateTimeColumn, DateTimeFormat);

    const int columns = static_cast<int>(rows.columns.size());
    std::vector<int> widths(columns, 0);
    for (int c = 0; c < columns; ++c) {
        const QByteArray caption = rows.columns.at(c).toUtf8();
        worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(c), caption.constData(), f.header);
        widths[c] = DisplayCells(rows.columns.at(c));
    }

    lxw_row_t sheetRow = 1;
    for (const QVariantList& row : rows.rows) {
        for (int c = 0; c < columns; ++c) {
            const auto col = static_cast<lxw_col_t>(c);
            // A row shorter than the header gives an invalid value here, which is written as a
            // blank bordered cell.
            const QVariant value = row.value(c);
            // When holdsTimes is shorter than the columns, the remaining columns get no date
            // detection.
            const bool times = c < static_cast<int>(holdsTimes.size()) && holdsTimes[c];
            if (value.isNull() || !value.isValid()) {
                worksheet_write_blank(sheet, sheetRow, col, f.cell);
                continue;
            }
            if (const auto when = times ? DateText(value) : std::nullopt) {
                lxw_format* dateFormat = CellDateFormat(c, mode, f, value.toString());
                lxw_datetime dt{when->date().year(), when->date().month(), when->date().day(),
                                when->time().hour(), when->time().minute(),
                                static_cast<double>(when->time().second())};
                worksheet_write_datetime(sheet, sheetRow, col, &dt, dateFormat);
                // A date needs 10 display cells and a date-time 19.
                widths[c] = std::max(widths[c], dateFormat == f.dateCell ? 10 : 19);
                continue;
            }
            // Only Int, LongLong and Double become numbers. Any other type is written as its
            // toString text.
            switch (value.typeId()) {
            case QMetaType::Int:
            case QMetaType::LongLong:
            case QMetaType::Double:
                worksheet_write_number(sheet, sheetRow, col, value.toDouble(), f.cell);
                widths[c] = std::max(widths[c], DisplayCells(value.toString()));
                break;
            default: {
                const QString text = value.toString();
                const QByteArray utf8 = text.toUtf8();
                worksheet_write_string(sheet, sheetRow, col, utf8.constData(), f.cell);
                widths[c] = std::max(widths[c], DisplayCells(text));
                break;
            }
            }
        }
        ++sheetRow;
    }

    // Whole columns carry their number formats (cells written above bring
    // their own); widths follow the contents.
    for (int c = 0; c < std::max(columns, LastLetterColumn + 1); ++c) {
        lxw_format* columnFormat = nullptr;
        // A column's date format is swapped for the matching border-free column format.
        if (lxw_format* cellFormat = ColumnDateFormat(c, mode, f))
            columnFormat = cellFormat == f.dateCell ? f.dateColumn : f.dateTimeColumn;
        // The width is the widest content plus 2, clamped to 8 through 80. A 4-cell caption over
        // dates gives 10 + 2 = 12. Columns past the data are only set when they carry a date
        // format, at the default width.
        const double width = c < columns ? std::clamp(widths[c] + 2, 8, 80) : LXW_DEF_COL_WIDTH;
        if (columnFormat || c < columns)
            worksheet_set_column(sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), width, columnFormat);
    }

    return workbook_close(book) == LXW_NO_ERROR;
}

} // namespace platform
