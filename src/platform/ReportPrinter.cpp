#include "platform/ReportPrinter.h"

#include <QAction>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLocale>
#include <QPageLayout>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <QTextBoundaryFinder>

namespace platform {

namespace {

constexpr double TwipsPerInch = 1440.0;
// The thin solid border of lines and boxes: one screen pixel at 96 dpi.
constexpr double LineTwips = 15.0;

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
    return layout.reportFooter;
}

// The layouts name Windows fonts; where they are missing, similar fonts of
// the system stand in, and Korean and Chinese text falls back to a CJK font.
QFont MakeFont(const ReportFont& spec)
{
    QStringList families{spec.family};
    static const QStringList korean{QStringLiteral("Gulim"), QStringLiteral("NanumGothic"),
                                    QStringLiteral("Noto Sans CJK KR"), QStringLiteral("Noto Sans KR"),
                                    QStringLiteral("UnDotum"), QStringLiteral("WenQuanYi Micro Hei")};
    static const QStringList latin{QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans"),
                                   QStringLiteral("Liberation Sans"), QStringLiteral("Noto Sans")};
    if (spec.family == QStringLiteral("굴림"))
        families << korean << latin;
    else
        families << latin << korean;
    families.removeDuplicates();
    QFont font;
    font.setFamilies(families);
    font.setPointSizeF(spec.points);
    font.setWeight(QFont::Normal);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

// The longest beginning of text, in whole characters, that fits the width:
// a text never grows its field or wraps, it is cut at the field's edge.
QString FittingText(const QString& text, const QFontMetricsF& metrics, double width)
{
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype fits = 0;
    for (qsizetype end = finder.toNextBoundary(); end > 0; end = finder.toNextBoundary()) {
        if (metrics.horizontalAdvance(text.left(end)) > width)
            break;
        fits = end;
    }
    return text.left(fits);
}

class BandPainter {
public:
    BandPainter(QPainter& painter, const ReportLayout& layout, const QueryRows& rows, const QDate& date)
        : m_painter(painter), m_layout(layout), m_rows(rows),
          m_scale(painter.device()->logicalDpiX() / TwipsPerInch),
          m_dateText(QLocale::system().toString(date, QLocale::ShortFormat))
    {
        for (const ReportBand* band : {&layout.reportHeader, &layout.pageHeader, &layout.detail,
                                       &layout.pageFooter, &layout.reportFooter})
            for (const ReportItem& item : band->items)
                if (item.kind == ReportItem::Kind::Field)
                    m_columnOf.insert(item.text, rows.columns.indexOf(item.text));
    }

    void paint(const PlacedBand& placed)
    {
        const ReportBand& band = BandOf(m_layout, placed.band);
        m_painter.save();
        QPen pen(Qt::black);
        pen.setWidthF(LineTwips * m_scale);
        m_painter.setPen(pen);
        m_painter.setBrush(Qt::NoBrush);
        for (const ReportItem& item : band.items) {
            const int top = placed.top + item.top;
            switch (item.kind) {
            case ReportItem::Kind::Label:
                text(item, top, QString(item.text).replace(QStringLiteral("%d"), m_dateText));
                break;
            case ReportItem::Kind::Field:
                text(item, top, fieldText(item.text, placed.row));
                break;
            case ReportItem::Kind::HorizontalLine:
                m_painter.drawLine(point(item.left, top), point(item.left + item.width, top));
                break;
            case ReportItem::Kind::VerticalLine:
                m_painter.drawLine(point(item.left, top), point(item.left, top + item.height));
                break;
            case ReportItem::Kind::Box:
                m_painter.drawRect(rect(item.left, top, item.width, item.height));
                break;
            }
        }
        m_painter.restore();
    }

private:
    QPointF point(int left, int top) const { return {left * m_scale, top * m_scale}; }
    QRectF rect(int left, int top, int width, int height) const
    {
        return {point(left, top), QSizeF(width * m_scale, height * m_scale)};
    }

    QString fieldText(const QString& column, int row) const
    {
        const int index = m_columnOf.value(column, -1);
        if (index < 0 || row < 0 || row >= static_cast<int>(m_rows.rows.size()))
            return {};
        const QVariant& value = m_rows.rows[static_cast<size_t>(row)].at(index);
        return value.isNull() ? QString() : value.toString();
    }

    void text(const ReportItem& item, int top, const QString& content)
    {
        const QFont font = MakeFont(item.font.value_or(m_layout.defaultFont));
        const QRectF box = rect(item.left, top, item.width, item.height);
        const QFontMetricsF metrics(font, m_painter.device());
        QString line = content;
        line.replace(QLatin1Char('\n'), QLatin1Char(' ')).remove(QLatin1Char('\r'));
        m_painter.setFont(font);
        m_painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip,
                           FittingText(line, metrics, box.width()));
    }

    QPainter& m_painter;
    const ReportLayout& m_layout;
    const QueryRows& m_rows;
    double m_scale;
    QString m_dateText;
    QHash<QString, int> m_columnOf;
};

} // namespace

