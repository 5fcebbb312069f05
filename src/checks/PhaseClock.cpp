/*
 * Adds each phase's elapsed time to the PhaseTimes slot indexed by that phase, charging at every
 * Enter and at destruction.
 */
#include "checks/PhaseClock.h"

namespace checks {

PhaseClock::PhaseClock(PhaseTimes* times) : m_times(times) {}

PhaseClock::~PhaseClock()
{
    Charge();
}

void PhaseClock::Enter(CheckPhase phase)
{
    if (!m_times)
        return;
    Charge();
    m_running = int(phase);
    m_timer.start();
}

void PhaseClock::Charge()
{
    // m_running stays -1 until the first Enter, so charging before any phase adds nothing.
    if (m_times && m_running >= 0)
        m_times->nanoseconds[std::size_t(m_running)] += m_timer.nsecsElapsed();
}

} // namespace checks
