/*
 * Builds the ordered and the unordered window description once each and hands out references to
 * them. Every PlanWindow of a kind therefore reads the same spec object, which lives until the
 * program ends.
 */
#include "plans/PlanWindowSpec.h"

#include "plans/PlanReports.h"

namespace plans {

// Both specs are function-local statics, built on the first call and never rebuilt, so the
// returned reference stays valid for as long as a window holds it as its member reference.
const PlanWindowSpec& PlanWindowSpecOf(PlanKind kind)
{
    // Ordered: a column at the left, the list at the right.
    static const PlanWindowSpec ordered{
        PlanKind::Ordered,
        QStringLiteral("FrmYxXlsz"),
        QStringLiteral("순서별계획설정"),
        {10350, 7500},
        QStringLiteral("전체노선"),
        QStringLiteral("전부삭제"),
        QStringLiteral("노선을 선택하세요"),
        QStringLiteral("노선을 설정하지 않음"),
        {120, 600, 2400, 255},
        {120, 900, 2400, 315},
        {{QStringLiteral("DTPicker1"), QStringLiteral("시간확인"), {120, 1440, 2400, 255}, {120, 1740, 2400, 315}}},
        QStringLiteral("Command1"),
        {120, 2400, 2400, 420},
        {2640, 480, 7590, 6900},
        2,
        200,
        &PlanReports::OrderedPlansReport,
    };
    // Unordered: a strip under the toolbar, the list below it.
    static const PlanWindowSpec unordered{
        PlanKind::Unordered,
        QStringLiteral("FrmWxXlsz"),
        QStringLiteral("무 순서별 설정"),
        {10140, 7155},
        QStringLiteral("전부노선"),
        QStringLiteral("전부 삭제"),
        QStringLiteral("노선 선택"),
        QStringLiteral("노선에 설정된 지점이 없음"),
        {5160, 600, 840, 255},
        {6000, 540, 2400, 315},
        {{QStringLiteral("DTPicker1"), QStringLiteral("시작시간"), {120, 600, 840, 255}, {960, 540, 1500, 315}},
         {QStringLiteral("DTPicker2"), QStringLiteral("마감시간"), {2640, 600, 840, 255}, {3480, 540, 1500, 315}}},
        QStringLiteral("Command7"),
        {8520, 510, 1440, 375},
        {0, 1080, 10110, 6000},
        3,
        160,
        &PlanReports::UnorderedPlansReport,
    };
    // Any kind other than PlanKind::Ordered gets the unordered spec.
    return kind == PlanKind::Ordered ? ordered : unordered;
}

} // namespace plans
