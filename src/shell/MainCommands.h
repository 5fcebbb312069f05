#pragma once

#include <QString>

// What each menu item and toolbar key of the main window does. Menu items are
// named by their item names, toolbar buttons by their keys (compared exactly).
namespace MainCommands {

enum class Kind { None, OpenWindow, Logout, ExitFromMenu, ExitFromToolbar, Backup, Restore, Help };

struct Command {
    Kind kind = Kind::None;
    QString window; // the window opened, for OpenWindow
    bool operator==(const Command&) const = default;
};

// The main window has two toolbars: the one the user sees and the covered one
// beneath it, which dispatches alike but for the key "SBXZ".
enum class Toolbar { Covered = 1, Seen = 2 };

Command ForMenuItem(const QString& item, const QString& currentSeries);
Command ForToolbarKey(Toolbar toolbar, const QString& key, const QString& currentSeries);

// The menu item whose command a toolbar key runs, "" when no menu item runs it
// in every series.
QString MenuItemOfKey(const QString& key);

} // namespace MainCommands
