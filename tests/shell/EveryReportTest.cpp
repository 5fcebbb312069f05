/*
 * Lays out each printed list with forty identical rows of its longest values and checks the result
 * in two ways. LongRows builds the rows from the layout's detail fields. LayOutReport then hands
 * each placed band to the visit lambda, which checks band bounds and header positions, passes
 * texts to ExpectWholeInField, and collects text ink and vertical rules per page in DrawnPages.
 * After layout, the collected rectangles are tested pairwise for overlap. The report is then
 * written to PDF, and the extracted text must hold each value whole, once per row.
 */
#include "checks/CheckReports.h"
#include "display/assessment/AssessmentReport.h"
#include "display/plans/DisplayListReports.h"
#include "plans/PlanReports.h"
#include "platform/ReportPrinter.h"
#include "records/RecordsReport.h"
#include "registration/RegistrationReports.h"
#include "support/PdfText.h"

#include <QFontMetricsF>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

using namespace platform;

namespace {

// The longest values the lists hold in practice: 20 Hangul characters for
// names and places, times of 19 characters, 12-digit card codes.
const QString Time = QStringLiteral("2024-12-31 23:59:59");
const QString Person = QStringLiteral("김철수경비대장오전반교대근무조장대리인원");
const QString Place = QStringLiteral("본관일층동쪽출입구앞복도끝비상계단옆창고");
const QString Site = QStringLiteral("별관삼층전산실항온항습기앞바닥점검구덮개");
const QString Attribute = QStringLiteral("본관순찰용단말기일호기정문경비실보관용품");
const QString Event = QStringLiteral("소화기압력게이지이상으로교체요청접수완료");
const QString Route = QStringLiteral("본관오전정기순찰노선일층부터옥상까지전체");
const QString Plan = QStringLiteral("야간정기순찰계획본관별관주차장포함전체층");
const QString Address = QStringLiteral("서울특별시강남구테헤란로일이삼번길사오육");
// Twelve characters of digits and capitals, the card-code length named above.
const QString Card = QStringLiteral("0000AB12CD34");

// The value of each column the layouts' fields show.
const std::map<QString, QString> Values = {
    {QStringLiteral("순찰시간"), Time}, {QStringLiteral("계획시간"), Time}, {QStringLiteral("시작시간"), Time},
    {QStringLiteral("마감일자"), Time}, {QStringLiteral("마감시간"), Time}, {QStringLiteral("도착시간"), Time},
    {QStringLiteral("茄셥돕댐珂쇌"), Time},
    {QStringLiteral("셕뺍돕댐珂쇌"), Time + QStringLiteral("逞") + Time},
    {QStringLiteral("장소"), Place}, {QStringLiteral("뒈듐"), Place}, {QStringLiteral("설치위치"), Site},
    {QStringLiteral("인원"), Person}, {QStringLiteral("훙逃"), Person},
    {QStringLiteral("리더기 속성"), Attribute},
    {QStringLiteral("순찰내역"), Event}, {QStringLiteral("慤숭"), Event}, {QStringLiteral("慤숭코휭"), Event},
    {QStringLiteral("노선"), Route}, {QStringLiteral("노선명칭"), Route}, {QStringLiteral("노선 명칭"), Route},
    {QStringLiteral("窟쨌츰냔"), Route}, {QStringLiteral("셕뺍츰냔"), Plan},
    {QStringLiteral("상태"), QStringLiteral("실시간 점검")}, {QStringLiteral("옘뵙榴檄"), QStringLiteral("灌돕")},
    {QStringLiteral("리더기번호"), QStringLiteral("12345678")}, {QStringLiteral("畿쇱포뵀"), QStringLiteral("12345678")},
    {QStringLiteral("자동번호편집"), QStringLiteral("자동")},
    {QStringLiteral("센서번호"), Card}, {QStringLiteral("카드번호"), Card},
    {QStringLiteral("연락처"), QStringLiteral("010-1234-5678")}, {QStringLiteral("젬溝렘駕"), QStringLiteral("010-1234-5678")},
    {QStringLiteral("등록일시"), Address}, {QStringLiteral("繫祇뒈囹"), Address},
    {QStringLiteral("긍뵀"), QStringLiteral("9999")},
};

// The number of detail bands visit must count, one per row.
constexpr int RowCount = 40;

// Builds one row from the layout's Field items in their order, skipping a repeated column name so
// each column appears once, then copies that row RowCount times. A field with no entry in Values
// gets an invalid QVariant, which the test rejects by column name before laying out.
QueryRows LongRows(const ReportLayout& layout)
{
    QueryRows rows;
    QVariantList row;
    for (const ReportItem& item : layout.detail.items)
        if (item.kind == ReportItem::Kind::Field && !rows.columns.contains(item.text)) {
            rows.columns << item.text;
            const auto value = Values.find(item.text);
            row << (value == Values.end() ? QVariant() : QVariant(value->second));
        }
    rows.rows.assign(RowCount, row);
    return rows;
}

// What a report draws on each page: every line of text as wide as its ink,
// and the vertical rules and sides of boxes.
struct DrawnPages {
    // Per page number, the ink rectangles of text lines, already shifted by their band's top into
    // page coordinates.
    std::map<int, std::vector<QRectF>> lines;
    // Per page, zero-width rectangles for vertical lines and for both sides of each box;
    // horizontal lines are not collected.
    std::map<int, std::vector<QRectF>> rules;
};

// Checks a text as it is laid out: whole, in its lines, each measured anew
// and lying inside its field, in no smaller print than the floor.
void ExpectWholeInField(const LaidOutItem& laid, const ReportFont& font, const QPdfWriter& device, int page,
                        double bandTop, DrawnPages& drawn)
{
    // Font metrics measure in device pixels while layout rectangles are in twips, so 1440 twips
    // per inch divided by the writer's dpi converts them: at 1200 dpi one pixel is 1.2 twips.
    const double twipsPerPixel = 1440.0 / device.logicalDpiX();
    // One twip of slack on each side absorbs rounding between layout and measurement.
    const QRectF field = laid.rect.adjusted(-1, -1, 1, 1);
    const QFontMetricsF metrics(laid.set.font, &device);
    QString joined;
    for (const ReportLine& line : laid.set.lines) {
        joined += line.text;
        // Trimmed so that spaces kept at a wrap point do not count as ink outside the field.
        const double width = metrics.horizontalAdvance(line.text.trimmed()) * twipsPerPixel;
        const QRectF ink(line.rect.topLeft(), QSizeF(width, line.rect.height()));
        EXPECT_TRUE(field.contains(ink)) << line.text.toStdString() << " in " << laid.item->text.toStdString();
        drawn.lines[page].push_back(ink.translated(0, bandTop));
    }
    // The lines joined must equal the whole text, so wrapping may split it but never drop
    // characters.
    EXPECT_EQ(joined, laid.text);
    // An empty text may keep any size; a non-empty one must not shrink below ReportFloorPoints of
    // its item's designed size.
    if (!laid.text.isEmpty())
        EXPECT_GE(laid.set.font.pointSizeF(), ReportFloorPoints(font.points));
}

} // namespace

