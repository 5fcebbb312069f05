#pragma once

namespace readerlink {

// Waits until more than ms milliseconds have passed on the monotonic tick
// count (25 means at least 26 ms), handling the user's and the ports' events
// meanwhile so that windows repaint and a close key can be pressed. The
// readers' timings assume the wait is never shorter.
void Delay(int ms);

} // namespace readerlink
