#include "platform/ReportBandSetter.h"
#include "support/QtPrinters.h"

#include <QFontMetricsF>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Measures as the printed reports do, at 1200 dots to the inch.
struct PrintDevice {
    QTemporaryDir dir;
    QPdfWriter pdf{dir.filePath(QStringLiteral("measure.pdf"))};
    PrintDevice() { pdf.setResolution(1200); }
    double twips(double pixels) const { return pixels * 1440.0 / pdf.logicalDpiX(); }
};

const ReportFont Tahoma9{QStringLiteral("Tahoma"), 9};

// Every line lies within the width, the lines stack without a gap and
// together hold the whole text.
void ExpectWhole(const ReportText& set, const QString& text, double width, const PrintDevice& device)
{
    const QFontMetricsF metrics(set.font, &device.pdf);
    QString joined;
    double y = 0;
    for (const ReportLine& line : set.lines) {
        joined += line.text;
        EXPECT_LE(device.twips(metrics.horizontalAdvance(line.text.trimmed())), width + 1) << line.text.toStdString();
        EXPECT_NEAR(line.rect.top(), y, 1);
        y = line.rect.bottom();
    }
    EXPECT_NEAR(set.height, y, 1);
    EXPECT_EQ(joined, text);
    EXPECT_GE(set.font.pointSizeF(), ReportFloorPoints(Tahoma9.points));
}

} // namespace

TEST(ReportText, FitsShrinksThenWrapsTakingTheFewestLines)
{
    PrintDevice device;
    const double width = 3000;
    const QString eighteen = QString(18, QChar(0xAC00)); // a little too wide at 9 pt
    const QString words = QStringLiteral("본관일층 동쪽출입구 앞복도 끝의비상 계단입구 옆소화기 함");

    ReportText set = SetReportText(QStringLiteral("김경비"), Tahoma9, width, device.pdf);
    ASSERT_EQ(set.lines.size(), 1u);
    EXPECT_EQ(set.font.pointSizeF(), 9);

    // Smaller, but not smaller than it needs to be.
    set = SetReportText(eighteen, Tahoma9, width, device.pdf);
    ExpectWhole(set, eighteen, width, device);
    ASSERT_EQ(set.lines.size(), 1u);
    EXPECT_LT(set.font.pointSizeF(), 9);
    QFont larger = set.font;
    larger.setPointSizeF(set.font.pointSizeF() + 0.5);
    EXPECT_GT(device.twips(QFontMetricsF(larger, &device.pdf).horizontalAdvance(eighteen)), width);

    // Too long for one line at the floor: wrapped at the blanks.
    set = SetReportText(words, Tahoma9, width, device.pdf);
    ExpectWhole(set, words, width, device);
    ASSERT_GT(set.lines.size(), 1u);
    for (size_t i = 0; i + 1 < set.lines.size(); ++i)
        EXPECT_TRUE(set.lines[i].text.endsWith(QLatin1Char(' '))) << set.lines[i].text.toStdString();

    // Without blanks: between any two characters.
    const QString run = QString(60, QChar(0xAC00));
    set = SetReportText(run, Tahoma9, width, device.pdf);
    ExpectWhole(set, run, width, device);
    EXPECT_GT(set.lines.size(), 2u);

    set = SetReportText(QStringLiteral("가\r\n나"), Tahoma9, width, device.pdf);
    ASSERT_EQ(set.lines.size(), 1u);
    EXPECT_EQ(set.lines[0].text, QStringLiteral("가 나"));
    EXPECT_TRUE(SetReportText(QString(), Tahoma9, width, device.pdf).lines.empty());
}

// A block of two rows of fields with a rule under it and a line beside it:
// the wrapped field pushes the row below, the rule and the band's foot down
// by its growth and stretches the line; its neighbour stays in place.
TEST(ReportBandSetter, AGrownFieldPushesDownWhatLiesBelowIt)
{
    ReportLayout layout;
    layout.detail = {600,
                     {ReportField(QStringLiteral("a"), 0, 0, 1000, 255),
                      ReportLabel(QStringLiteral("옆"), 1100, 0, 1000, 255),
                      ReportField(QStringLiteral("c"), 0, 300, 1000, 255),
                      ReportVLine(2200, 0, 600),
                      ReportHLine(0, 580, 3000)}};
    QueryRows rows;
    rows.columns = {QStringLiteral("a"), QStringLiteral("c")};
    rows.rows = {{QStringLiteral("짧음"), QStringLiteral("아래")},
                 {QString(30, QChar(0xAC00)), QStringLiteral("아래")}};
    PrintDevice device;
    const ReportBandSetter setter(layout, rows, QDate(2024, 3, 5), device.pdf);

    const LaidOutBand plain = setter.layOut(layout.detail, 0);
    EXPECT_EQ(plain.height, 600);
    for (const LaidOutItem& laid : plain.items)
        EXPECT_EQ(laid.rect, QRectF(laid.item->left, laid.item->top, laid.item->width, laid.item->height));

    const LaidOutBand grown = setter.layOut(layout.detail, 1);
    const double growth = grown.items[0].rect.height() - 255;
    ASSERT_GT(grown.items[0].set.lines.size(), 2u);
    EXPECT_NEAR(grown.items[0].rect.height(), grown.items[0].set.height, 1);
    EXPECT_EQ(grown.items[1].rect, QRectF(1100, 0, 1000, 255));
    EXPECT_EQ(grown.items[2].rect, QRectF(0, 300 + growth, 1000, 255));
    EXPECT_EQ(grown.items[2].set.lines.at(0).rect.top(), 300 + growth);
    EXPECT_EQ(grown.items[3].rect, QRectF(2200, 0, 0, 600 + growth));
    EXPECT_EQ(grown.items[4].rect.top(), 580 + growth);
    EXPECT_EQ(grown.height, static_cast<int>(std::ceil(600 + growth)));
}
