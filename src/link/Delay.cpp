#include "link/Delay.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

namespace readerlink {

namespace {

constexpr qint64 SpinMs = 2;

std::function<void(int)>& Override()
{
    static std::function<void(int)> wait;
    return wait;
}
} // namespace

void SetDelayOverride(std::function<void(int ms)> wait)
{
    Override() = std::move(wait);
}

void Delay(int ms)
{
    if (Override()) {
        Override()(ms);
        return;
    }
    QElapsedTimer ticks;
    ticks.start();
    if (!QCoreApplication::instance()) {
        while (ticks.elapsed() <= ms)
            QThread::usleep(200);
        return;
    }
    // Between the readings of the tick count the thread sleeps in the event
    // loop until shortly before the end; a timer wakes it. The last
    // millisecond or two are spun, as a timer fires only to the millisecond
    // and a late wake would stretch every wait of a download.
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        const qint64 elapsed = ticks.elapsed();
        if (elapsed > ms)
            return;
        const qint64 untilPassed = ms + 1 - elapsed;
        if (untilPassed > SpinMs) {
            if (!wake.isActive())
                wake.start(static_cast<int>(untilPassed - SpinMs));
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        }
    }
}

} // namespace readerlink
