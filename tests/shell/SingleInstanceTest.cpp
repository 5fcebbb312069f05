/*
 * Checks the start-up guard that lets one copy of the program run per database, decided by a lock
 * file named after the database plus ".lock". The tests run a built copy as a child process, or
 * build platform::SingleInstance objects in the test and pass them to CheckSingleInstance. They
 * then read how the program would have ended through the end-program handler, and which notices
 * the TestEnvironment's message recorder caught. Refusals are matched word for word, including the
 * shell command they name, and that command is run to prove it mends the folder. Tests that need
 * another user skip themselves when none can be used.
 */
#include "platform/Installation.h"
#include "platform/SingleInstance.h"
#include "platform/MessageBox.h"
#include "program/ProgramState.h"
#include "shell/SingleInstanceCheck.h"
#include "support/Files.h"
#include "support/PlainUser.h"
#include "support/QtPrinters.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include <pwd.h>
#include <unistd.h>

// The round runs twice, starting the first copy with and then without XDG_RUNTIME_DIR, each time
// in a fresh TestEnvironment with its own database and lock.
TEST(SingleInstance, OneCopyPerDatabaseWhateverTheRuntimeFolder)
{
    // The first copy runs with or without a runtime folder of its own, the
    // second the other way round: both meet the lock beside the database.
    for (const bool firstHasRuntimeFolder : {true, false}) {
        SCOPED_TRACE(firstHasRuntimeFolder ? "first with XDG_RUNTIME_DIR" : "first without XDG_RUNTIME_DIR");
        TestEnvironment env;
        std::optional<int> endedWith;
        // The handler records the end code instead of ending the test: the refused second copy
        // must set it to 0, and the start after a killed copy must leave it unset.
        program::SetEndProgramHandler([&endedWith](int code) { endedWith = code; });
        QTemporaryDir otherRuntime;
        // The XDG Base Directory rules ask for a runtime folder that only its owner may use, so
        // the one handed to the first copy is given mode 0700.
        QFile::setPermissions(otherRuntime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

        // The program built beside the tests; an empty path stops the round at once.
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
        // A lock file with content is taken as the sign that the first copy holds it; the wait
        // runs the event loop for up to 30000 ms.
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(lock).size() > 0; }, 30000));
        // 0x0077 covers every group and other bit of Qt's permission flags, so the lock must be
        // open to its owner alone.
        EXPECT_EQ(int(QFile::permissions(lock) & 0x0077), 0);

        // The second copy is checked in the test process itself; when the first copy had the
        // runtime folder, the second runs without it, so the two can meet only through the lock
        // beside the database.
        if (firstHasRuntimeFolder)
            qunsetenv("XDG_RUNTIME_DIR");
        platform::SingleInstance second(platform::DatabaseFile());
        // A copy that finds the database taken ends with code 0 after one information box, and the
        // first copy must keep running.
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
        // Cleared so that an end called by the next check would show.
        endedWith.reset();
        // The killed child left its lock file behind; the next copy must still take it and guard
        // that database.
        platform::SingleInstance next(platform::DatabaseFile());
        EXPECT_TRUE(CheckSingleInstance(next));
        EXPECT_FALSE(endedWith);
        EXPECT_TRUE(next.guards(env.databasePath()));
    }
}

// There is one lock per database: a SingleInstance on a MAIN.MDB in another folder is held too,
// each instance guards only its own database, and no notice is shown.
TEST(SingleInstance, CopiesOnOtherDatabasesRunSideBySide)
{
    TestEnvironment env;
    platform::SingleInstance one(platform::DatabaseFile());
    ASSERT_TRUE(CheckSingleInstance(one));
    QTemporaryDir otherFolder;
    const QString otherDatabase = QDir(otherFolder.path()).filePath("MAIN.MDB");
    platform::SingleInstance other(otherDatabase);
    // acquire reports the outcome directly, without the notices and the ending that
    // CheckSingleInstance adds.
    EXPECT_EQ(other.acquire(), platform::SingleInstance::Outcome::Held);
    EXPECT_TRUE(other.guards(otherDatabase));
    EXPECT_FALSE(one.guards(otherDatabase));
    EXPECT_TRUE(env.messages().shown().empty());
}

