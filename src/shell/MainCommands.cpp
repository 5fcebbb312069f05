#include "shell/MainCommands.h"

#include "program/ProgramState.h"

namespace MainCommands {

namespace {

struct Row {
    const char* menuItem; // "" for a key of its own
    const char* key;      // "" for a menu item alone
    Kind kind;
    const char* window = "";
    const char* displayReaderWindow = ""; // opened instead while the series is "Thorn시리즈"
    bool seenToolbarOnly = false;
};

// One row per command; a menu item and a toolbar key on the same row run the
// same command.
const Row Rows[] = {
    {"YHZX", "YHZX", Kind::Logout},
    {"sbxz", "Xzxh", Kind::OpenWindow, "FrmSbXz"},
    {"", "SBXZ", Kind::OpenWindow, "FrmSbXz", "", true},
    {"TCXT", "TCXT", Kind::ExitFromMenu},
    {"RYNSZ", "RENYUAN", Kind::OpenWindow, "FrmRenyuan", "FrmZwjRenyuan"},
    {"DDNSZ", "CHANGSUO", Kind::OpenWindow, "Frmdidian"},
    {"SJB", "SHIJIAN", Kind::OpenWindow, "FrmShiJian", "FrmZwjSjsz"},
    {"BHSZ", "JIQI", Kind::OpenWindow, "FrmBanghao"},
    {"XTSZ", "", Kind::OpenWindow, "FrmZwjXitong"},
    {"dtsz", "", Kind::OpenWindow, "FrmDtsz"},
    {"XLSZ", "", Kind::OpenWindow, "FrmXianlsz"},
    {"jhsz1", "", Kind::OpenWindow, "FrmZwjJhsz"},
    {"XzDa", "", Kind::OpenWindow, "FrmZwjXzda"},
    {"DTJHSZ", "", Kind::OpenWindow, "FrmDtjhsz"},
    {"YSXLSZ", "", Kind::OpenWindow, "FrmYxXlsz"},
    {"WXXLSZ", "", Kind::OpenWindow, "FrmWxXlsz"},
    {"LLJL", "LLJL", Kind::OpenWindow, "FrmLiuLan"},
    {"jhkh", "", Kind::OpenWindow, "FrmZwjJhkh"},
    {"dtjhss", "", Kind::OpenWindow, "Frmdtjhss"},
    {"YSXXLSS", "", Kind::OpenWindow, "FrmYxXlss"},
    // The toolbar's plan-check key serves the display reader's assessment
    // while that series is in force; the menu keeps its ordered check.
    {"", "RYSZ", Kind::OpenWindow, "FrmYxXlss", "FrmZwjJhkh"},
    {"WSXXLSS", "DDSZ", Kind::OpenWindow, "FrmWxXlss"},
    {"BFSJK", "SJBF", Kind::Backup},
    {"HYSJK", "", Kind::Restore},
    {"CSH", "", Kind::OpenWindow, "FrmInit"},
    {"menuhelp", "", Kind::Help},
    {"Gy1", "", Kind::OpenWindow, "FrmGy"},
};

Command CommandOf(const Row& row, const QString& currentSeries)
{
    Command command{row.kind, QString::fromUtf8(row.window)};
    if (*row.displayReaderWindow && currentSeries.trimmed() == program::Series::Thorn)
        command.window = QString::fromUtf8(row.displayReaderWindow);
    return command;
}

} // namespace

Command ForMenuItem(const QString& item, const QString& currentSeries)
{
    if (item.isEmpty())
        return {};
    for (const Row& row : Rows)
        if (item == QLatin1String(row.menuItem))
            return CommandOf(row, currentSeries);
    return {};
}

Command ForToolbarKey(Toolbar toolbar, const QString& key, const QString& currentSeries)
{
    if (key.isEmpty())
        return {};
    for (const Row& row : Rows) {
        if (key != QLatin1String(row.key))
            continue;
        if (row.seenToolbarOnly && toolbar != Toolbar::Seen)
            return {};
        Command command = CommandOf(row, currentSeries);
        // The toolbar's exit also stops the clock first.
        if (command.kind == Kind::ExitFromMenu)
            command.kind = Kind::ExitFromToolbar;
        return command;
    }
    return {};
}

QString MenuItemOfKey(const QString& key)
{
    if (key.isEmpty())
        return {};
    for (const Row& row : Rows)
        if (key == QLatin1String(row.key))
            return QString::fromLatin1(row.menuItem);
    return {};
}

} // namespace MainCommands
