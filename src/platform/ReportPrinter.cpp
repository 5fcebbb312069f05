/*
 * Turns a report layout and its query rows into pages and paints them on a printer, a PDF file or
 * a print preview. LayOutReport lays each band out once through ReportBandSetter, and
 * PaginateReport places the bands on pages from those heights. PaintReport draws each placed band
 * with BandPainter, scaling twips to device pixels and starting a printer page whenever the page
 * index changes. ShowReport either hands the work to the hook stored by SetReportPreviewHook or
 * opens a preview dialog that paints on request.
 */
#include "platform/ReportPrinter.h"

#include "platform/Twips.h"

#include <QAction>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>

#include <map>

namespace platform {

namespace {

// The thin solid border of lines and boxes: one screen pixel at 96 dpi.
constexpr double LineTwips = 15.0;

// A function-local static, so the hook exists before any call reads or sets it; it stays empty
// until SetReportPreviewHook stores one.
ReportPreviewHook& PreviewHook()
{
    static ReportPreviewHook hook;
    return hook;
}

const ReportBand& BandOf(const ReportLayout& layout, PlacedBand::Band band)
{
    switch (band) {
    case PlacedBand::Band::ReportHeader: return layout.reportHeader;
    case PlacedBand::Band::PageHeader: return layout.pageHeader;
    case PlacedBand::Band::Detail: return layout.detail;
    case PlacedBand::Band::PageFooter: return layout.pageFooter;
    case PlacedBand::Band::ReportFooter: break;
    }
    // ReportFooter, and any value outside the enum, ends here, so every path returns a band.
    return layout.reportFooter;
}

// Items stay in twips until point() and rect() scale them: m_scale is logical dpi divided by twips
// per inch, so 600 dpi gives about 0.417 pixels a twip.
class BandPainter {
public:
    explicit BandPainter(QPainter& painter)
        : m_painter(painter), m_scale(painter.device()->logicalDpiX() / TwipsPerInch)
    {
    }

    void paint(const PlacedBand& placed, const LaidOutBand& band)
    {
        // save() and restore() keep this band's pen, brush and font from leaking into the caller's
        // painter.
        m_painter.save();
        QPen pen(Qt::black);
        // The pen is scaled like the items, so a 15-twip rule is about 6 pixels at 600 dpi.
        pen.setWidthF(LineTwips * m_scale);
        m_painter.setPen(pen);
        m_painter.setBrush(Qt::NoBrush);
        for (const LaidOutItem& laid : band.items) {
            // Laid-out rects are relative to the band; adding the placed top puts them on the
            // page, still in twips.
            const QRectF place = laid.rect.translated(0, placed.top);
            switch (laid.item->kind) {
            case ReportItem::Kind::Label:
            case ReportItem::Kind::Field:
                m_painter.setFont(laid.set.font);
                // Each line already has its own rectangle from the setter; single-line, unclipped
                // drawing keeps Qt from wrapping it again or cutting what spills past the
                // rectangle.
                for (const ReportLine& line : laid.set.lines)
                    m_painter.drawText(rect(line.rect.translated(0, placed.top)),
                                       Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip,
                                       line.text);
                break;
            case ReportItem::Kind::HorizontalLine:
                m_painter.drawLine(point(place.topLeft()), point(place.topLeft() + QPointF(place.width(), 0)));
                break;
            case ReportItem::Kind::VerticalLine:
                m_painter.drawLine(point(place.topLeft()), point(place.topLeft() + QPointF(0, place.height())));
                break;
            case ReportItem::Kind::Box:
                m_painter.drawRect(rect(place));
                break;
            }
        }
        m_painter.restore();
    }

private:
    QPointF point(const QPointF& twips) const { return twips * m_scale; }
    QRectF rect(const QRectF& twips) const { return {point(twips.topLeft()), twips.size() * m_scale}; }

