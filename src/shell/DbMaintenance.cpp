#include "shell/DbMaintenance.h"

#include "platform/FileDialog.h"
#include "platform/Installation.h"
#include "platform/MessageBox.h"
#include "shell/DatabaseBackup.h"
#include "shell/ProgramState.h"

#include <cstdio>

namespace DbMaintenance {

namespace {

QString ChooseBackupFile(QWidget* parent, platform::FileDialogRequest::Mode mode)
{
    return platform::ChooseFile(parent, {mode, platform::ProgramFolder(), QStringLiteral("*.gts"),
                                         QStringLiteral("gts")});
}

void Notice(QWidget* parent, const QString& text, platform::MsgIcon icon)
{
    platform::ShowMessage(parent, text, InfoTitle, icon);
}

} // namespace

void BackupDatabase(QWidget* parent)
{
    const QString path = ChooseBackupFile(parent, platform::FileDialogRequest::Mode::Save);
    if (path.isEmpty())
        return;
    if (DatabaseBackup::IsSameFile(path, platform::DatabaseFile())) {
        Notice(parent, QStringLiteral("사용 중인 데이터베이스 파일에는 백업할 수 없습니다."), platform::MsgIcon::Warning);
        return;
    }
    if (!OpenDatabase())
        return;
    try {
        DatabaseBackup::WriteBackup(Program().DbConnection, platform::ReadDatabaseKey().value_or(QByteArray()),
                                    path);
    } catch (const platform::DbError& error) {
        std::fprintf(stderr, "guardtour: backup: %s\n", error.what());
        Notice(parent, QStringLiteral("백업하지 못했습니다. 저장할 위치와 디스크 공간을 확인하세요."),
               platform::MsgIcon::Warning);
        return;
    }
    Notice(parent, QStringLiteral("데이터저장 성공"), platform::MsgIcon::Information);
}

void RestoreDatabase(QWidget* parent)
{
    const QString path = ChooseBackupFile(parent, platform::FileDialogRequest::Mode::Open);
    if (path.isEmpty())
        return;
    const auto result = DatabaseBackup::RestoreBackup(path, platform::DatabaseFile(),
                                                      platform::ReadDatabaseKey().value_or(QByteArray()),
                                                      [] { CloseDatabase(); });
    // Whatever happened, the program goes on with an open database.
    OpenDatabase();
    using Result = DatabaseBackup::RestoreResult;
    switch (result) {
    case Result::Restored:
        Notice(parent, QStringLiteral("복원 성공"), platform::MsgIcon::Information);
        return;
    case Result::SameFile:
        Notice(parent, QStringLiteral("사용 중인 데이터베이스 파일로는 복원할 수 없습니다."), platform::MsgIcon::Warning);
        return;
    case Result::NotOurs:
        Notice(parent,
               QStringLiteral("이 프로그램의 백업 파일이 아니거나 이 설치의 데이터베이스 키로 열리지 않는 파일입니다. "
                              "복원하지 않았습니다."),
               platform::MsgIcon::Warning);
        return;
    case Result::Damaged:
        Notice(parent, QStringLiteral("손상된 백업 파일입니다. 복원하지 않았습니다."), platform::MsgIcon::Warning);
        return;
    case Result::CopyFailed:
        Notice(parent, QStringLiteral("복원하지 못했습니다. 데이터베이스는 그대로입니다."), platform::MsgIcon::Warning);
        return;
    }
}

} // namespace DbMaintenance
