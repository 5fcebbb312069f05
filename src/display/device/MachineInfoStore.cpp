/*
 * Writes the two machine-information lines, trimmed and joined by '|', into the settings row, and
 * leaves the row alone when both are blank.
 */
#include "display/device/MachineInfoStore.h"

#include "platform/Database.h"

namespace displaydevice {

void StoreMachineInfo(const std::shared_ptr<platform::Database>& db, const QString& line1, const QString& line2)
{
    const QString first = line1.trimmed();
    const QString second = line2.trimmed();
    if (first.isEmpty() && second.isEmpty())
        return;
    // Checked only after the blank case, so two empty lines return without needing a database.
    if (!db)
        throw platform::DbError(QStringLiteral("no open database"));
    db->exec(QStringLiteral("UPDATE gtsys SET zwjm = ?"), {first + QLatin1Char('|') + second});
}

} // namespace displaydevice