namespace {

using P = QFileDevice::Permission;
// Read, write and enter for the owner only, mode 0700, which the tests restore program folders to.
const QFile::Permissions OwnerOnly = P::ReadOwner | P::WriteOwner | P::ExeOwner;

// The refusal of a program folder that others may write, with its mend.
QString OpenFolderRefusal(const QString& folder, const QString& quoted)
{
    return "프로그램 폴더 " + folder + " 에 소유자 말고도 쓸 수 있습니다. chmod go-w " + quoted
           + " 로 소유자만 쓰게 한 뒤 다시 시작하세요.";
}

// What the start-up check did: how the program ended and every notice, a line each.
QByteArray StartUp(TestEnvironment& env, const QString& database)
{
    std::optional<int> endedWith;
    program::SetEndProgramHandler([&endedWith](int code) { endedWith = code; });
    platform::MessageRecorder& messages = env.messages();
    // Cleared so that only this start's notices count when StartUp runs twice in one test.
    messages.clear();
    platform::SingleInstance instance(database);
    const bool goesOn = CheckSingleInstance(instance);
    QByteArray result = (goesOn ? "goes on" : "ends") + QByteArray(endedWith ? " " + QByteArray::number(*endedWith) : "");
    for (const platform::MessageRequest& box : messages.shown())
        result += '\n' + box.text.toUtf8() + (box.icon == platform::MsgIcon::Warning ? " (warning)" : "");
    return result;
}

} // namespace

