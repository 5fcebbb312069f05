#pragma once

#include <QDateTime>

#include <functional>

namespace platform {

// The PC clock as the program reads it. Tests set it.
QDateTime Now();
void SetClock(std::function<QDateTime()> clock); // empty: the real clock again

// Milliseconds on the monotonic tick count, which measures how long a reply
// has been waited for. Tests that make the waits instant drive it instead, so
// that a wait still ends when its time has passed.
qint64 Ticks();
void SetTicks(std::function<qint64()> ticks); // empty: the real tick count again

} // namespace platform
