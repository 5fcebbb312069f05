#include "support/PasswordHashes.h"

#include "platform/PasswordHash.h"

QString HashClaimingCost(unsigned long long memoryKib, unsigned long long passes, unsigned long long lanes)
{
    // A salt of 16 and a digest of 32 bytes, in the hash text's Base64.
    return QStringLiteral("$argon2id$v=19$m=%1,t=%2,p=%3$c29tZXNhbHRzb21lc2FsdA$YS1kaWdlc3QtdGhhdC1tYXRjaGVzLW5vdGhpbmctMzI")
        .arg(memoryKib)
        .arg(passes)
        .arg(lanes);
}

ProgramHashCost::ProgramHashCost()
{
    platform::UseCheapPasswordHashes(false);
}

ProgramHashCost::~ProgramHashCost()
{
    platform::UseCheapPasswordHashes(true);
}
