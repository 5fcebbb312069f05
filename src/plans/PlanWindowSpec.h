#pragma once

#include "plans/PlanTables.h"
#include "platform/ReportLayout.h"

#include <QRect>
#include <QSize>
#include <QString>

#include <vector>

namespace plans {

// A time picker of the input panel, with its label.
struct PlanTimeInput {
    QString name;  // "DTPicker1", "DTPicker2"
    QString label; // "시간확인", "시작시간", "마감시간"
    QRect labelTwips;
    QRect pickerTwips;
};

// Everything in which the ordered and the unordered plan window differ.
struct PlanWindowSpec {
    PlanKind kind;
    QString name;
    QString caption;
    QSize sizeTwips;
    QString captionKeyA; // "전체노선" / "전부노선"
    QString captionKeyC; // "전부삭제" / "전부 삭제"
    QString noRoute;     // the message when no route is chosen
    QString noStops;     // the message when the route has no stops
    // The input panel: the route list with its label, the time pickers in
    // the order of the plan's time columns, and the button "입력".
    QRect routeLabelTwips;
    QRect routeListTwips;
    std::vector<PlanTimeInput> times;
    QString addButton; // "Command1" / "Command7"
    QRect addButtonTwips;
    QRect gridTwips;
    // The default column width: the list's width divided, less this in the route view.
    int widthDivisor;
    int routeViewLess;
    const platform::ReportLayout& (*report)();
};

// The windows of the ordered and the unordered plans.
const PlanWindowSpec& PlanWindowSpecOf(PlanKind kind);

} // namespace plans
