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

#include <functional>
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

TEST(SingleInstance, AStartThatCannotBeGuardedEndsTheProgramAndNamesWhatToMend)
{
    // Each refusal names the folder or file to mend; one message serves both
    // reasons a lock file cannot be made.
    struct Case {
        const char* what;
        // Prepares the program folder; returns the database to guard.
        std::function<QString(const TestEnvironment&)> prepare;
        std::function<QString(const TestEnvironment&)> message;
        bool stopsTheSuperuser;
    };
    const auto cannotMake = [](const TestEnvironment& env) {
        return "프로그램 폴더 " + env.programFolder()
               + " 에 잠금 파일을 만들 수 없어 프로그램을 시작하지 않습니다. 이 폴더에 쓸 수 있는지 확인하세요.";
    };
    const auto openFolder = [](const TestEnvironment& env) {
        return "프로그램 폴더 " + env.programFolder() + " 에 소유자 말고도 쓸 수 있습니다. 'chmod go-w "
               + env.programFolder() + "' 로 소유자만 쓰게 한 뒤 다시 시작하세요.";
    };
    const auto withMode = [](QFile::Permissions mode) {
        return [mode](const TestEnvironment& env) {
            QFile::setPermissions(env.programFolder(), mode);
            return env.databasePath();
        };
    };
    using P = QFileDevice::Permission;
    const QFile::Permissions owner = P::ReadOwner | P::WriteOwner | P::ExeOwner;
    const QFile::Permissions all = owner | P::ReadGroup | P::WriteGroup | P::ExeGroup | P::ReadOther | P::WriteOther
                                   | P::ExeOther;
    const Case cases[] = {
        {"a folder that cannot be written", withMode(P::ReadOwner | P::ExeOwner), cannotMake, false},
        // A name past the 255 bytes a name may have.
        {"a lock file name too long",
         [](const TestEnvironment& env) { return QDir(env.programFolder()).filePath(QString(251, QLatin1Char('a'))); },
         cannotMake, true},
        {"a folder others may write", withMode(all), openFolder, true},
        {"a folder the group may write", withMode(all & ~QFile::Permissions(P::WriteOther)), openFolder, true},
        {"a folder in the lock file's place",
         [](const TestEnvironment& env) {
             QDir().mkdir(env.databasePath() + ".lock");
             return env.databasePath();
         },
         [](const TestEnvironment& env) {
             return "잠금 파일 " + env.databasePath()
                    + ".lock 이(가) 실행 중인 프로그램의 것인지 알 수 없어 프로그램을 시작하지 않습니다. "
                      "실행 중인 프로그램이 없으면 이 파일을 지우고 다시 시작하세요.";
         },
         true},
    };
    QStringList leftOut;
    for (const Case& c : cases) {
        if (!c.stopsTheSuperuser && ::geteuid() == 0) {
            leftOut << QString::fromUtf8(c.what);
            continue;
        }
        SCOPED_TRACE(c.what);
        TestEnvironment env;
        std::optional<int> endedWith;
        program::SetEndProgramHandler([&endedWith](int code) { endedWith = code; });
        const QString database = c.prepare(env);
        platform::SingleInstance instance(database);
        EXPECT_FALSE(CheckSingleInstance(instance));
        QFile::setPermissions(env.programFolder(), owner);
        EXPECT_FALSE(instance.guards(database));
        EXPECT_EQ(endedWith, 1);
        ASSERT_EQ(env.messages().shown().size(), 1u);
        EXPECT_EQ(env.messages().shown()[0].text, c.message(env));
        EXPECT_EQ(env.messages().shown()[0].icon, platform::MsgIcon::Warning);
    }
    if (!leftOut.isEmpty())
        GTEST_SKIP() << "the superuser writes into any folder: not checked: " << leftOut.join(", ").toStdString();
}
