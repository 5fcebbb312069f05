/*
 * Builds the three fixed print layouts of the reader, checkpoint and personnel-card lists. Each
 * layout is built on its first call and returned by reference for the rest of the program. All
 * three have the same shape. The report header holds a title, a date label and a three-cell box
 * for the Clerk, Middle and Chief captions above a double rule. The page header holds column
 * captions over one rule, and the detail band holds fields repeated per row. The page and report
 * footers are empty. Positions and band heights share one unit, and each detail field sits under
 * its caption with about the same start and width.
 */
#include "registration/RegistrationReports.h"

namespace RegistrationReports {

using namespace platform;

namespace {

// TitleFont is shared by the three titles and ColumnFont by all captions and fields; a label given
// no font gets whatever ReportLabel uses without one.
const ReportFont TitleFont{QStringLiteral("굴림"), 12};
const ReportFont ColumnFont{QStringLiteral("Tahoma"), 10.5};

// The date label and the three box captions are the same text in every layout; only their
// positions differ.
const QString DateLabel = QStringLiteral("일자: %d");
const QString Clerk = QStringLiteral("담당자");
const QString Middle = QStringLiteral("중간관리자");
const QString Chief = QStringLiteral("총 책임자");

} // namespace

const ReportLayout& ReadersReport()
{
    // A function-local static is initialized once, even with concurrent first callers, so every
    // caller gets the same layout object.
    static const ReportLayout layout = [] {
        ReportLayout l;
        l.name = QStringLiteral("DReBanghao");
        l.width = 8580;
        // The band height comes first: at 1230, the rule at y 1230 lies on the band's bottom edge
        // and the one at 1125 makes the double rule with it. The outer box spans y 45 to 975 (45 +
        // 930) and the inner one 525 to 975, so they share a bottom edge. The vertical lines at
        // 6450 and 7500 cut the box into three cells, each caption starting just right of its
        // line.
        l.reportHeader = {1230,
                          {ReportLabel(QStringLiteral("순찰리더기 기록정보"), 1980, 165, 5190, 555, TitleFont),
                           ReportLabel(DateLabel, 300, 840, 1830, 240),
                           ReportBox(5565, 45, 2910, 930),
                           ReportBox(5565, 525, 2910, 450),
                           ReportLabel(Clerk, 5685, 180, 750, 195),
                           ReportLabel(Middle, 6510, 165, 975, 195),
                           ReportLabel(Chief, 7530, 165, 900, 195),
                           ReportVLine(6450, 60, 930),
                           ReportVLine(7500, 60, 945),
                           ReportHLine(60, 1125, 8505),
                           ReportHLine(60, 1230, 8505)}};
        // The captions sit in a 390-high band above the rule at y 360; each start plus width stays
        // inside the 8580 width, for example 6090 + 2385 = 8475.
        l.pageHeader = {390,
                        {ReportLabel(QStringLiteral("리더기번호"), 465, 45, 1980, 270, ColumnFont),
                         ReportLabel(QStringLiteral("리더기속성"), 2775, 45, 2850, 270, ColumnFont),
                         ReportLabel(QStringLiteral("자동번호편집"), 6090, 45, 2385, 270, ColumnFont),
                         ReportHLine(0, 360, 8505)}};
        // Field names must match the print query's column names character for character; the
        // second field's name differs from its caption by a blank.
        l.detail = {330,
                    {ReportField(QStringLiteral("리더기번호"), 420, 30, 1995, 255, ColumnFont),
                     ReportField(QStringLiteral("리더기 속성"), 2730, 30, 2850, 255, ColumnFont),
                     ReportField(QStringLiteral("자동번호편집"), 6045, 30, 2385, 255, ColumnFont)}};
        // The empty footers carry no items, only their heights.
        l.pageFooter = {90, {}};
        l.reportFooter = {105, {}};
        return l;
    }();
    return layout;
}

// Same shape as the readers' layout but wider at 8775; the header items are listed in another
// order, each with its own position.
const ReportLayout& CheckpointsReport()
{
    static const ReportLayout layout = [] {
        ReportLayout l;
        l.name = QStringLiteral("DReDidian");
        l.width = 8775;
        l.reportHeader = {1275,
                          {ReportHLine(150, 1125, 8505),
                           ReportHLine(150, 1230, 8505),
                           ReportLabel(QStringLiteral("순찰지점 기록정보"), 2670, 180, 2835, 555, TitleFont),
                           ReportLabel(DateLabel, 390, 810, 1830, 240),
                           ReportBox(5730, 105, 2895, 930),
                           ReportBox(5730, 585, 2895, 450),
                           ReportLabel(Chief, 7710, 255, 885, 195),
                           ReportLabel(Clerk, 5850, 240, 735, 195),
                           ReportLabel(Middle, 6660, 225, 960, 195),
                           ReportVLine(6600, 120, 930),
                           ReportVLine(7665, 120, 945)}};
        // The 270-high page header has its rule at y 270, on the bottom edge; the last column ends
        // at 4860 + 3810 = 8670, inside 8775.
        l.pageHeader = {270,
                        {ReportLabel(QStringLiteral("센서번호"), 150, 0, 1695, 255, ColumnFont),
                         ReportLabel(QStringLiteral("장소"), 1935, 0, 2850, 255, ColumnFont),
                         ReportLabel(QStringLiteral("설치위치"), 4860, 0, 3810, 255, ColumnFont),
                         ReportHLine(75, 270, 8535)}};
        // The fields start 15 right of their captions (165 against 150) and keep the captions'
        // widths.
        l.detail = {285,
                    {ReportField(QStringLiteral("센서번호"), 165, 0, 1695, 270, ColumnFont),
                     ReportField(QStringLiteral("장소"), 1950, 0, 2850, 270, ColumnFont),
                     ReportField(QStringLiteral("설치위치"), 4875, 0, 3810, 270, ColumnFont)}};
        l.pageFooter = {105, {}};
        l.reportFooter = {165, {}};
        return l;
    }();
    return layout;
}

const ReportLayout& PersonnelCardsReport()
{
    static const ReportLayout layout = [] {
        ReportLayout l;
        l.name = QStringLiteral("DReRenyuan");
        l.width = 8655;
        l.reportHeader = {1245,
                          {ReportHLine(120, 1110, 8505),
                           ReportHLine(120, 1215, 8505),
                           ReportLabel(QStringLiteral("인원  기록정보"), 2595, 270, 2835, 555, TitleFont),
                           ReportLabel(DateLabel, 240, 795, 1830, 240),
                           ReportBox(5580, 90, 2895, 930),
                           ReportBox(5580, 570, 2895, 450),
                           ReportLabel(Chief, 7560, 225, 885, 195),
                           ReportLabel(Clerk, 5700, 225, 735, 195),
                           ReportLabel(Middle, 6510, 210, 960, 195),
                           ReportVLine(6450, 105, 930),
                           ReportVLine(7530, 90, 945)}};
        // There are four columns here instead of three, starting at 105, 1980, 3645 and 5940; the
        // last ends at 5940 + 2685 = 8625, inside the 8655 width.
        l.pageHeader = {345,
                        {ReportLabel(QStringLiteral("카드번호"), 105, 0, 1770, 285, ColumnFont),
                         ReportLabel(QStringLiteral("인원"), 1980, 0, 1695, 285, ColumnFont),
                         ReportLabel(QStringLiteral("연락처"), 3645, 0, 2340, 285, ColumnFont),
                         ReportLabel(QStringLiteral("등록일시"), 5940, 0, 2685, 285, ColumnFont),
                         ReportHLine(90, 315, 8445)}};
        // The fields keep the captions' starts and widths and sit 30 below the band top, 255 high
        // within the 285 band.
        l.detail = {285,
                    {ReportField(QStringLiteral("카드번호"), 105, 30, 1770, 255, ColumnFont),
                     ReportField(QStringLiteral("인원"), 1980, 30, 1695, 255, ColumnFont),
                     ReportField(QStringLiteral("연락처"), 3645, 30, 2340, 255, ColumnFont),
                     ReportField(QStringLiteral("등록일시"), 5940, 30, 2685, 255, ColumnFont)}};
        l.pageFooter = {75, {}};
        l.reportFooter = {165, {}};
        return l;
    }();
    return layout;
}

} // namespace RegistrationReports
