/*
 * Builds the two printed-list layouts for persons and events. Each layout is built once in a
 * function-local static and returned by reference. Each has a report header with a title, a date
 * label and two horizontal rules, and a page header of column captions above a rule. The detail
 * band holds fields bound by name to the print query's columns. The page and report footers have
 * heights but no items. Every position and size is a number in the same units as the layout width
 * of 8655.
 */
#include "display/plans/DisplayListReports.h"

namespace displayplans {

using namespace platform;

namespace {

const ReportFont TitleFont{QStringLiteral("SimSun"), 15};
const ReportFont KoreanTitleFont{QStringLiteral("굴림"), 12};
const ReportFont ColumnFont{QStringLiteral("SimSun"), 10.5};

} // namespace

const ReportLayout& DisplayPersonnelReport()
{
    // The lambda runs on the first call only; later calls return the same object.
    static const ReportLayout layout = [] {
        ReportLayout l;
        l.name = QStringLiteral("DReZwjRenyuan");
        l.width = 8655;
        // Band height comes first, then the band's items; both rules span 8505 at heights 1110 and
        // 1215, just inside the 1245 band.
        l.reportHeader = {1245,
                          {ReportLabel(QStringLiteral("巡检管理系统人员信息一览表"), 1425, 180, 5805, 555, TitleFont),
                           ReportLabel(QStringLiteral("报表日期：%d"), 240, 795, 2400, 240),
                           ReportHLine(120, 1110, 8505),
                           ReportHLine(120, 1215, 8505)}};
        // Caption x positions and widths (105/1200, 1410/1800, 3315/2400, 5820/2805) are repeated
        // in the detail band so headings sit over their values.
        l.pageHeader = {345,
                        {ReportLabel(QStringLiteral("编号"), 105, 0, 1200, 285, ColumnFont),
                         ReportLabel(QStringLiteral("人员"), 1410, 0, 1800, 285, ColumnFont),
                         ReportLabel(QStringLiteral("联系方式"), 3315, 0, 2400, 285, ColumnFont),
                         ReportLabel(QStringLiteral("通讯地址"), 5820, 0, 2805, 285, ColumnFont),
                         ReportHLine(90, 315, 8445)}};
        // Field names must equal the column aliases of PersonPrintQuery (ListColumns in
        // DisplayPersonnel.cpp); a name that differs finds no column.
        l.detail = {285,
                    {ReportField(QStringLiteral("긍뵀"), 105, 30, 1200, 255, ColumnFont),
                     ReportField(QStringLiteral("훙逃"), 1410, 30, 1800, 255, ColumnFont),
                     ReportField(QStringLiteral("젬溝렘駕"), 3315, 30, 2400, 255, ColumnFont),
                     ReportField(QStringLiteral("繫祇뒈囹"), 5820, 30, 2805, 255, ColumnFont)}};
        l.pageFooter = {75, {}};
        l.reportFooter = {165, {}};
        return l;
    }();
    return layout;
}

const ReportLayout& DisplayEventsReport()
{
    static const ReportLayout layout = [] {
        ReportLayout l;
        l.name = QStringLiteral("DReSjsz");
        l.width = 8655;
        // The two boxes both start at x 5580 with width 2895. The lines at x 6450 and 7530 split
        // them into three cells, one for each caption at 5700, 6510 and 7560.
        l.reportHeader = {1245,
                          {ReportHLine(120, 1110, 8505),
                           ReportHLine(120, 1215, 8505),
                           ReportLabel(QStringLiteral("사건 기록정보"), 2595, 270, 2835, 555, KoreanTitleFont),
                           ReportLabel(QStringLiteral("일자: %d"), 240, 795, 1830, 240),
                           ReportBox(5580, 90, 2895, 930),
                           ReportBox(5580, 570, 2895, 450),
                           ReportLabel(QStringLiteral("담당자"), 5700, 225, 735, 195),
                           ReportLabel(QStringLiteral("중간관리자"), 6510, 210, 960, 195),
                           ReportLabel(QStringLiteral("총 책임자"), 7560, 225, 885, 195),
                           ReportVLine(6450, 105, 930),
                           ReportVLine(7530, 90, 945)}};
        l.pageHeader = {345,
                        {ReportLabel(QStringLiteral("编号"), 105, 0, 1770, 285, ColumnFont),
                         ReportLabel(QStringLiteral("事件名称"), 1980, 0, 4000, 285, ColumnFont),
                         ReportHLine(90, 315, 8445)}};
        // The widths 1770 and 4000 match the page header captions above. The event field names
        // have to match the column names of EventPrintQuery.
        l.detail = {285,
                    {ReportField(QStringLiteral("긍뵀"), 105, 30, 1770, 255, ColumnFont),
                     ReportField(QStringLiteral("慤숭"), 1980, 30, 4000, 255, ColumnFont)}};
        l.pageFooter = {75, {}};
        l.reportFooter = {165, {}};
        return l;
    }();
    return layout;
}

} // namespace displayplans
