#pragma once

#include "checks/CheckRun.h"

#include <QString>

class QWidget;

namespace checks {

// The notices that end a check run: the window's own texts for a run
// without plans and for a route without stops, and the program's for a run
// that could not be stored and for plans skipped over unreadable times.
void ShowCheckMessages(QWidget* parent, const CheckRun& run, const QString& noPlans, const QString& noStops);

} // namespace checks