// Each case spoils the start in its own way; every case must end the program with code 1 and one
// warning naming what to mend, and must leave the instance guarding nothing.
TEST(SingleInstance, AStartThatCannotBeGuardedEndsTheProgramAndNamesWhatToMend)
{
    // Each refusal names the folder or file to mend.
    struct Case {
        const char* what;
        // Prepares the program folder; returns the database to guard.
        std::function<QString(const TestEnvironment&)> prepare;
        // The expected notice, built from the environment the case ran in.
        std::function<QString(const TestEnvironment&)> message;
    };
    // An open folder is named plainly in the sentence, and in single quotes in the chmod command.
    const auto openFolder = [](const TestEnvironment& env) {
        return OpenFolderRefusal(env.programFolder(), "'" + env.programFolder() + "'");
    };
    // Sets the program folder to the given mode and guards the usual database.
    const auto withMode = [](QFile::Permissions mode) {
        return [mode](const TestEnvironment& env) {
            QFile::setPermissions(env.programFolder(), mode);
            return env.databasePath();
        };
    };
    // Every read, write and enter bit for owner, group and others: mode 0777.
    const QFile::Permissions all = OwnerOnly | P::ReadGroup | P::WriteGroup | P::ExeGroup | P::ReadOther
                                   | P::WriteOther | P::ExeOther;
    // For the long name, 251 characters plus ".lock" make a lock name of 256 bytes, one more than
    // a name may have, so the lock file cannot be made.
    const Case cases[] = {
        // A name past the 255 bytes a name may have.
        {"a lock file name too long",
         [](const TestEnvironment& env) { return QDir(env.programFolder()).filePath(QString(251, QLatin1Char('a'))); },
         [](const TestEnvironment& env) {
             return "프로그램 폴더 " + env.programFolder()
                    + " 에 잠금 파일을 만들 수 없어 프로그램을 시작하지 않습니다. 이 폴더에 쓸 수 있는지 확인하세요.";
         }},
        {"a folder others may write", withMode(all), openFolder},
        {"a folder the group may write", withMode(all & ~QFile::Permissions(P::WriteOther)), openFolder},
        {"a folder in the lock file's place",
         [](const TestEnvironment& env) {
             // A folder standing where the lock file belongs cannot be removed as a leftover file;
             // the notice adds that no copy is running.
             QDir().mkdir(env.databasePath() + ".lock");
             return env.databasePath();
         },
         [](const TestEnvironment& env) {
             return "잠금 파일 " + env.databasePath()
                    + ".lock 자리에 있는 것을 지울 수 없어 프로그램을 시작하지 않습니다. "
                      "실행 중인 프로그램은 없으니 이것을 지우고 다시 시작하세요.";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestEnvironment env;
        std::optional<int> endedWith;
        program::SetEndProgramHandler([&endedWith](int code) { endedWith = code; });
        const QString database = c.prepare(env);
        platform::SingleInstance instance(database);
        EXPECT_FALSE(CheckSingleInstance(instance));
        // Put back to 0700 before the checks that can stop the test, so no case leaves a folder
        // open to others or closed to its owner.
        QFile::setPermissions(env.programFolder(), OwnerOnly);
        // A refused start must not hold the lock.
        EXPECT_FALSE(instance.guards(database));
        EXPECT_EQ(endedWith, 1);
        ASSERT_EQ(env.messages().shown().size(), 1u);
        EXPECT_EQ(env.messages().shown()[0].text, c.message(env));
        EXPECT_EQ(env.messages().shown()[0].icon, platform::MsgIcon::Warning);
    }
}

TEST(SingleInstance, AStartInAFolderItMayNotWriteIsRefused)
{
    // Only a user without the superuser's power meets it: when the tests run
    // as root, a child that became "nobody" starts.
    const auto user = PlainUser::Find();
    // When Find gives no user to start as, the test is skipped.
    if (!user)
        GTEST_SKIP() << "running as root, and there is no user \"nobody\" to start as";
    TestEnvironment env;
    // The folder is handed to that user and made reachable for them, then given read and enter for
    // its owner only, so the user can look into it but cannot write there.
    ASSERT_TRUE(user->own(env.programFolder()));
    ASSERT_TRUE(user->reach(env.programFolder()));
    ASSERT_TRUE(QFile::setPermissions(env.programFolder(), P::ReadOwner | P::ExeOwner));
    // The start runs as that user; started is empty when that run did not finish.
    const auto started = user->run([&] { return StartUp(env, env.databasePath()); });
    // Restored before any assertion, since a failing ASSERT leaves the test at once and would
    // leave the folder unwritable.
    QFile::setPermissions(env.programFolder(), OwnerOnly);
    ASSERT_TRUE(started) << "the start as the user did not finish";
    EXPECT_EQ(QString::fromUtf8(*started),
              "ends 1\n프로그램 폴더 " + env.programFolder()
                  + " 에 잠금 파일을 만들 수 없어 프로그램을 시작하지 않습니다. 이 폴더에 쓸 수 있는지 확인하세요. "
                    "(warning)");
    EXPECT_FALSE(SomethingAt(env.databasePath() + ".lock"));
}

// The chmod command the refusal names is run through /bin/sh, and the same start then goes on.
TEST(SingleInstance, AnOpenFolderIsMendedByPastingTheCommandItNames)
{
    // Blanks and quotes in the folder's name survive the paste into a shell.
    TestEnvironment env(TestEnvironment::WithDatabase::No);
    const QString folder = QDir(env.programFolder()).filePath("the guard's \"tour\" $HOME");
    ASSERT_TRUE(QDir().mkdir(folder));
    // Mode 0733 (owner rwx, group and others write and enter) makes the folder open.
    ASSERT_TRUE(QFile::setPermissions(folder, OwnerOnly | P::WriteGroup | P::ExeGroup | P::WriteOther | P::ExeOther));
    const QString database = QDir(folder).filePath("MAIN.MDB");
    // Single quotes keep blanks, double quotes and $HOME literal; a single quote in the name
    // closes the quoting, adds an escaped quote and reopens it, so guard's is written guard'\''s.
    const QString quoted = "'" + env.programFolder() + "/the guard'\\''s \"tour\" $HOME'";
    EXPECT_EQ(QString::fromUtf8(StartUp(env, database)), "ends 1\n" + OpenFolderRefusal(folder, quoted) + " (warning)");
    EXPECT_EQ(QProcess::execute(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), "chmod go-w " + quoted}), 0);
    // chmod go-w takes the write bits from 0733 and leaves 0711, with owner rwx and enter only for
    // the rest; the 07777 mask drops the file-type bits of the mode.
    EXPECT_EQ(ModeAt(folder) & 07777, 0711u);
    EXPECT_EQ(QString::fromUtf8(StartUp(env, database)), QStringLiteral("goes on"));
}

