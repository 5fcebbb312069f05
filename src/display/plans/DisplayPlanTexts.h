#pragma once

#include <QString>

// Texts the plan window and its dialogs share.
namespace displayplans {

// The title of the plan dialogs' notices.
inline const QString PlanNoticeTitle = QStringLiteral("瓊刻斤口");

// Column headers of the line and timetable grids.
inline const QString RouteHeader = QStringLiteral("窟쨌츰냔");
inline const QString StartHeader = QStringLiteral("역迦珂쇌");
inline const QString EndHeader = QStringLiteral("써監珂쇌");

// Times of day as the plan lines store and the grids show them.
inline const QString TimeOfDayFormat = QStringLiteral("HH:mm:ss");

} // namespace displayplans
