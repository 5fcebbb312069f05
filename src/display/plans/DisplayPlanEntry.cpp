/*
 * Validates the plan dialog's typed name and minutes, and returns the values to store together
 * with the first fault found, so that each fault maps to one message text.
 */
#include "display/plans/DisplayPlanEntry.h"

#include "platform/CodePage.h"

namespace displayplans {

PlanEntry CheckPlanEntry(const QString& typedName, const QString& typedMinutes, const platform::CodePage& codePage)
{
    PlanEntry entry;
    const QString name = typedName.trimmed();
    entry.warningMinutes = typedMinutes.trimmed();
    // Apostrophes are dropped only from the name that will be stored.
    entry.name = QString(name).remove(QLatin1Char('\''));
    // The length is taken on the trimmed name before apostrophes are removed, so a 9-byte name
    // that contains one apostrophe is still refused.
    if (codePage.length(name) > PlanNameBytes)
        entry.fault = PlanEntryFault::NameTooLong;
    // A name of apostrophes alone would be stored empty: refused as empty.
    else if (entry.name.isEmpty() || entry.warningMinutes.isEmpty())
        entry.fault = PlanEntryFault::Empty;
    return entry;
}

QString PlanEntryMessage(PlanEntryFault fault)
{
    switch (fault) {
    case PlanEntryFault::NameTooLong:
        return QStringLiteral("慤숭츰냔꼇콘낚법4몸볶俚샀8몸俚륜！");
    case PlanEntryFault::Empty:
        return QStringLiteral("慤숭츰냔뵨瓊刻珂쇌꼇콘槨왕！");
    case PlanEntryFault::None:
        break;
    }
    return {};
}

} // namespace displayplans
