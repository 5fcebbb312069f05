/*
 * Now and Ticks each first check for a replacement function stored by SetClock or SetTicks and
 * call it; an empty function restores the real clock or tick count.
 */
#include "platform/Clock.h"

#include <QElapsedTimer>

namespace platform {

namespace {
std::function<QDateTime()>& Override()
{
    static std::function<QDateTime()> clock;
    return clock;
}

std::function<qint64()>& TicksOverride()
{
    static std::function<qint64()> ticks;
    return ticks;
}
} // namespace

QDateTime Now()
{
    if (Override())
        return Override()();
    return QDateTime::currentDateTime();
}

void SetClock(std::function<QDateTime()> clock)
{
    Override() = std::move(clock);
}

qint64 Ticks()
{
    if (TicksOverride())
        return TicksOverride()();
    // Started on the first real read, so real ticks count milliseconds from then.
    static const QElapsedTimer started = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return started.elapsed();
}

void SetTicks(std::function<qint64()> ticks)
{
    TicksOverride() = std::move(ticks);
}

} // namespace platform
