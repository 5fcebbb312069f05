#pragma once

#include <functional>

namespace readerlink {

// Waits until more than ms milliseconds have passed on the monotonic tick
// count (25 means at least 26 ms), handling the user's and the ports' events
// meanwhile so that windows repaint and a close key can be pressed. The
// readers' timings assume the wait is never shorter.
void Delay(int ms);

// Replaces every Delay (tests: no waits against a scripted port, longer ones
// against the simulator on a busy machine); an empty function restores it.
void SetDelayOverride(std::function<void(int ms)> wait);

} // namespace readerlink
