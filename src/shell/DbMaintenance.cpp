#include "shell/DbMaintenance.h"

namespace DbMaintenance {
// Not built yet: the database-maintenance work replaces these.
void BackupDatabase(QWidget*) {}
void RestoreDatabase(QWidget*) {}
} // namespace DbMaintenance
