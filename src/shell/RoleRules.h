#pragma once

#include <QString>

// Which menu items and toolbar buttons of the main window each role may not
// use. One table serves both: a toolbar key is withheld when it is named
// itself or when it runs the command of a withheld menu item, so a role cannot
// reach through the toolbar what its menu withholds.
namespace RoleRules {

bool MenuItemWithheld(const QString& role, const QString& item);
bool ToolbarKeyWithheld(const QString& role, const QString& key);

} // namespace RoleRules
