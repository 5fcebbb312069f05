#include "shell/SingleInstanceCheck.h"

#include "platform/MessageBox.h"
#include "platform/SingleInstance.h"
#include "shell/ProgramState.h"

bool CheckSingleInstance(platform::SingleInstance& instance)
{
    if (instance.acquire())
        return true;
    platform::ShowMessage(nullptr, QStringLiteral("프로그램 운행중"), InfoTitle, platform::MsgIcon::Information);
    EndProgram(0);
    return false;
}
