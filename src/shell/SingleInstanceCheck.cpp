/*
 * Runs the start-up guard. It asks the single-instance lock to take hold, and the program goes on
 * when the lock is held or there is no program folder. In every other case it shows a message and
 * ends the program: with code 0 when another copy runs, or with code 1 when this copy cannot be
 * guarded.
 */
#include "shell/SingleInstanceCheck.h"

#include "platform/Installation.h"
#include "platform/MessageBox.h"
#include "platform/SingleInstance.h"
#include "program/ProgramState.h"

#include <QDir>
#include <QFileInfo>

bool CheckSingleInstance(platform::SingleInstance& instance)
{
    using Outcome = platform::SingleInstance::Outcome;
    // The folder is taken from the lock path before acquiring, so the Unavailable and Unlockable
    // messages can name it.
    const QString folder = QFileInfo(instance.lockPath()).absolutePath();
    QString refusal;
    switch (instance.acquire()) {
    case Outcome::Held:
    case Outcome::NoFolder:
        return true;
    // Another copy holding the lock is an expected case, hence the information icon and exit code
    // 0.
    case Outcome::Running:
        platform::ShowMessage(nullptr, QStringLiteral("프로그램 운행중"), platform::InfoTitle, platform::MsgIcon::Information);
        program::EndProgram(0);
        return false;
    // Without the lock, or with a lock others may take away, a second copy
    // could not be told apart: the program does not run unguarded.
    case Outcome::OpenFolder:
        refusal = instance.folderProblem();
        break;
    case Outcome::Unavailable:
        refusal = QStringLiteral("프로그램 폴더 %1 에 잠금 파일을 만들 수 없어 프로그램을 시작하지 않습니다. "
                                 "이 폴더에 쓸 수 있는지 확인하세요.")
                      .arg(QDir::toNativeSeparators(folder));
        break;
    case Outcome::Unlockable:
        refusal = QStringLiteral("프로그램 폴더 %1 을(를) 잠글 수 없어 프로그램을 시작하지 않습니다. "
                                 "파일 잠금을 쓸 수 있는 디스크에 있는 폴더인지 확인하세요.")
                      .arg(QDir::toNativeSeparators(folder));
        break;
    case Outcome::Undecided:
        refusal = QStringLiteral("잠금 파일 %1 자리에 있는 것을 지울 수 없어 프로그램을 시작하지 않습니다. "
                                 "실행 중인 프로그램은 없으니 이것을 지우고 다시 시작하세요.")
                      .arg(QDir::toNativeSeparators(instance.lockPath()));
        break;
    }
    platform::ShowMessage(nullptr, refusal, platform::InfoTitle, platform::MsgIcon::Warning);
    program::EndProgram(1);
    return false;
}
