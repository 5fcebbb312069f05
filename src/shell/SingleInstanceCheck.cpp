#include "shell/SingleInstanceCheck.h"

#include "platform/MessageBox.h"
#include "platform/SingleInstance.h"
#include "program/ProgramState.h"

#include <QDir>
#include <QFileInfo>

bool CheckSingleInstance(platform::SingleInstance& instance)
{
    using Outcome = platform::SingleInstance::Outcome;
    switch (instance.acquire()) {
    case Outcome::Held:
    case Outcome::NoFolder:
        return true;
    case Outcome::Running:
        platform::ShowMessage(nullptr, QStringLiteral("프로그램 운행중"), platform::InfoTitle, platform::MsgIcon::Information);
        program::EndProgram(0);
        return false;
    case Outcome::Unavailable:
        break;
    }
    // Without the lock a second copy could not be told apart: the program
    // does not run unguarded.
    platform::ShowMessage(nullptr,
                          QStringLiteral("프로그램 폴더 %1 에 잠금 파일을 만들 수 없어 프로그램을 시작하지 않습니다. "
                                         "이 폴더에 쓸 수 있는지 확인하세요.")
                              .arg(QDir::toNativeSeparators(QFileInfo(instance.lockPath()).absolutePath())),
                          platform::InfoTitle, platform::MsgIcon::Warning);
    program::EndProgram(1);
    return false;
}
