#pragma once

namespace readerlink {

// Lets a window stop its transfer. The window's close key, pressed while the
// transfer waits for the reader (the waits keep handling events), sets
// stopRequested instead of destroying the window under the transfer; the
// transfer stops at its next step, hands nothing on, and the window closes
// once it has returned.
struct TransferControl {
    bool stopRequested = false;
    // Whether a transfer is running (the window then defers its closing).
    bool running = false;
};

} // namespace readerlink