// Every printed list, filled with its longest values, draws every text whole
// inside its field: shrunk and wrapped rather than cut, the rows grown and
// paged so that no text runs into another or across a rule, the headers in
// their designed places.
TEST(EveryReport, LongValuesPrintWholeInsideTheirFields)
{
    const std::vector<const ReportLayout*> layouts = {
        &records::RecordsReport(),
        &CheckReports::OrderedCheckReport(),
        &CheckReports::UnorderedCheckReport(),
        &CheckReports::MultiDayCheckReport(),
        &displayassessment::AssessmentReport(),
        &RegistrationReports::ReadersReport(),
        &RegistrationReports::CheckpointsReport(),
        &RegistrationReports::PersonnelCardsReport(),
        &displayplans::DisplayPersonnelReport(),
        &displayplans::DisplayEventsReport(),
        &PlanReports::OrderedPlansReport(),
        &PlanReports::UnorderedPlansReport(),
    };
    QTemporaryDir dir;
    QPdfWriter device(dir.filePath(QStringLiteral("measure.pdf")));
    device.setResolution(1200);
    // Twips: A4 height minus a one-inch margin top and bottom, 16838 - 2880 = 13958.
    const int pageHeight = 16838 - 2 * 1440; // A4 inside the margins
    const QDate date(2024, 12, 31);
    using Band = PlacedBand::Band;

    for (const ReportLayout* layout : layouts) {
        SCOPED_TRACE(layout->name.toStdString());
        const QueryRows rows = LongRows(*layout);
        // An empty value would print nothing and pass every later check, so each column must have
        // a value.
        for (int column = 0; column < rows.columns.size(); ++column)
            ASSERT_TRUE(rows.rows[0][column].isValid()) << "no value for " << rows.columns[column].toStdString();

        DrawnPages drawn;
        int detailRows = 0;
        auto visit = [&](int page, const PlacedBand& placed, const LaidOutBand& band) {
            // Counts detail bands to confirm each of the forty rows was placed.
            detailRows += placed.band == Band::Detail;
            // Every band but the page footer must end above the footer's height; a band at top
            // 13000 and 500 tall passes only if the footer is at most 458 twips.
            if (placed.band != Band::PageFooter)
                EXPECT_LE(placed.top + band.height, pageHeight - layout->pageFooter.height) << "page " << page;
            for (const LaidOutItem& laid : band.items) {
                const ReportItem& item = *laid.item;
                // Header items are never grown or moved: they stay at the designed left and top.
                if (placed.band == Band::ReportHeader || placed.band == Band::PageHeader)
                    EXPECT_EQ(laid.rect.topLeft(), QPointF(item.left, item.top)) << item.text.toStdString();
                const QRectF at = laid.rect.translated(0, placed.top);
                switch (item.kind) {
                case ReportItem::Kind::Label:
                case ReportItem::Kind::Field:
                    ExpectWholeInField(laid, item.font.value_or(layout->defaultFont), device, page, placed.top, drawn);
                    break;
                case ReportItem::Kind::VerticalLine:
                    drawn.rules[page].push_back(at);
                    break;
                case ReportItem::Kind::Box:
                    // A box is recorded as its two sides only; its top and bottom edges, like
                    // horizontal lines, are not checked against text.
                    drawn.rules[page].push_back(QRectF(at.topLeft(), QSizeF(0, at.height())));
                    drawn.rules[page].push_back(QRectF(at.topRight(), QSizeF(0, at.height())));
                    break;
                case ReportItem::Kind::HorizontalLine:
                    break;
                }
            }
        };
        LayOutReport(*layout, rows, date, device, pageHeight, visit);
        EXPECT_EQ(detailRows, RowCount);
        // Each ink rectangle is shrunk by a twip before testing, so texts that merely touch do not
        // count as overlapping, and each rule is widened a twip on both sides.
        for (const auto& [page, lines] : drawn.lines)
            for (size_t i = 0; i < lines.size(); ++i) {
                for (size_t j = i + 1; j < lines.size(); ++j)
                    EXPECT_FALSE(lines[i].adjusted(1, 1, -1, -1).intersects(lines[j])) << "page " << page;
                for (const QRectF& rule : drawn.rules[page])
                    EXPECT_FALSE(lines[i].adjusted(1, 1, -1, -1).intersects(rule.adjusted(-1, 0, 1, 0)))
                        << "page " << page << ": a text crosses the rule at " << rule.left();
            }

        // What the PDF draws holds every value whole.
        const QString pdf = dir.filePath(layout->name + QStringLiteral(".pdf"));
        ASSERT_TRUE(WriteReportPdf(*layout, rows, pdf, date));
        const QString text = PdfDrawnText(pdf);
        for (const QVariant& value : rows.rows[0]) {
            // Spaces are removed from the values and from the counted occurrences alike.
            const QString whole = value.toString().remove(QLatin1Char(' '));
            qsizetype inRow = 0; // a time is also part of a time window
            for (const QVariant& other : rows.rows[0])
                inRow += other.toString().remove(QLatin1Char(' ')).count(whole);
            // With forty rows, that example needs at least 120 occurrences in the PDF text.
            EXPECT_GE(text.count(whole), RowCount * inRow) << whole.toStdString();
        }
    }
}
