/*
 * Describes the records window's printed list as a fixed report layout measured in twips, built on
 * first use and kept for the program's life. The report header holds the title, a date label and a
 * three-column sign-off box ruled by lines. The page header and detail bands place five columns at
 * nearly the same left edges, so each heading stands over its field. The detail fields are bound
 * by the print query's column aliases from RecordColumn.
 */
#include "records/RecordsReport.h"

#include "records/RecordQuery.h"

namespace records {

using namespace platform;

const ReportLayout& RecordsReport()
{
    // A function-local static built by an immediately called lambda, so the layout is made once,
    // on the first call, and C++ makes that first initialisation thread-safe.
    static const ReportLayout layout = [] {
        const ReportFont titleFont {QStringLiteral("굴림"), 12};
        ReportLayout l;
        l.name = QStringLiteral("DReLiulan");
        l.width = 8655;
        // The sign-off box: a heading row over a signature row, three columns.
        l.reportHeader = {1230,
                          {ReportLabel(QStringLiteral("순찰기록정보"), 2535, 285, 2835, 555, titleFont),
                           ReportLabel(QStringLiteral("일자: %d"), 225, 780, 1830, 240),
                           ReportHLine(105, 1095, 8505),
                           ReportHLine(105, 1200, 8505),
                           ReportBox(5565, 75, 2895, 930),
                           ReportHLine(5565, 555, 2895),
                           ReportVLine(6435, 75, 930),
                           ReportVLine(7515, 75, 930),
                           ReportLabel(QStringLiteral("담당자"), 5625, 225, 750, 195),
                           ReportLabel(QStringLiteral("중간관리자"), 6495, 225, 960, 195),
                           ReportLabel(QStringLiteral("총 책임자"), 7575, 225, 840, 195)}};
        l.pageHeader = {315,
                        {ReportLabel(RecordColumn::Time, 105, 30, 1935, 255),
                         ReportLabel(RecordColumn::Place, 2100, 30, 2265, 255),
                         ReportLabel(RecordColumn::Person, 4320, 30, 1245, 255),
                         ReportLabel(RecordColumn::Attribute, 5610, 30, 1650, 255),
                         ReportLabel(RecordColumn::Event, 7275, 30, 1380, 255),
                         ReportHLine(75, 300, 8445)}};
        // The fields are named by alias, so they find the same five columns under either series;
        // the print query's other columns are carried but not placed.
        l.detail = {330,
                    {ReportField(RecordColumn::Time, 105, 30, 1935, 270),
                     ReportField(RecordColumn::Place, 2085, 30, 2250, 270),
                     ReportField(RecordColumn::Person, 4320, 30, 1305, 270),
                     ReportField(RecordColumn::Attribute, 5610, 30, 1650, 270),
                     ReportField(RecordColumn::Event, 7275, 30, 1380, 270)}};
        // Both footers are empty bands that only take up height.
        l.pageFooter = {105, {}};
        l.reportFooter = {60, {}};
        return l;
    }();
    return layout;
}

} // namespace records
