#pragma once

namespace platform {
class SingleInstance;
}

// The start-up check against a copy of the program that already runs on the
// same database. Returns true when this copy may go on: it holds the lock, or
// there is no program folder (the login then reports the missing database).
// Otherwise shows "프로그램 운행중" (or why this copy cannot be guarded: a
// program folder of another user or that others may write, or that cannot be
// locked, a lock file that cannot be made or removed, each named) and ends the
// program, before any window or database.
bool CheckSingleInstance(platform::SingleInstance& instance);
