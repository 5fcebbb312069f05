/*
 * Runs the main window's backup and restore commands. Each command asks for a .gts file starting
 * in the program folder, makes sure the installation's key can be read and the database is open,
 * then hands the file work to DatabaseBackup. The result is turned into exactly one message.
 * Restore closes the database through a callback, which DatabaseBackup calls only once the backup
 * has passed its checks. The database is reopened afterwards whatever the outcome.
 */
#include "shell/DbMaintenance.h"

#include "platform/FileDialog.h"
#include "platform/Installation.h"
#include "platform/MessageBox.h"
#include "platform/PasswordHash.h"
#include "program/ProgramState.h"
#include "shell/DatabaseBackup.h"

#include <QDir>

#include <cstdio>
#include <optional>

namespace DbMaintenance {

namespace {

// Both dialogs are given the program folder, the *.gts filter and the gts suffix; only the open or
// save mode differs.
QString ChooseBackupFile(QWidget* parent, platform::FileDialogRequest::Mode mode)
{
    return platform::ChooseFile(parent, {mode, platform::ProgramFolder(), QStringLiteral("*.gts"),
                                         QStringLiteral("gts")});
}

// Every notice carries the same information title; only the text and icon vary.
void Notice(QWidget* parent, const QString& text, platform::MsgIcon icon)
{
    platform::ShowMessage(parent, text, platform::InfoTitle, icon);
}

// The installation's key, or nothing after telling why: nothing is restored
// without it, and nothing backed up while it is not kept soundly, since a
// backup opens only with its key.
std::optional<QByteArray> KeyOrNotice(QWidget* parent, const QString& refused)
{
    QString problem;
    // problem receives the reason the key could not be read. It is shown on a second line under
    // the caller's refusal text.
    auto key = platform::ReadDatabaseKey(&problem);
    if (!key)
        Notice(parent, refused + QLatin1Char('\n') + problem, platform::MsgIcon::Warning);
    return key;
}

} // namespace

void BackupDatabase(QWidget* parent)
{
    const QString path = ChooseBackupFile(parent, platform::FileDialogRequest::Mode::Save);
    if (path.isEmpty())
        return;
    // Checked before the key is read or the database opened, so writing a backup over the live
    // database file is refused outright.
    if (DatabaseBackup::IsSameFile(path, platform::DatabaseFile())) {
        Notice(parent, QStringLiteral("사용 중인 데이터베이스 파일에는 백업할 수 없습니다."), platform::MsgIcon::Warning);
        return;
    }
    // The key value is discarded here. Reading it only proves the key is kept, so a backup that
    // could never be opened again is not written.
    if (!KeyOrNotice(parent, QStringLiteral("데이터베이스 키가 없어 백업하지 않았습니다.")) || !program::OpenDatabase())
        return;
    try {
        DatabaseBackup::WriteBackup(program::Program().DbConnection, path);
    } catch (const platform::DbError& error) {
        // The error detail goes only to stderr. The user sees a general hint to check the location
        // and the disk space.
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
    const auto key = KeyOrNotice(parent, QStringLiteral("데이터베이스 키가 없어 복원하지 않았습니다."));
    // Both are needed: the key opens and checks the backup, and the open connection is the one
    // whose exclusive lock the restore takes.
    if (!key || !program::OpenDatabase())
        return;
    // The closing lambda runs inside RestoreBackup, after the checks pass and the lock is held.
    // Until then the database stays open.
    const auto outcome =
        DatabaseBackup::RestoreBackup(path, program::Program().DbConnection, *key, [] { program::CloseDatabase(); });
    // Whatever happened, the program goes on with an open database.
    program::OpenDatabase();
    using Result = DatabaseBackup::RestoreResult;
    // One message per result. Every result other than Restored leaves the database file as it was,
    // so only Restored names a kept file.
    switch (outcome.result) {
    case Result::Restored:
        // The replaced database can be restored in its turn.
        Notice(parent,
               QStringLiteral("복원 성공\n복원 전의 데이터베이스는 %1 에 보관했습니다.")
                   .arg(QDir::toNativeSeparators(outcome.keptDatabase)),
               platform::MsgIcon::Information);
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
    case Result::WrongShape:
        Notice(parent,
               QStringLiteral("표의 구성이 이 프로그램과 다르거나 트리거나 뷰가 들어 있는 파일입니다. 복원하지 않았습니다."),
               platform::MsgIcon::Warning);
        return;
    case Result::NoLogins:
        Notice(parent,
               QStringLiteral("세 관리자 계정의 비밀번호가 모두 들어 있지 않은 백업입니다. 복원하면 아무도 로그인할 수 "
                              "없으므로 복원하지 않았습니다."),
               platform::MsgIcon::Warning);
        return;
    case Result::UnacceptedHashes:
        Notice(parent,
               QStringLiteral("관리자 계정의 비밀번호가 이 프로그램이 받지 않는 비용으로 저장된 백업입니다(받는 범위: %1). "
                              "복원하지 않았습니다.")
                   .arg(platform::AcceptedHashCostText()),
               platform::MsgIcon::Warning);
        return;
    case Result::DatabaseBusy:
        Notice(parent,
               QStringLiteral("다른 프로그램이 데이터베이스를 사용하고 있어 복원하지 않았습니다. 데이터베이스는 "
                              "그대로입니다. 그 프로그램을 닫은 뒤 다시 복원하세요."),
               platform::MsgIcon::Warning);
        return;
    case Result::CopyFailed:
        Notice(parent, QStringLiteral("복원하지 못했습니다. 데이터베이스는 그대로입니다."), platform::MsgIcon::Warning);
        return;
    }
}

} // namespace DbMaintenance
