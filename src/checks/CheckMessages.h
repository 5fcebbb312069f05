#pragma once

#include "checks/CheckRun.h"

#include <QString>

class QWidget;

namespace checks {

// The notice of a run whose rows could not be read or stored.
inline const QString RunNotStoredText = QStringLiteral("검사 결과를 저장하지 못했습니다");

// The notices that end a check run: the window's own texts for a run
// without plans and for a route without stops, and the program's for a run
// that could not be stored and for plans skipped over unreadable times.
void ShowCheckMessages(QWidget* parent, const CheckRun& run, const QString& noPlans, const QString& noStops);

} // namespace checks
