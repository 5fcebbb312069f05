#include "link/Delay.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

namespace readerlink {

namespace {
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
    // loop instead of spinning; the timer wakes it for the next reading.
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        const qint64 elapsed = ticks.elapsed();
        if (elapsed > ms)
            return;
        if (!wake.isActive())
            wake.start(static_cast<int>(ms + 1 - elapsed));
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
}

} // namespace readerlink
