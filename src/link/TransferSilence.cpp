/*
 * Returns a positive stored override as the silence limit, else TransferSilenceMs.
 */
#include "link/TransferSilence.h"

namespace readerlink {

namespace {
int limitOverride = 0;
}

int TransferSilenceLimit()
{
    return limitOverride > 0 ? limitOverride : TransferSilenceMs;
}

void SetTransferSilenceLimit(int ms)
{
    limitOverride = ms;
}

} // namespace readerlink
