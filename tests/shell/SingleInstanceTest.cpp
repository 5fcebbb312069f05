#include "platform/Installation.h"
#include "platform/SingleInstance.h"
#include "program/ProgramState.h"
#include "shell/SingleInstanceCheck.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

#include <unistd.h>

TEST(SingleInstance, OneCopyPerDatabaseWhateverTheRuntimeFolder)
{
    // The first copy runs with or without a runtime folder of its own, the
    // second the other way round: both meet the lock beside the database.
    for (const bool firstHasRuntimeFolder : {true, false}) {
        SCOPED_TRACE(firstHasRuntimeFolder ? "first with XDG_RUNTIME_DIR" : "first without XDG_RUNTIME_DIR");
        TestEnvironment env;
        std::optional<int> endedWith;
        program::SetEndProgramHandler([&endedWith](int code) { endedWith = code; });
        QTemporaryDir otherRuntime;
        QFile::setPermissions(otherRuntime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

        const QString program = BuiltProgram(QStringLiteral("guardtour"));
        ASSERT_FALSE(program.isEmpty());
        QProcessEnvironment firstEnv = QProcessEnvironment::systemEnvironment();
        if (firstHasRuntimeFolder)
            firstEnv.insert("XDG_RUNTIME_DIR", otherRuntime.path());
        else
            firstEnv.remove("XDG_RUNTIME_DIR");
        QProcess running;
        running.setProcessEnvironment(firstEnv);
        running.start(program, {});
        ASSERT_TRUE(running.waitForStarted());
        const QString lock = env.databasePath() + ".lock";
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(lock).size() > 0; }, 30000));
        EXPECT_EQ(int(QFile::permissions(lock) & 0x0077), 0);

        if (firstHasRuntimeFolder)
            qunsetenv("XDG_RUNTIME_DIR");
        platform::SingleInstance second(platform::DatabaseFile());
        EXPECT_FALSE(CheckSingleInstance(second));
        EXPECT_EQ(endedWith, 0);
        ASSERT_EQ(env.messages().shown().size(), 1u);
        const auto& box = env.messages().shown()[0];
        EXPECT_EQ(box.text, QStringLiteral("프로그램 운행중"));
        EXPECT_EQ(box.title, platform::InfoTitle);
        EXPECT_EQ(box.icon, platform::MsgIcon::Information);
        EXPECT_EQ(running.state(), QProcess::Running);

        // A copy that died without releasing the lock does not block the next one.
        running.kill();
        ASSERT_TRUE(running.waitForFinished());
        endedWith.reset();
        platform::SingleInstance next(platform::DatabaseFile());
        EXPECT_TRUE(CheckSingleInstance(next));
        EXPECT_FALSE(endedWith);
        EXPECT_TRUE(next.guards(env.databasePath()));
    }
}

TEST(SingleInstance, CopiesOnOtherDatabasesRunSideBySide)
{
    TestEnvironment env;
    platform::SingleInstance one(platform::DatabaseFile());
    ASSERT_TRUE(CheckSingleInstance(one));
    QTemporaryDir otherFolder;
    const QString otherDatabase = QDir(otherFolder.path()).filePath("MAIN.MDB");
    platform::SingleInstance other(otherDatabase);
    EXPECT_EQ(other.acquire(), platform::SingleInstance::Outcome::Held);
    EXPECT_TRUE(other.guards(otherDatabase));
    EXPECT_FALSE(one.guards(otherDatabase));
    EXPECT_TRUE(env.messages().shown().empty());
}

TEST(SingleInstance, AProgramFolderThatCannotBeWrittenIsNamed)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser writes into any folder";
    TestEnvironment env;
    std::optional<int> endedWith;
    program::SetEndProgramHandler([&endedWith](int code) { endedWith = code; });
    QFile::setPermissions(env.programFolder(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    platform::SingleInstance instance(platform::DatabaseFile());
    EXPECT_FALSE(CheckSingleInstance(instance));
    QFile::setPermissions(env.programFolder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(endedWith, 1);
    ASSERT_EQ(env.messages().texts().size(), 1);
    EXPECT_EQ(env.messages().texts()[0], "프로그램 폴더 " + env.programFolder()
                                             + " 에 잠금 파일을 만들 수 없어 프로그램을 시작하지 않습니다. "
                                               "이 폴더에 쓸 수 있는지 확인하세요.");
}

TEST(SingleInstance, ALockFileThatCannotBeMadeEndsTheProgramAndNamesTheFolder)
{
    // Unlike a folder without write permission, a lock file name past the
    // 255 bytes a name may have stops the superuser too.
    TestEnvironment env;
    std::optional<int> endedWith;
    program::SetEndProgramHandler([&endedWith](int code) { endedWith = code; });
    const QString database = QDir(env.programFolder()).filePath(QString(251, QLatin1Char('a')));
    platform::SingleInstance instance(database);
    EXPECT_EQ(instance.acquire(), platform::SingleInstance::Outcome::Unavailable);
    EXPECT_FALSE(CheckSingleInstance(instance));
    EXPECT_FALSE(instance.guards(database));
    EXPECT_EQ(endedWith, 1);
    ASSERT_EQ(env.messages().texts().size(), 1);
    EXPECT_EQ(env.messages().texts()[0], "프로그램 폴더 " + env.programFolder()
                                             + " 에 잠금 파일을 만들 수 없어 프로그램을 시작하지 않습니다. "
                                               "이 폴더에 쓸 수 있는지 확인하세요.");
}
