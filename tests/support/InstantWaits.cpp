/*
 * Replaces real waits with a shared fake tick count that each Delay advances.
 */
#include "support/InstantWaits.h"

#include "link/Delay.h"
#include "platform/Clock.h"

#include <memory>

void InstantWaits(std::function<void(int ms)> meanwhile)
{
    auto ticks = std::make_shared<qint64>(0);
    platform::SetTicks([ticks] { return *ticks; });
    readerlink::SetDelayOverride([ticks, meanwhile = std::move(meanwhile)](int ms) {
        // Delay waits until more than ms have passed.
        *ticks += ms + 1;
        // The ticks move first, so meanwhile sees the time the wait would have ended.
        if (meanwhile)
            meanwhile(ms);
    });
}