TEST(SingleInstance, AProgramFolderOrKeyFileOfAnotherUserIsRefused)
{
    // Only the superuser can give a folder away, as the tests then do.
    const auto other = PlainUser::Find();
    // Skipped unless the found user differs from the one running the tests, which only the
    // superuser can arrange.
    if (!other || !other->isAnother())
        GTEST_SKIP() << "only the superuser can make a folder another user's";
    // The name of the effective user, which the refusal gives as the one who should own the folder
    // and uses in its chown command.
    const QString runner = QString::fromLocal8Bit(::getpwuid(::geteuid())->pw_name);
    {
        SCOPED_TRACE("the program folder");
        TestEnvironment env;
        ASSERT_TRUE(other->own(env.programFolder()));
        const QString refusal = "프로그램 폴더 " + env.programFolder() + " 이(가) 프로그램을 실행하는 사용자 " + runner
                                + " 의 것이 아닙니다. chown " + runner + " '" + env.programFolder()
                                + "' 로 소유자를 바꾼 뒤 다시 시작하세요.";
        EXPECT_EQ(QString::fromUtf8(StartUp(env, env.databasePath())), "ends 1\n" + refusal + " (warning)");
        EXPECT_FALSE(SomethingAt(env.databasePath() + ".lock"));
        // The database tool, asked to set a series or to create, refuses the same folder with exit
        // code 1, the same text on standard error after its own name, and no lock file.
        for (const QStringList& arguments :
             {QStringList {"series", env.programFolder(), "Thorn시리즈"}, QStringList {"create", env.programFolder()}}) {
            SCOPED_TRACE(arguments.first().toStdString());
            QProcess tool;
            tool.start(BuiltProgram(QStringLiteral("guardtour-db")), arguments);
            ASSERT_TRUE(tool.waitForFinished(60000));
            EXPECT_EQ(tool.exitCode(), 1);
            EXPECT_EQ(QString::fromUtf8(tool.readAllStandardError()), "guardtour-db: " + refusal + "\n");
            EXPECT_FALSE(SomethingAt(env.databasePath() + ".lock"));
        }
    }
    {
        SCOPED_TRACE("the key file");
        TestEnvironment env;
        // Here the key file is given away instead: reading the key fails with the same kind of
        // text, and opening the database throws ProgramEnded after showing that text and then a
        // second notice.
        const QString key = platform::KeyFilePath();
        ASSERT_TRUE(other->own(key));
        QString problem;
        EXPECT_FALSE(platform::ReadDatabaseKey(&problem));
        EXPECT_EQ(problem, "데이터베이스 키 파일 " + key + " 이(가) 프로그램을 실행하는 사용자 " + runner
                               + " 의 것이 아닙니다. chown " + runner + " '" + key
                               + "' 로 소유자를 바꾼 뒤 다시 시작하세요.");
        EXPECT_THROW(program::OpenDatabase(), ProgramEnded);
        EXPECT_EQ(env.messages().texts(), (QStringList {problem, QStringLiteral("DB접속 실패")}));
    }
}
