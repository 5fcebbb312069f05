/*
 * Holds the single program state and the steps that fill it: connecting to the database with the
 * installation's key, completing an older schema once a run, and reading which menus are shown.
 * EndProgram exits the process at once unless a handler has been set, in which case the handler
 * gets the code and the call returns. OpenDatabase must run before anything uses
 * Program().DbConnection; when it fails, a notice is shown and the program is ended.
 */
#include "program/ProgramState.h"

#include "platform/Installation.h"
#include "platform/MessageBox.h"
#include "program/DatabaseSetup.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>
#include <cstdlib>

namespace program {

ProgramState& Program()
{
    // A function-local static: it is made on the first call and shared by every caller after that.
    static ProgramState state;
    return state;
}

namespace {
std::function<void(int)>& EndHandler()
{
    static std::function<void(int)> handler;
    return handler;
}
} // namespace

void EndProgram(int code)
{
    // With a handler set, the call returns, so callers such as OpenDatabase still reach the
    // statements after it.
    if (EndHandler()) {
        EndHandler()(code);
        return;
    }
    // Ends at once, without further events or window handlers.
    std::fflush(nullptr);
    // _Exit skips atexit handlers and static destructors, so buffered C output is flushed by hand
    // first.
    std::_Exit(code);
}

void SetEndProgramHandler(std::function<void(int)> handler)
{
    EndHandler() = std::move(handler);
}

namespace {

QString SchemaNotAddedText(const QString& database, const QStringList& missing, bool otherShape)
{
    // The command stands on a line of its own, to be read and typed whole.
    const QString text =
        otherShape ? QStringLiteral("데이터베이스 %1 에 이 프로그램이 쓰는 %2 이(가) 없는데, 이 파일의 표가 이 프로그램의 "
                                    "것과 달라 추가하지 않았습니다. 이대로는 다운로드한 기록을 저장하지 못할 수 있습니다.\n"
                                    "프로그램을 끝내고 프로그램 폴더 %3 에 대해 다음을 실행하면 무엇이 다른지 알려 줍니다.\n"
                                    "guardtour-db create %4")
                   : QStringLiteral("데이터베이스 %1 에 이 프로그램이 쓰는 %2 이(가) 없는데, 이 파일에 쓸 수 없어 추가하지 "
                                    "못했습니다. 이대로는 다운로드한 기록을 저장하지 못할 수 있습니다.\n"
                                    "프로그램을 끝내고, 이 파일에 쓸 수 있는 사용자로 프로그램 폴더 %3 에 대해 다음을 "
                                    "실행한 뒤 다시 시작하세요.\n"
                                    "guardtour-db create %4");
    // The folder goes into the text twice: once with native separators for reading, and once
    // shell-quoted in the command line.
    const QString folder = QDir::toNativeSeparators(platform::ProgramFolder());
    return text.arg(QDir::toNativeSeparators(database), missing.join(QStringLiteral(", ")), folder,
                    platform::ShellQuoted(folder));
}

// A database made before a table of the schema existed (the program updated
// without running the database tool) gets it here, or the user learns why
// not, once a run: without it downloads could not be stored.
void CompleteSchema(const std::shared_ptr<platform::Database>& db)
{
    QStringList missing;
    bool otherShape = false;
    try {
        missing = DatabaseSetup::MissingFromSchema(db);
        if (missing.isEmpty())
            return;
        otherShape = !DatabaseSetup::ShapeProblems(db).isEmpty();
        if (!otherShape) {
            DatabaseSetup::AddMissingSchema(db);
            return;
        }
    } catch (const platform::DbError& error) {
        // If reading the missing list threw, missing stays empty and no notice follows; if a later
        // step threw, the user still gets the notice.
        std::fprintf(stderr, "guardtour: %s\n", error.what());
    }
    // SchemaNoticeShown limits the notice to once a run, even when the database is opened again
    // after CloseDatabase.
    if (missing.isEmpty() || Program().SchemaNoticeShown)
        return;
    Program().SchemaNoticeShown = true;
    platform::ShowMessage(nullptr, SchemaNotAddedText(db->path(), missing, otherShape), platform::InfoTitle,
                          platform::MsgIcon::Warning);
}

} // namespace

bool OpenDatabase()
{
    ProgramState& state = Program();
    // An open connection is kept, so a second call does nothing.
    if (state.DbConnection)
        return true;
    try {
        QString problem;
        const auto key = platform::ReadDatabaseKey(&problem);
        // problem holds the reason the key could not be read; it is shown first and then thrown to
        // reach the general failure path.
        if (!key) {
            // The administrator learns what to mend before the general notice.
            platform::ShowMessage(nullptr, problem, platform::InfoTitle, platform::MsgIcon::Warning);
            throw platform::DbError(problem);
        }
        state.DbConnection = platform::Database::open(platform::DatabaseFile(), *key);
    } catch (const platform::DbError& error) {
        std::fprintf(stderr, "guardtour: %s\n", error.what());
        platform::ShowMessage(nullptr, QStringLiteral("DB접속 실패"), platform::InfoTitle,
                              platform::MsgIcon::Information);
        // When an end handler is set, EndProgram returns, so false tells the caller that the
        // database is not open.
        EndProgram(1);
        return false;
    }
    // This runs outside the try: CompleteSchema reports its own failures and leaves the connection
    // open.
    CompleteSchema(state.DbConnection);
    return true;
}

void CloseDatabase()
{
    Program().DbConnection.reset();
}

void ReadShownMenusAtStart()
{
    // When the file is unreadable, the program falls back to the delivered menus and says so.
    if (platform::InstallationFileUnreadable()) {
        Program().Menus = platform::ShownMenus::Delivered;
        platform::ShowMessage(nullptr,
                              QStringLiteral("설치 설정 파일 %1 을(를) 읽을 수 없어 기본 메뉴로 시작합니다. "
                                             "파일을 프로그램 사용자가 읽을 수 있게 고친 뒤 다시 시작하세요.")
                                  .arg(platform::InstallationFilePath()),
                              platform::InfoTitle, platform::MsgIcon::Warning);
        return;
    }
    QString unknown;
    Program().Menus = platform::ReadShownMenus(&unknown);
    // A non-null unknown holds the setting text that was not understood, and the warning quotes
    // it.
    if (!unknown.isNull())
        platform::ShowMessage(nullptr,
                              QStringLiteral("%1 의 [menus] shown 설정 \"%2\" 을(를) 알 수 없어 기본 메뉴로 "
                                             "시작합니다. 숨겨진 메뉴까지 모두 보이려면 shown=all, 기본 "
                                             "메뉴만 보이려면 shown=delivered 로 고치세요.")
                                  .arg(platform::InstallationFilePath(), unknown),
                              platform::InfoTitle, platform::MsgIcon::Warning);
}

bool EveryMenuShown()
{
    // Only the All setting counts; Delivered and any fallback give false.
    return Program().Menus == platform::ShownMenus::All;
}

} // namespace program