    QPainter& m_painter;
    double m_scale;
};

} // namespace

// With an empty heightOf, the designed band heights are used. Example: page 10000 and footer 500
// give a bottom of 9500; after a 1000-twip header, rows of 3000 go at 1000 and 4000, and the third
// (7000 + 3000 > 9500) starts a new page.
std::vector<ReportPage> PaginateReport(const ReportLayout& layout, int rowCount, int pageHeight,
                                       const ReportBandHeight& heightOf)
{
    using Band = PlacedBand::Band;
    auto height = [&](Band band, int row) { return heightOf ? heightOf(band, row) : BandOf(layout, band).height; };
    std::vector<ReportPage> pages;
    ReportPage page;
    int y = 0;
    bool detailOnPage = false;
    // The page footer's height is read once, and every page footer is placed at this same top.
    const int bottom = pageHeight - height(Band::PageFooter, -1);

    auto place = [&](Band band, int row, int bandHeight) {
        page.push_back({band, y, row});
        y += bandHeight;
    };
    auto startPage = [&](bool first) {
        page.clear();
        y = 0;
        detailOnPage = false;
        if (first)
            place(Band::ReportHeader, -1, height(Band::ReportHeader, -1));
        place(Band::PageHeader, -1, height(Band::PageHeader, -1));
    };
    auto endPage = [&] {
        page.push_back({Band::PageFooter, bottom, -1});
        pages.push_back(std::move(page));
    };

    startPage(true);
    for (int row = 0; row < rowCount; ++row) {
        const int rowHeight = height(Band::Detail, row);
        // Because of detailOnPage, a row taller than the room still prints alone on a fresh page
        // instead of breaking pages endlessly.
        if (detailOnPage && y + rowHeight > bottom) {
            endPage();
            startPage(false);
        }
        place(Band::Detail, row, rowHeight);
        detailOnPage = true;
    }
    // An empty report footer never takes a page of its own.
    const int footerHeight = height(Band::ReportFooter, -1);
    if (detailOnPage && !layout.reportFooter.items.empty() && y + footerHeight > bottom) {
        endPage();
        startPage(false);
    }
    // The report footer is always placed and the last page always closed, so even zero rows return
    // one page.
    place(Band::ReportFooter, -1, footerHeight);
    endPage();
    return pages;
}

// Matching uses QStringList::contains, exactly. A missing name is listed once per field item, so a
// name used twice appears twice.
QStringList MissingReportColumns(const ReportLayout& layout, const QStringList& columns)
{
    QStringList missing;
    for (const ReportBand* band : {&layout.reportHeader, &layout.pageHeader, &layout.detail,
                                   &layout.pageFooter, &layout.reportFooter})
        for (const ReportItem& item : band->items)
            if (item.kind == ReportItem::Kind::Field && !columns.contains(item.text))
                missing << item.text;
    return missing;
}

void LayOutReport(const ReportLayout& layout, const QueryRows& rows, const QDate& printDate,
                  const QPaintDevice& device, int pageHeight, const ReportBandVisitor& visit)
{
    using Band = PlacedBand::Band;
    // The setter keeps references to layout, rows and device, so it must not outlive this call.
    const ReportBandSetter setter(layout, rows, printDate, device);
    // The bands without a row print alike wherever they land.
    std::map<Band, LaidOutBand> fixed;
    for (Band band : {Band::ReportHeader, Band::PageHeader, Band::PageFooter, Band::ReportFooter})
        fixed.emplace(band, setter.layOut(BandOf(layout, band), -1));
    // Each row is laid out once: its height breaks the pages, its band paints.
    std::vector<LaidOutBand> details;
    details.reserve(rows.rows.size());
    for (int row = 0; row < static_cast<int>(rows.rows.size()); ++row)
        details.push_back(setter.layOut(layout.detail, row));
    // PaginateReport asks only for the rows 0 to rowCount-1, so the index into details stays in
    // range.
    auto heightOf = [&](Band band, int row) {
        return band == Band::Detail ? details[size_t(row)].height : fixed.at(band).height;
    };
    const auto pages = PaginateReport(layout, static_cast<int>(rows.rows.size()), pageHeight, heightOf);
    // The visitor sees pages in order, and each page's bands in placement order, its page footer
    // last.
    for (size_t i = 0; i < pages.size(); ++i)
        for (const PlacedBand& placed : pages[i])
            visit(static_cast<int>(i), placed,
                  placed.band == Band::Detail ? details[size_t(placed.row)] : fixed.at(placed.band));
}

bool PaintReport(QPrinter& printer, const ReportLayout& layout, const QueryRows& rows, const QDate& printDate)
{
    // Missing columns only warn: textOf gives an unknown column's fields an empty text.
    for (const QString& column : MissingReportColumns(layout, rows.columns))
        qWarning("report %s: no column \"%s\" in its query", qPrintable(layout.name), qPrintable(column));

    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const double pageHeight = printer.pageRect(QPrinter::DevicePixel).height();
    // The printable height in pixels is converted to twips with the vertical dpi. For example,
    // A4's 11.69 inches minus two 1-inch margins leave about 9.69 inches, about 13950 twips, at
    // any dpi.
    const int pageTwips = static_cast<int>(pageHeight * TwipsPerInch / painter.device()->logicalDpiY());
    BandPainter bands(painter);
    // begin() has already opened the first page, so newPage() is called only when the visitor
    // reports a later index.
    int page = 0;
    LayOutReport(layout, rows, printDate, *painter.device(), pageTwips,
                 [&](int onPage, const PlacedBand& placed, const LaidOutBand& band) {
                     if (onPage != page) {
                         printer.newPage();
                         page = onPage;
                     }
                     bands.paint(placed, band);
                 });
    // The result of end() is returned, so a failed output reports false.
    return painter.end();
}

namespace {
void SetUpPrinter(QPrinter& printer, const ReportLayout& layout)
{
    // Margins are stored in twips; a margin of 1440 becomes 1 inch.
    const double inches = layout.margin / TwipsPerInch;
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setPageMargins(QMarginsF(inches, inches, inches, inches), QPageLayout::Inch);
    printer.setDocName(layout.name);
}

// The preview opens over most of the screen with the page as wide as the
// window, so that its text reads without zooming first.
void OpenLarge(QPrintPreviewDialog& preview, const QWidget* parent)
{
    // 90% of the available area, centred: 1920 x 1040 gives 1728 x 936.
    constexpr double ScreenShare = 0.9;
    if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        QRect place(QPoint(), area.size() * ScreenShare);
        place.moveCenter(area.center());
        preview.setGeometry(place);
    }
    // The preview's own fit-width key, so that its toolbar shows the choice.
    if (auto* fitWidth = preview.findChild<QAction*>(QStringLiteral("fitWidthAction")))
        fitWidth->trigger();
    else if (auto* pages = preview.findChild<QPrintPreviewWidget*>())
        pages->fitToWidth();
}
} // namespace

