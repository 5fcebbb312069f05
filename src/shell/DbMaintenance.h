#pragma once

class QWidget;

// The main window's backup and restore of the database file.
namespace DbMaintenance {
void BackupDatabase(QWidget* parent);
void RestoreDatabase(QWidget* parent);
} // namespace DbMaintenance
