#pragma once

#include "platform/Database.h"
#include "platform/ReportBandSetter.h"
#include "platform/ReportLayout.h"

#include <QDate>
#include <QStringList>

#include <functional>
#include <vector>

class QPaintDevice;
class QPrinter;
class QWidget;

// Prints banded report layouts bound to query rows: on a printer, into a PDF
// file, or in the modal print preview "DataReport1" from which the user
// prints or saves a PDF. Every printed list of the program goes through here.
namespace platform {

// Where each band lands on a page, its top in twips inside the margins.
struct PlacedBand {
    enum class Band { ReportHeader, PageHeader, Detail, PageFooter, ReportFooter };
    Band band;
    int top = 0;
    int row = -1; // the query row of a detail band
};
using ReportPage = std::vector<PlacedBand>;

// The height of a band as it prints, the detail's for the given row.
using ReportBandHeight = std::function<int(PlacedBand::Band band, int row)>;

// Splits the report into pages of pageHeight twips (the height inside the
// margins), with the bands as high as `heightOf` says (none: as designed). A
// page holds at least one detail row even when it is too high.
std::vector<ReportPage> PaginateReport(const ReportLayout& layout, int rowCount, int pageHeight,
                                       const ReportBandHeight& heightOf = {});

// Lays the report out on pages of pageHeight twips, its texts measured as the
// device draws them, and hands each band as it lands to `visit`, page after
// page (the first is 0), in printing order.
using ReportBandVisitor = std::function<void(int page, const PlacedBand& placed, const LaidOutBand& band)>;
void LayOutReport(const ReportLayout& layout, const QueryRows& rows, const QDate& printDate,
                  const QPaintDevice& device, int pageHeight, const ReportBandVisitor& visit);

// The layout's fields that name no column of the query.
QStringList MissingReportColumns(const ReportLayout& layout, const QStringList& columns);

// Paints every page on the printer as it is set up (page size, margins).
// Returns false when the printer cannot be painted on.
bool PaintReport(QPrinter& printer, const ReportLayout& layout, const QueryRows& rows,
                 const QDate& printDate);

// Writes the report into a PDF file on A4 paper with the layout's margins.
bool WriteReportPdf(const ReportLayout& layout, const QueryRows& rows, const QString& path,
                    const QDate& printDate = QDate::currentDate());

// Shows the modal preview titled "DataReport1"; returns when it is closed.
void ShowReport(QWidget* parent, const ReportLayout& layout, const QueryRows& rows);
// Reads the rows of a query and shows them in the preview; a query that
// cannot be read shows nothing.
void ShowReport(QWidget* parent, const ReportLayout& layout, const std::shared_ptr<Database>& db,
                const SqlQuery& query);

// Tests: called instead of showing the preview.
using ReportPreviewHook =
    std::function<void(QWidget* parent, const ReportLayout& layout, const QueryRows& rows)>;
void SetReportPreviewHook(ReportPreviewHook hook);

} // namespace platform
