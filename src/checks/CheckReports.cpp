/*
 * Defines the three printed layouts of the check results, each built once by a lambda on the first
 * call and kept in a function-local static that every caller shares. Each layout has a report
 * header with a title, a date label and rule lines, and the sign-off box is appended after them. A
 * page header of captions sits over a rule, the detail band holds fields named like the captions,
 * and the empty footers only hold space.
 */
#include "checks/CheckReports.h"

#include "platform/ReportSignOffBox.h"

namespace CheckReports {

using namespace platform;

namespace {

// Titles use this font, while captions and fields use ColumnFont; the date labels pass no font.
const ReportFont TitleFont{QStringLiteral("굴림"), 12};
const ReportFont ColumnFont{QStringLiteral("Tahoma"), 9};

// The sign-off box's items land after the header's own, so those keep their place first in the
// band.
void Append(std::vector<ReportItem>& items, const std::vector<ReportItem>& more)
{
    items.insert(items.end(), more.begin(), more.end());
}

} // namespace

const ReportLayout& OrderedCheckReport()
{
    // A function-local static is initialised once, even under concurrent first calls, so the
    // layout is built only one time.
    static const ReportLayout layout = [] {
        ReportLayout l;
        l.name = QStringLiteral("DReYxjhss");
        l.width = 8200;
        l.reportHeader = {1200,
                          {ReportLabel(QStringLiteral("계획실시 기록정보"), 2415, 225, 2835, 555, TitleFont),
                           ReportLabel(QStringLiteral("일자: %d"), 300, 735, 1830, 240),
                           ReportHLine(180, 1050, 7935), ReportHLine(180, 1155, 7935)}};
        // The last two positions are given relative to the box's left edge: 5130 + 870 = 6000 and
        // 5130 + 1950 = 7080.
        Append(l.reportHeader.items, ReportSignOffBox(5130, 75, 2895, 930, 480, 5130 + 870, 5130 + 1950, {5250, 6060, 7110}));
        // Each caption stands above the field of the same name. The last column ends at 6765 +
        // 1335 = 8100, inside the width of 8200.
        l.pageHeader = {450,
                        {ReportLabel(QStringLiteral("노선"), 180, 90, 1245, 255, ColumnFont),
                         ReportLabel(QStringLiteral("계획시간"), 1530, 90, 2370, 255, ColumnFont),
                         ReportLabel(QStringLiteral("인원"), 4005, 90, 1140, 255, ColumnFont),
                         ReportLabel(QStringLiteral("장소"), 5280, 90, 1305, 255, ColumnFont),
                         ReportLabel(QStringLiteral("상태"), 6765, 90, 1335, 255, ColumnFont),
                         ReportHLine(105, 390, 7905)}};
        l.detail = {330,
                    {ReportField(QStringLiteral("노선"), 120, 30, 1320, 255, ColumnFont),
                     ReportField(QStringLiteral("계획시간"), 1500, 30, 2340, 255, ColumnFont),
                     ReportField(QStringLiteral("인원"), 4020, 30, 1140, 255, ColumnFont),
                     ReportField(QStringLiteral("장소"), 5280, 30, 1305, 255, ColumnFont),
                     ReportField(QStringLiteral("상태"), 6750, 30, 1305, 255, ColumnFont)}};
        l.pageFooter = {15, {}};
        l.reportFooter = {120, {}};
        return l;
    }();
    return layout;
}

const ReportLayout& UnorderedCheckReport()
{
    static const ReportLayout layout = [] {
        ReportLayout l;
        l.name = QStringLiteral("DReWxjhss");
        l.width = 8200;
        l.reportHeader = {1215,
                          {ReportLabel(QStringLiteral("무순서별 기록정보"), 2430, 255, 2835, 555, TitleFont),
                           ReportLabel(QStringLiteral("일자: %d"), 240, 750, 1830, 240),
                           ReportHLine(120, 1065, 7935), ReportHLine(120, 1170, 7935)}};
        Append(l.reportHeader.items, ReportSignOffBox(5055, 45, 2895, 930, 480, 5925, 7005, {5175, 6000, 7080}));
        // One table gives caption and field the same x and width, so they line up; only their tops
        // differ, 30 against 45.
        const std::pair<const char*, std::pair<int, int>> columns[] = {
            {"시작시간", {30, 2280}}, {"마감일자", {2340, 2055}}, {"장소", {4365, 1170}},
            {"상태", {5535, 915}},    {"노선명칭", {6450, 1515}}};
        l.pageHeader.height = 315;
        l.detail.height = 330;
        // Captions and fields are pushed in the same order, so the nth of each share a column. The
        // last column ends at 6450 + 1515 = 7965.
        for (const auto& [caption, place] : columns) {
            l.pageHeader.items.push_back(ReportLabel(QString::fromUtf8(caption), place.first, 30, place.second, 255, ColumnFont));
            l.detail.items.push_back(ReportField(QString::fromUtf8(caption), place.first, 45, place.second, 255, ColumnFont));
        }
        l.pageHeader.items.push_back(ReportHLine(30, 300, 7935));
        l.pageFooter = {90, {}};
        l.reportFooter = {90, {}};
        return l;
    }();
    return layout;
}

const ReportLayout& MultiDayCheckReport()
{
    static const ReportLayout layout = [] {
        ReportLayout l;
        l.name = QStringLiteral("DReDtjhss");
        l.width = 8200;
        l.reportHeader = {1170,
                          {ReportLabel(QStringLiteral("멀티데이 계획 기록정보"), 2265, 165, 2835, 555, TitleFont),
                           ReportLabel(QStringLiteral("일자: %d"), 300, 675, 1830, 240),
                           ReportHLine(180, 1095, 7815)}};
        Append(l.reportHeader.items, ReportSignOffBox(4920, 105, 3075, 930, 480, 5940, 6870, {5100, 5985, 6990}));
        // Captions and fields use separate tables because their places differ slightly. For
        // example, the start time caption is at 30 with width 1365, and its field is at 45 with
        // width 1395.
        const std::pair<const char*, std::pair<int, int>> captions[] = {
            {"시작시간", {30, 1365}}, {"마감시간", {1425, 1440}}, {"장소", {2880, 1095}},
            {"상태", {3990, 930}},    {"노선", {4935, 885}},      {"도착시간", {5850, 2130}}};
        const std::pair<const char*, std::pair<int, int>> fields[] = {
            {"시작시간", {45, 1395}}, {"마감시간", {1440, 1440}}, {"장소", {2895, 1095}},
            {"상태", {4020, 915}},    {"노선", {4965, 915}},      {"도착시간", {5910, 2085}}};
        l.pageHeader.height = 315;
        for (const auto& [caption, place] : captions)
            l.pageHeader.items.push_back(ReportLabel(QString::fromUtf8(caption), place.first, 30, place.second, 255, ColumnFont));
        // The rule lies at 315, the band's full height, below captions that end at 30 + 255 = 285.
        l.pageHeader.items.push_back(ReportHLine(45, 315, 7905));
        l.detail.height = 285;
        for (const auto& [field, place] : fields)
            l.detail.items.push_back(ReportField(QString::fromUtf8(field), place.first, 15, place.second, 255, ColumnFont));
        l.pageFooter = {60, {}};
        l.reportFooter = {90, {}};
        return l;
    }();
    return layout;
}

} // namespace CheckReports
