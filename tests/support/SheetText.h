#pragma once

#include <QString>
#include <QStringList>

#include <map>

// The texts of a written spreadsheet, in the order they first occur (the
// header row first).
QStringList SheetStrings(const QString& path);

// A written cell as a reader of the sheet meets it: its shown value (a
// date's serial number for a date), whether it is a number, its number
// format (empty: general), its border and its font.
struct SheetCell {
    QString text;
    bool number = false;
    QString numberFormat;
    bool bordered = false;
    QString font;
    bool bold = false;
};

// Every written cell of the workbook's first sheet, by reference ("A1").
class SheetCells {
public:
    explicit SheetCells(const QString& path);
    const SheetCell& at(const QString& ref) const { return m_cells.at(ref); }
    bool has(const QString& ref) const { return m_cells.count(ref) > 0; }
    int cellCount() const { return static_cast<int>(m_cells.size()); }
    // What a reader meets in a cell: "text", "number", "date" (a number under
    // the date format), "datetime" (under the date-and-time format) or
    // "blank" (an empty cell, or none).
    QString kindOf(const QString& ref) const;
    // kindOf for a column's cells below the header row, to the last row.
    QStringList columnKinds(char column) const;

private:
    std::map<QString, SheetCell> m_cells;
};
