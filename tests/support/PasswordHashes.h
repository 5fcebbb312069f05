#pragma once

#include <QString>

// A hash text of the program's form whose parameters claim the given cost
// (memory in KiB), as a tampered or foreign backup may hold; its digest
// matches no password.
QString HashClaimingCost(unsigned long long memoryKib, unsigned long long passes, unsigned long long lanes = 1);

// While it lives, hashes are made and accepted at the program's own cost
// only; tests otherwise hash at the least cost to stay quick.
class ProgramHashCost {
public:
    ProgramHashCost();
    ~ProgramHashCost();
    ProgramHashCost(const ProgramHashCost&) = delete;
    ProgramHashCost& operator=(const ProgramHashCost&) = delete;
};
