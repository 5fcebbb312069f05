/*
 * Describes the two printed plan lists. Each is built once on first use and kept in a
 * function-local static. Both share PlanList's frame and differ only in name, title and columns.
 */
#include "plans/PlanReports.h"

#include "platform/ReportSignOffBox.h"

namespace PlanReports {

using namespace platform;

namespace {

const ReportFont TitleFont{QStringLiteral("굴림"), 12};
const ReportFont ColumnFont{QStringLiteral("Tahoma"), 9};

struct Column {
    QString caption;
    int left;
    int width;
};

// Both lists share their frame: the title, the date, the sign-off box and a
// double rule; then one caption and one field per column.
ReportLayout PlanList(const QString& name, const QString& title, const std::vector<Column>& columns)
{
    ReportLayout l;
    l.name = name;
    // The layout is 8400 units wide. The rules start at 105 and span 8145 units.
    l.width = 8400;
    l.reportHeader = {1260,
                      {ReportLabel(title, 1800, 225, 3255, 555, TitleFont),
                       ReportLabel(QStringLiteral("일자: %d"), 300, 840, 1830, 240),
                       ReportHLine(105, 1110, 8145), ReportHLine(105, 1215, 8145)}};
    const auto box = ReportSignOffBox(5250, 75, 2895, 930, 480, 5250 + 870, 5250 + 1950, {5370, 6180, 7230});
    // The sign-off box's items join the report header after the title, the date and the two rules.
    l.reportHeader.items.insert(l.reportHeader.items.end(), box.begin(), box.end());
    l.pageHeader.height = 390;
    l.detail.height = 330;
    for (const Column& c : columns) {
        l.pageHeader.items.push_back(ReportLabel(c.caption, c.left, 60, c.width, 255, ColumnFont));
        l.detail.items.push_back(ReportField(c.caption, c.left, 30, c.width, 255, ColumnFont));
    }
    // A single rule under the column captions.
    l.pageHeader.items.push_back(ReportHLine(105, 360, 8145));
    // Both footers are 90 units high and empty.
    l.pageFooter = {90, {}};
    l.reportFooter = {90, {}};
    return l;
}

} // namespace

const ReportLayout& OrderedPlansReport()
{
    static const ReportLayout layout =
        PlanList(QStringLiteral("DReYxXlsz"), QStringLiteral("계획 설정 기록정보"),
                 {{QStringLiteral("노선"), 105, 4320}, {QStringLiteral("시작시간"), 4455, 3810}});
    return layout;
}

const ReportLayout& UnorderedPlansReport()
{
    static const ReportLayout layout = PlanList(QStringLiteral("DReWxXlsz"), QStringLiteral("무계획실시  기록정보"),
                                                {{QStringLiteral("시작시간"), 105, 2637},
                                                 {QStringLiteral("마감시간"), 2742, 2637},
                                                 {QStringLiteral("노선 명칭"), 5565, 2685}});
    return layout;
}

} // namespace PlanReports
