#include "platform/Clock.h"

namespace platform {

namespace {
std::function<QDateTime()>& Override()
{
    static std::function<QDateTime()> clock;
    return clock;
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

} // namespace platform
