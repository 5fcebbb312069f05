#include "platform/Installation.h"
#include "platform/SingleInstance.h"
#include "shell/ProgramState.h"
#include "shell/SingleInstanceCheck.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

TEST(SingleInstance, ASecondCopyIsRefusedWhileTheProgramRuns)
{
    TestEnvironment env;
    std::optional<int> endedWith;
    SetEndProgramHandler([&endedWith](int code) { endedWith = code; });

    const QString program = BuiltProgram(QStringLiteral("guardtour"));
    ASSERT_FALSE(program.isEmpty());
    // The running copy: the built program, with this test's folders.
    QProcess running;
    running.start(program, {});
    ASSERT_TRUE(running.waitForStarted());
    const QString lock = QDir(platform::RuntimeFolder()).filePath(QStringLiteral("guardtour.lock"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(lock).size() > 0; }, 30000));

    platform::SingleInstance second;
    EXPECT_FALSE(CheckSingleInstance(second));
    EXPECT_EQ(endedWith, 0);
    ASSERT_EQ(env.messages().shown().size(), 1u);
    const auto& box = env.messages().shown()[0];
    EXPECT_EQ(box.text, QStringLiteral("프로그램 운행중"));
    EXPECT_EQ(box.title, InfoTitle);
    EXPECT_EQ(box.icon, platform::MsgIcon::Information);
    EXPECT_EQ(running.state(), QProcess::Running);

    // A copy that died without releasing the lock does not block the next one.
    running.kill();
    ASSERT_TRUE(running.waitForFinished());
    endedWith.reset();
    platform::SingleInstance next;
    EXPECT_TRUE(CheckSingleInstance(next));
    EXPECT_FALSE(endedWith);
}
