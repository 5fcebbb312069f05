#pragma once

#include <QString>

namespace platform {
class CodePage;
}

// The checks of the plan dialog's name and minutes boxes, in the dialog's order.
namespace displayplans {

// The display reader shows a plan name in 8 bytes of the code page.
constexpr int PlanNameBytes = 8;

enum class PlanEntryFault {
    None,
    NameTooLong, // more than 8 bytes, measured before apostrophes are dropped
    Empty,       // name or minutes empty after trimming
};

struct PlanEntry {
    PlanEntryFault fault = PlanEntryFault::None;
    QString name;           // to store: trimmed, without apostrophes
    QString warningMinutes; // to store: trimmed
};

PlanEntry CheckPlanEntry(const QString& typedName, const QString& typedMinutes, const platform::CodePage& codePage);

// The message box text of a fault ("" for none).
QString PlanEntryMessage(PlanEntryFault fault);

} // namespace displayplans
