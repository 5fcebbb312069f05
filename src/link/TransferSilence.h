#pragma once

namespace readerlink {

// A stream or frame transfer that has begun and then hears nothing from the
// reader for this long ends with what arrived, so a reader that stops short of
// what it announced does not leave the window waiting until it is closed.
constexpr int TransferSilenceMs = 5000;

// The limit in force: TransferSilenceMs unless a test has set a shorter one.
int TransferSilenceLimit();
// Tests only; 0 restores TransferSilenceMs.
void SetTransferSilenceLimit(int ms);

} // namespace readerlink
