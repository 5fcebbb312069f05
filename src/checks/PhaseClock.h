#pragma once

#include <QElapsedTimer>

#include <array>

namespace checks {

// The steps a check run spends its time in, for a benchmark to tell apart.
enum class CheckPhase { ReadPlans, Expand, FindRecords, MakeRows, Store };
inline constexpr int CheckPhaseCount = 5;

// Nanoseconds spent in each phase, added up over the runs handed them.
struct PhaseTimes {
    std::array<qint64, CheckPhaseCount> nanoseconds{};
};

// Charges the time from one phase's start to the next one's, or to its own
// end, to the phase that ran. Without times to fill, as in the program's own
// runs, it reads no clock.
class PhaseClock {
public:
    explicit PhaseClock(PhaseTimes* times);
    ~PhaseClock();
    PhaseClock(const PhaseClock&) = delete;
    PhaseClock& operator=(const PhaseClock&) = delete;

    // Starts `phase` and charges the one that ran.
    void Enter(CheckPhase phase);

private:
    void Charge();

    PhaseTimes* m_times;
    int m_running = -1;
    QElapsedTimer m_timer;
};

} // namespace checks