bool WriteReportPdf(const ReportLayout& layout, const QueryRows& rows, const QString& path, const QDate& printDate)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    SetUpPrinter(printer, layout);
    return PaintReport(printer, layout, rows, printDate);
}

void ShowReport(QWidget* parent, const ReportLayout& layout, const QueryRows& rows)
{
    // A set hook replaces the dialog entirely: it receives the parent, layout and rows, and
    // nothing is painted here.
    if (PreviewHook()) {
        PreviewHook()(parent, layout, rows);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    SetUpPrinter(printer, layout);
    QPrintPreviewDialog preview(&printer, parent);
    preview.setWindowTitle(QStringLiteral("DataReport1"));
    OpenLarge(preview, parent);
    // The date is taken once, so every paintRequested repaint of this preview prints the same
    // date.
    const QDate today = QDate::currentDate();
    // The lambda refers to this call's locals, which live while exec() runs the dialog.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&](QPrinter* target) { PaintReport(*target, layout, rows, today); });
    preview.exec();
}

void ShowReport(QWidget* parent, const ReportLayout& layout, const std::shared_ptr<Database>& db,
                const SqlQuery& query)
{
    // Without a database, or when reading the rows throws DbError, no preview opens and nothing is
    // reported.
    if (!db)
        return;
    QueryRows rows;
    try {
        rows = ReadAll(db, query);
    } catch (const DbError&) {
        return;
    }
    ShowReport(parent, layout, rows);
}

void SetReportPreviewHook(ReportPreviewHook hook)
{
    // Storing an empty hook brings the preview dialog back.
    PreviewHook() = std::move(hook);
}

} // namespace platform