std::vector<ReportPage> PaginateReport(const ReportLayout& layout, int rowCount, int pageHeight)
{
    using Band = PlacedBand::Band;
    std::vector<ReportPage> pages;
    ReportPage page;
    int y = 0;
    bool detailOnPage = false;
    const int bottom = pageHeight - layout.pageFooter.height;

    auto place = [&](Band band, int row = -1) {
        page.push_back({band, y, row});
        y += BandOf(layout, band).height;
    };
    auto startPage = [&](bool first) {
        page.clear();
        y = 0;
        detailOnPage = false;
        if (first)
            place(Band::ReportHeader);
        place(Band::PageHeader);
    };
    auto endPage = [&] {
        page.push_back({Band::PageFooter, bottom, -1});
        pages.push_back(std::move(page));
    };

    startPage(true);
    for (int row = 0; row < rowCount; ++row) {
        if (detailOnPage && y + layout.detail.height > bottom) {
            endPage();
            startPage(false);
        }
        place(Band::Detail, row);
        detailOnPage = true;
    }
    // An empty report footer never takes a page of its own.
    if (detailOnPage && !layout.reportFooter.items.empty() && y + layout.reportFooter.height > bottom) {
        endPage();
        startPage(false);
    }
    place(Band::ReportFooter);
    endPage();
    return pages;
}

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

bool PaintReport(QPrinter& printer, const ReportLayout& layout, const QueryRows& rows, const QDate& printDate)
{
    for (const QString& column : MissingReportColumns(layout, rows.columns))
        qWarning("report %s: no column \"%s\" in its query", qPrintable(layout.name), qPrintable(column));

    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const double pageHeight = printer.pageRect(QPrinter::DevicePixel).height();
    const int pageTwips = static_cast<int>(pageHeight * TwipsPerInch / painter.device()->logicalDpiY());
    const auto pages = PaginateReport(layout, static_cast<int>(rows.rows.size()), pageTwips);
    BandPainter bands(painter, layout, rows, printDate);
    for (size_t i = 0; i < pages.size(); ++i) {
        if (i > 0)
            printer.newPage();
        for (const PlacedBand& placed : pages[i])
            bands.paint(placed);
    }
    return painter.end();
}

namespace {
void SetUpPrinter(QPrinter& printer, const ReportLayout& layout)
{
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
    if (PreviewHook()) {
        PreviewHook()(parent, layout, rows);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    SetUpPrinter(printer, layout);
    QPrintPreviewDialog preview(&printer, parent);
    preview.setWindowTitle(QStringLiteral("DataReport1"));
    OpenLarge(preview, parent);
    const QDate today = QDate::currentDate();
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&](QPrinter* target) { PaintReport(*target, layout, rows, today); });
    preview.exec();
}

void ShowReport(QWidget* parent, const ReportLayout& layout, const std::shared_ptr<Database>& db,
                const SqlQuery& query)
{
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
    PreviewHook() = std::move(hook);
}

} // namespace platform
