#include "checks/CheckReports.h"

#include "platform/ReportSignOffBox.h"

namespace CheckReports {

using namespace platform;

namespace {

const ReportFont TitleFont{QStringLiteral("굴림"), 12};
const ReportFont ColumnFont{QStringLiteral("Tahoma"), 9};

void Append(std::vector<ReportItem>& items, const std::vector<ReportItem>& more)
{
    items.insert(items.end(), more.begin(), more.end());
}

} // namespace

const ReportLayout& DReYxjhss()
{
    static const ReportLayout layout = [] {
        ReportLayout l;
        l.name = QStringLiteral("DReYxjhss");
        l.width = 8200;
        l.reportHeader = {1200,
                          {ReportLabel(QStringLiteral("계획실시 기록정보"), 2415, 225, 2835, 555, TitleFont),
                           ReportLabel(QStringLiteral("일자: %d"), 300, 735, 1830, 240),
                           ReportHLine(180, 1050, 7935), ReportHLine(180, 1155, 7935)}};
        Append(l.reportHeader.items, ReportSignOffBox(5130, 75, 2895, 930, 555, 5130 + 870, 5130 + 1950, {5250, 6060, 7110}));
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

} // namespace CheckReports
