#pragma once

#include <QDateTime>

#include <functional>

namespace platform {

// The PC clock as the program reads it. Tests set it.
QDateTime Now();
void SetClock(std::function<QDateTime()> clock); // empty: the real clock again

} // namespace platform
