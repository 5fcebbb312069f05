/*
 * Tests the report printer end to end. They write PDFs and read back their text per page, check
 * pagination on band heights alone (with an optional per-row height function), name the fields
 * whose columns are missing, and open the modal preview. ListLayout and Rows supply a fixed layout
 * and zero-padded numbered rows. The band heights (header 1000, headings 300, rows 300, footers
 * 100, all in twips) are the numbers the pagination test computes with.
 */
#include "platform/ReportPrinter.h"
#include "support/PdfText.h"

#include <QApplication>
#include <QLocale>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QScreen>
#include <QTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

using namespace platform;

namespace {

// A small list report: a title in the report header, two headings, two fields.
ReportLayout ListLayout()
{
    ReportLayout layout;
    layout.name = QStringLiteral("TestList");
    layout.width = 8500;
    // The "%d" in the date label is expected to print as the report date in the system's short
    // format.
    layout.reportHeader = {1000,
                           {ReportLabel(QStringLiteral("목록 보고서"), 2000, 100, 4000, 500, ReportFont{"굴림", 12}),
                            ReportLabel(QStringLiteral("일자: %d"), 300, 700, 2500, 240),
                            ReportBox(5500, 50, 2900, 900),
                            ReportVLine(6500, 50, 900),
                            ReportHLine(0, 990, 8500)}};
    layout.pageHeader = {300,
                         {ReportLabel(QStringLiteral("번호"), 100, 0, 1500, 270),
                          ReportLabel(QStringLiteral("이름"), 2000, 0, 3000, 270), ReportHLine(0, 290, 8500)}};
    layout.detail = {300,
                     {ReportField(QStringLiteral("번호"), 100, 0, 1500, 270),
                      ReportField(QStringLiteral("이 름"), 2000, 0, 3000, 270)}};
    layout.pageFooter = {100, {}};
    layout.reportFooter = {100, {}};
    return layout;
}

QueryRows Rows(int count)
{
    QueryRows rows;
    rows.columns = {QStringLiteral("번호"), QStringLiteral("이 름")};
    for (int i = 1; i <= count; ++i)
        rows.rows.push_back({QStringLiteral("N%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("사람%1").arg(i)});
    return rows;
}

} // namespace

TEST(ReportPrinter, HeaderOnFirstPageHeadingsOnEveryPageRowsInOrder)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("list.pdf");
    const QDate date(2024, 3, 5);
    ASSERT_TRUE(WriteReportPdf(ListLayout(), Rows(60), pdf, date));

    ASSERT_EQ(PdfPageCount(pdf), 2);
    const QString first = PdfText(pdf, 1);
    const QString second = PdfText(pdf, 2);
    // The date line is built the way the label is expected to expand, for comparison with the page
    // text.
    const QString dateLine = QStringLiteral("일자: ") + QLocale::system().toString(date, QLocale::ShortFormat);
    EXPECT_TRUE(first.contains(QStringLiteral("목록 보고서")));
    EXPECT_TRUE(first.contains(dateLine)) << first.toStdString();
    EXPECT_FALSE(second.contains(QStringLiteral("목록 보고서")));
    EXPECT_FALSE(second.contains(QStringLiteral("일자:")));
    for (const QString& page : {first, second}) {
        EXPECT_TRUE(page.contains(QStringLiteral("번호")));
        EXPECT_TRUE(page.contains(QStringLiteral("이름")));
    }
    // Every row once, in order, the first ones on page 1 and the last on page 2.
    const QString all = first + second;
    // Starting at -1 lets the first number be found at index 0.
    qsizetype at = -1;
    for (int i = 1; i <= 60; ++i) {
        const QString number = QStringLiteral("N%1").arg(i, 4, 10, QLatin1Char('0'));
        const qsizetype next = all.indexOf(number);
        ASSERT_GT(next, at) << number.toStdString();
        EXPECT_EQ(all.count(number), 1);
        at = next;
    }
    // The trailing blank or line break keeps this from matching "사람10" and the rows after it.
    EXPECT_TRUE(first.contains(QStringLiteral("사람1 ")) || first.contains(QStringLiteral("사람1\n")));
    EXPECT_TRUE(second.contains(QStringLiteral("사람60")));
}

TEST(ReportPrinter, LongTextPrintsWholeAndTheNextRowBelowIt)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("long.pdf");
    QueryRows rows = Rows(2);
    // Eighty W's are far wider than the 3000-twip field, so the name must wrap; "END" marks its
    // last line.
    const QString longName = QString(80, QLatin1Char('W')) + QStringLiteral("END");
    rows.rows[0][1] = longName;
    // The embedded line break is expected to print as a blank, giving "N0001 X".
    rows.rows[0][0] = QStringLiteral("N0001\nX");
    ASSERT_TRUE(WriteReportPdf(ListLayout(), rows, pdf));

    // The drawn text is checked in one piece, so a name that wrapped still matches as a whole.
    EXPECT_TRUE(PdfDrawnText(pdf).contains(longName));
    const QStringList lines = PdfText(pdf).split(QLatin1Char('\n'));
    auto lineOf = [&](const QString& text) {
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (lines[i].contains(text))
                return i;
        return qsizetype(-1);
    };
    ASSERT_GE(lineOf(QStringLiteral("N0001")), 0);
    EXPECT_TRUE(lines[lineOf(QStringLiteral("N0001"))].contains(QStringLiteral("N0001 X")))
        << "a line break prints as a blank";
    EXPECT_GT(lineOf(QStringLiteral("END")), lineOf(QStringLiteral("N0001"))) << "the long name wraps";
    EXPECT_GT(lineOf(QStringLiteral("N0002")), lineOf(QStringLiteral("END"))) << "the next row starts below it";
}

TEST(ReportPrinter, PagesOfEmptyFullAndOversizedReports)
{
    ReportLayout layout = ListLayout(); // header 1000 + heading 300, rows of 300, footer 100
    using Band = PlacedBand::Band;
    auto details = [](const ReportPage& page) {
        return std::count_if(page.begin(), page.end(), [](const PlacedBand& b) { return b.band == Band::Detail; });
    };

    // No rows: one page with the report header, headings and report footer.
    auto pages = PaginateReport(layout, 0, 5000);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].front().band, Band::ReportHeader);
    EXPECT_EQ(details(pages[0]), 0);

    // 5000 - 100 footer: page 1 takes (4900 - 1300) / 300 = 12 rows, later pages (4900 - 300) / 300 = 15.
    pages = PaginateReport(layout, 12 + 15 + 1, 5000);
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(details(pages[0]), 12);
    EXPECT_EQ(details(pages[1]), 15);
    EXPECT_EQ(pages[1].front().band, Band::PageHeader);
    EXPECT_EQ(pages[2].back().band, Band::PageFooter);
    // The page footer sits at the page height minus its 100 twips: 5000 - 100 = 4900.
    EXPECT_EQ(pages[2].back().top, 4900);

    // Rows print as high as they are laid out: a row grown to 2000 leaves no
    // room on page 1 after it, and no band reaches into the page footer.
    auto grown = [](Band band, int row) {
        switch (band) {
        case Band::ReportHeader: return 1000;
        case Band::PageHeader: return 300;
        case Band::Detail: return row == 5 ? 2000 : 300;
        case Band::PageFooter:
        case Band::ReportFooter: break;
        }
        // Both footers are 100 high.
        return 100;
    };
    pages = PaginateReport(layout, 12, 5000, grown);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(details(pages[0]), 6);
    for (const auto& page : pages)
        for (const PlacedBand& placed : page)
            if (placed.band != Band::PageFooter)
                EXPECT_LE(placed.top + grown(placed.band, placed.row), 5000 - 100);

    // A detail higher than the page still prints, one per page.
    layout.detail.height = 9000;
    pages = PaginateReport(layout, 3, 5000);
    ASSERT_EQ(pages.size(), 3u);
    for (const auto& page : pages)
        EXPECT_EQ(details(page), 1);
}

