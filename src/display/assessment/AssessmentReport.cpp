/*
 * Builds the print layout of the assessment rows once, on the first call, and returns that same
 * cached instance to every caller. The report header holds a title, a date label, two horizontal
 * rules and the sign-off box. The detail band repeats nine caption-and-field pairs for each row,
 * above a closing rule.
 */
#include "display/assessment/AssessmentReport.h"

#include "platform/ReportSignOffBox.h"

namespace displayassessment {

using namespace platform;

const ReportLayout& AssessmentReport()
{
    // The lambda runs only once, under the language rule for function-local statics. Every later
    // call returns the object it built.
    static const ReportLayout layout = [] {
        const ReportFont titleFont{QStringLiteral("굴림"), 12};
        const ReportFont blockFont{QStringLiteral("SimSun"), 9};
        ReportLayout l;
        l.name = QStringLiteral("DReJhkh");
        l.width = 9432;
        l.reportHeader = {1635,
                          {ReportLabel(QStringLiteral("계획실시 점검 기록정보"), 2355, 300, 2835, 555, titleFont),
                           ReportLabel(QStringLiteral("일자: %d"), 180, 780, 1830, 240),
                           ReportHLine(0, 1095, l.width), ReportHLine(0, 1200, l.width)}};
        const std::vector<ReportItem> signOff =
            ReportSignOffBox(5520, 75, 2895, 930, 480, 6390, 7470, {5640, 6450, 7500});
        // The sign-off items are appended after the header's own labels and rules, so they come
        // last in the header's item list.
        l.reportHeader.items.insert(l.reportHeader.items.end(), signOff.begin(), signOff.end());
        l.pageHeader = {0, {}};
        // Label text, label place, the column its field shows, field place and width.
        struct Pair {
            const char* label;
            int labelLeft, labelTop;
            const char* column;
            int fieldLeft, fieldTop, fieldWidth;
        };
        // Each entry gives one caption label at its own place and one field at its own place, both
        // 255 high. The last field, the planned time, is 6345 wide; every other field is 2355.
        static const Pair pairs[] = {
            {"巡检器号：", 165, 120, "畿쇱포뵀", 1650, 90, 2355},   {"人员：", 4125, 105, "훙逃", 5655, 90, 2355},
            {"计划名称：", 165, 465, "셕뺍츰냔", 1650, 450, 2355},  {"实到时间：", 4095, 465, "茄셥돕댐珂쇌", 5625, 450, 2355},
            {"线路名称：", 180, 810, "窟쨌츰냔", 1665, 795, 2355},  {"考核状态：", 4110, 810, "옘뵙榴檄", 5640, 795, 2355},
            {"地点名称：", 180, 1140, "뒈듐", 1665, 1125, 2355},    {"事件内容：", 4110, 1140, "慤숭코휭", 5640, 1125, 2355},
            {"计划时间：", 195, 1470, "셕뺍돕댐珂쇌", 1680, 1455, 6345}};
        l.detail.height = 1905;
        // Each pair adds two items, label before field. Nine pairs give eighteen detail items
        // ahead of the rule.
        for (const Pair& p : pairs) {
            l.detail.items.push_back(ReportLabel(QString::fromUtf8(p.label), p.labelLeft, p.labelTop, 1440, 255, blockFont));
            l.detail.items.push_back(ReportField(QString::fromUtf8(p.column), p.fieldLeft, p.fieldTop, p.fieldWidth, 255));
        }
        l.detail.items.push_back(ReportHLine(0, 1815, l.width));
        l.pageFooter = {360, {}};
        l.reportFooter = {360, {}};
        return l;
    }();
    return layout;
}

} // namespace displayassessment
