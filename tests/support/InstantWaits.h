#pragma once

#include <functional>

// Makes every Delay instant and moves the tick count (platform::Ticks) on by
// what each Delay would have waited at least, so that a wait measured on the
// ticks still ends after its time. `meanwhile` runs at each Delay with its
// milliseconds (a reader answering late, the close key pressed). The test
// environment restores the real waits and ticks.
void InstantWaits(std::function<void(int ms)> meanwhile = {});
