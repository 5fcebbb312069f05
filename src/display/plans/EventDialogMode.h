#pragma once

#include <QString>

// The mode the event list hands its edit dialog in HandOverText: "add"
// followed by the number of listed events ("add0" for an empty list), or
// "modi", the event's three-digit number, "/" and its current name (which may
// itself hold "/").
namespace displayplans {

struct EventDialogMode {
    enum class Kind { None, Add, Modify };
    Kind kind = Kind::None;
    int listed = 0; // Add: the events listed when the dialog opened
    QString number; // Modify: the event's number
    QString name;   // Modify: its current name
};

QString EventAddModeText(int listed);
QString EventModifyModeText(const QString& number, const QString& name);

// A text of neither shape (a count that is no whole number, a number that is
// not three digits, no "/") gives Kind::None: the dialog then saves nothing.
EventDialogMode ParseEventDialogMode(const QString& text);

} // namespace displayplans
