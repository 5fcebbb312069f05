#pragma once

namespace platform {
class SingleInstance;
}

// The start-up check against a copy of the program that is already running.
// Returns true when this copy may run (it now holds the lock); otherwise shows
// "프로그램 운행중" and ends the program, before any window or database.
bool CheckSingleInstance(platform::SingleInstance& instance);
