/*
 * Holds the one program-wide state object with its database connection, and decides how the
 * program ends. OpenDatabase opens the connection once and reuses it afterwards. On any failure it
 * reports the problem and then calls EndProgram, which either runs a handler installed through
 * SetEndProgramHandler or ends the process at once.
 */
#include "shell/ProgramState.h"

#include "platform/Installation.h"
#include "platform/MessageBox.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

ProgramState& Program()
{
    // Function-local static: built on the first call, and the same object for every caller after
    // that.
    static ProgramState state;
    return state;
}

namespace {
std::function<void(int)>& EndHandler()
{
    // Empty until SetEndProgramHandler stores one; EndProgram tests it on every call.
    static std::function<void(int)> handler;
    return handler;
}
} // namespace

void EndProgram(int code)
{
    if (EndHandler()) {
        EndHandler()(code);
        return;
    }
    // Ends at once, without further events or window handlers.
    std::fflush(nullptr);
    // _Exit skips atexit handlers and static destructors, so buffered output is flushed by hand
    // first.
    std::_Exit(code);
}

void SetEndProgramHandler(std::function<void(int)> handler)
{
    EndHandler() = std::move(handler);
}

bool OpenDatabase()
{
    ProgramState& state = Program();
    // An open connection is reused, so repeated calls do no further work.
    if (state.DbConnection)
        return true;
    try {
        QString problem;
        const auto key = platform::ReadDatabaseKey(&problem);
        if (!key) {
            // The administrator learns what to mend before the general notice.
            platform::ShowMessage(nullptr, problem, InfoTitle, platform::MsgIcon::Warning);
            throw platform::DbError(problem);
        }
        state.DbConnection = platform::Database::open(platform::DatabaseFile(), *key);
        return true;
    } catch (const platform::DbError& error) {
        std::fprintf(stderr, "guardtour: %s\n", error.what());
        platform::ShowMessage(nullptr, QStringLiteral("DB접속 실패"), InfoTitle,
                              platform::MsgIcon::Information);
        // With a handler installed EndProgram can return, and the caller then gets false.
        EndProgram(1);
        return false;
    }
}

void CloseDatabase()
{
    // Drops the program's share of the connection, so the next OpenDatabase opens a new one.
    Program().DbConnection.reset();
}
