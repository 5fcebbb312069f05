#include "shell/RoleRules.h"

#include "program/Roles.h"
#include "shell/MainCommands.h"

namespace RoleRules {

namespace {

enum Withheld { FromBoth, FromGeneralOnly };

struct Rule {
    const char* name; // a menu item or a toolbar key
    Withheld from;
};

// "중간관리자" and "일반관리자" lose the set-up and database items; the general
// administrator also the routes and the display reader's plans and archive.
// Every other role keeps everything.
const Rule Rules[] = {
    {"RYNSZ", FromBoth}, {"DDNSZ", FromBoth},  {"SJB", FromBoth},          {"BHSZ", FromBoth},
    {"XTSZ", FromBoth},  {"BFSJK", FromBoth},  {"HYSJK", FromBoth},        {"CSH", FromBoth},
    {"XLSZ", FromGeneralOnly}, {"jhsz1", FromGeneralOnly}, {"XzDa", FromGeneralOnly},
    // The plan-check keys of the toolbar.
    {"RYSZ", FromBoth},  {"DDSZ", FromBoth},
};

bool Withholds(const QString& role, const QString& name)
{
    if (name.isEmpty())
        return false;
    const QString trimmed = role.trimmed();
    const bool middle = trimmed == program::Roles::Middle;
    const bool general = trimmed == program::Roles::General;
    if (!middle && !general)
        return false;
    for (const Rule& rule : Rules)
        if (name == QLatin1String(rule.name))
            return general || rule.from == FromBoth;
    return false;
}

} // namespace

bool MenuItemWithheld(const QString& role, const QString& item)
{
    return Withholds(role, item);
}

bool ToolbarKeyWithheld(const QString& role, const QString& key)
{
    return Withholds(role, key) || Withholds(role, MainCommands::MenuItemOfKey(key));
}

} // namespace RoleRules
