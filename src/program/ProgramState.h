#pragma once

#include "platform/Database.h"
#include "platform/Installation.h"
#include "platform/MessageBox.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace platform {
class SerialPort;
}

namespace program {

// The program-wide state that windows share. One instance for the whole run;
// nothing else in the program is global.
struct ProgramState {
    // The connection to MAIN.MDB. OpenDatabase keeps an open one; a replaced
    // connection lives on while a statement or model still holds it.
    std::shared_ptr<platform::Database> DbConnection;
    // The role name the user logged in with.
    QString UserRole;
    // Serial port number as text, "1" to "12".
    QString ComPort;
    // The series in force: "Thorn시리즈", "Gorse시리즈" or "0" while the
    // program runs (the stored series until the main window's first activation).
    QString CurrentSeries;
    // A text one window leaves for the window it opens next (the mode texts
    // of the display-reader edit dialogs).
    QString HandOverText;
    // The records window's last query that found rows (SQL with its bound
    // values), which the map replay and the charts run; empty when none.
    platform::SqlQuery HandOverQuery;
    // The stream download's lines (reader number first) and their count.
    QStringList RecLines;
    int RecCount = 0;
    // The ordered check window's FilterClause, which outlives the window: its
    // conditions (fixed column names with their values, bound when the
    // clause is built), which the filter boxes show when the window opens
    // again, and its order: column names (none: no order), or the grid
    // column of the last double-click (-1: none), by which the grid, print
    // and export sort their rows as the grid does.
    std::vector<platform::ColumnCondition> OrderedCheckFilter;
    QStringList OrderedCheckOrder;
    int OrderedCheckSortColumn = -1;
    // The grid column of the last double-click in the unordered check
    // window, kept likewise: its print and export sort by it as the grid
    // does (-1: none, the table's own order).
    int UnorderedCheckSortColumn = -1;
    // The main window's serial port, on which every polled download runs,
    // whichever window starts it.
    std::shared_ptr<platform::SerialPort> MainPort;
    // Which built menu entries the windows show: read once at start from the
    // installation file (ReadShownMenusAtStart), the delivered ones until then.
    platform::ShownMenus Menus = platform::ShownMenus::Delivered;
    // Whether this run has told that the database lacks tables it could not
    // be given: said once, not at every window's opening.
    bool SchemaNoticeShown = false;
};

ProgramState& Program();

// Opens the database of the program folder with the installation's password,
// unless a connection is already open, and adds what the schema has and the
// database lacks (an older database); when that cannot be done, a notice
// names what is missing and the tool's command, once a run, and the program
// goes on. When it cannot be opened, shows "DB접속 실패" and ends the
// program; returns false only when a test has replaced the ending.
bool OpenDatabase();
// Closes and releases the connection; nothing happens when none is open.
void CloseDatabase();

// Takes the installation's "[menus] shown=" into Program().Menus, once at
// start. An unknown value, or an installation file that is there but cannot
// be read, is named in a notice with the file's path, and the delivered menus
// stay.
void ReadShownMenusAtStart();
// Whether the installation shows every built menu entry, not only the
// delivered ones.
bool EveryMenuShown();

// How the program ends at once (after "DB접속 실패", the exit question...).
// Tests replace it with one that throws.
void EndProgram(int code = 0);
void SetEndProgramHandler(std::function<void(int)> handler);

// The texts the series are compared with.
namespace Series {
inline const QString Thorn = QStringLiteral("Thorn시리즈");
inline const QString Gorse = QStringLiteral("Gorse시리즈");
inline const QString Fern = QStringLiteral("Fern시리즈");
inline const QString Moss = QStringLiteral("Moss시리즈");
inline const QString RfidEvents = QStringLiteral("RFID 이벤트집");
inline const QString Polled = QStringLiteral("0");
} // namespace Series

} // namespace program