TEST(ReportPrinter, FieldsWithoutTheirColumnAreNamed)
{
    EXPECT_TRUE(MissingReportColumns(ListLayout(), Rows(0).columns).isEmpty());
    // Column names are compared exactly, so "이름" without the blank does not satisfy the field "이
    // 름".
    EXPECT_EQ(MissingReportColumns(ListLayout(), {QStringLiteral("번호"), QStringLiteral("이름")}),
              QStringList{QStringLiteral("이 름")});
}

TEST(ReportPrinter, PreviewIsTheModalDataReport1WindowOpenedLargeAtPageWidth)
{
    QString title;
    bool modal = false;
    QSize size;
    std::optional<QPrintPreviewWidget::ZoomMode> zoom;
    // The timer fires inside the preview's modal loop. It records what the test checks and then
    // rejects the dialog, which lets ShowReport return.
    QTimer::singleShot(0, [&] {
        auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(preview);
        title = preview->windowTitle();
        modal = preview->isModal();
        size = preview->size();
        // If no preview widget is found, the zoom stays unset and the final comparison fails.
        if (const auto* pages = preview->findChild<QPrintPreviewWidget*>())
            zoom = pages->zoomMode();
        preview->reject();
    });
    ShowReport(nullptr, ListLayout(), Rows(3));
    EXPECT_EQ(title, QStringLiteral("DataReport1"));
    EXPECT_TRUE(modal);
    // Most of the screen, not the dialog's small default.
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    // The preview opens at 80% or more of the available screen, but never larger than the screen.
    EXPECT_GE(size.width(), screen.width() * 8 / 10);
    EXPECT_GE(size.height(), screen.height() * 8 / 10);
    EXPECT_LE(size.width(), screen.width());
    EXPECT_LE(size.height(), screen.height());
    EXPECT_EQ(zoom, QPrintPreviewWidget::FitToWidth);
}
