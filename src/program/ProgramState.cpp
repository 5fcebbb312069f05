#include "program/ProgramState.h"

#include "platform/Installation.h"
#include "platform/MessageBox.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

namespace program {

ProgramState& Program()
{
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
    if (EndHandler()) {
        EndHandler()(code);
        return;
    }
    // Ends at once, without further events or window handlers.
    std::fflush(nullptr);
    std::_Exit(code);
}

void SetEndProgramHandler(std::function<void(int)> handler)
{
    EndHandler() = std::move(handler);
}

bool OpenDatabase()
{
    ProgramState& state = Program();
    if (state.DbConnection)
        return true;
    try {
        QString problem;
        const auto key = platform::ReadDatabaseKey(&problem);
        if (!key) {
            // The administrator learns what to mend before the general notice.
            platform::ShowMessage(nullptr, problem, platform::InfoTitle, platform::MsgIcon::Warning);
            throw platform::DbError(problem);
        }
        state.DbConnection = platform::Database::open(platform::DatabaseFile(), *key);
        return true;
    } catch (const platform::DbError& error) {
        std::fprintf(stderr, "guardtour: %s\n", error.what());
        platform::ShowMessage(nullptr, QStringLiteral("DB접속 실패"), platform::InfoTitle,
                              platform::MsgIcon::Information);
        EndProgram(1);
        return false;
    }
}

void CloseDatabase()
{
    Program().DbConnection.reset();
}

void ReadShownMenusAtStart()
{
    if (platform::InstallationFileUnreadable()) {
        Program().Menus = platform::ShownMenus::Delivered;
        platform::ShowMessage(nullptr,
                              QStringLiteral("설치 설정 파일 %1 을(를) 읽을 수 없어 배달된 메뉴로 시작합니다. "
                                             "파일을 프로그램 사용자가 읽을 수 있게 고친 뒤 다시 시작하세요.")
                                  .arg(platform::InstallationFilePath()),
                              platform::InfoTitle, platform::MsgIcon::Warning);
        return;
    }
    QString unknown;
    Program().Menus = platform::ReadShownMenus(&unknown);
    if (!unknown.isNull())
        platform::ShowMessage(nullptr,
                              QStringLiteral("%1 의 [menus] shown 설정 \"%2\" 을(를) 알 수 없어 배달된 메뉴로 "
                                             "시작합니다. 숨겨진 메뉴까지 모두 보이려면 shown=all, 배달된 "
                                             "그대로는 shown=delivered 로 고치세요.")
                                  .arg(platform::InstallationFilePath(), unknown),
                              platform::InfoTitle, platform::MsgIcon::Warning);
}

bool EveryMenuShown()
{
    return Program().Menus == platform::ShownMenus::All;
}

} // namespace program
