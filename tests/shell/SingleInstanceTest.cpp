#include "platform/Installation.h"
#include "platform/SingleInstance.h"
#include "shell/ProgramState.h"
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
#include <string>

#include <unistd.h>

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

TEST(SingleInstance, LockFolderIsTheUsersOwn)
{
    struct Case {
        const char* what;
        bool runtimeDirSet;                                // XDG_RUNTIME_DIR points at a folder open to all
        std::function<void(const QString& shared)> before; // what is at the shared name already
        bool sharedUsed;
    };
    const auto openToAll = [](const QString& path) {
        QDir().mkpath(path);
        QFile::setPermissions(path, QFileDevice::Permissions(0x7777));
    };
    const std::vector<Case> cases = {
        {"nothing there yet", false, [](const QString&) {}, true},
        {"a runtime folder open to all", true, [](const QString&) {}, true},
        {"our own folder left open", false, openToAll, true},
        {"a link planted there", false,
         [](const QString& shared) { QFile::link(QDir::tempPath(), shared); }, false},
        {"another user's folder", false,
         [&](const QString& shared) {
             openToAll(shared);
             ASSERT_EQ(::chown(QFile::encodeName(shared).constData(), 65534, 65534), 0);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (std::string(c.what) == "another user's folder" && ::geteuid() != 0)
            continue; // only the superuser can give a folder away
        TestEnvironment env(TestEnvironment::WithDatabase::No);
        QTemporaryDir tmp;
        qputenv("TMPDIR", tmp.path().toLocal8Bit());
        const QString openRuntime = QDir(tmp.path()).filePath("open-runtime");
        openToAll(openRuntime);
        if (c.runtimeDirSet)
            qputenv("XDG_RUNTIME_DIR", openRuntime.toLocal8Bit());
        else
            qunsetenv("XDG_RUNTIME_DIR");
        const QString shared = QDir(tmp.path()).filePath(QStringLiteral("guardtour-%1").arg(::geteuid()));
        c.before(shared);

        const QString folder = platform::RuntimeFolder();
        EXPECT_EQ(folder == shared, c.sharedUsed) << folder.toStdString();
        EXPECT_TRUE(folder.endsWith(QStringLiteral("guardtour-%1").arg(::geteuid()))) << folder.toStdString();
        const QFileInfo info(folder);
        EXPECT_TRUE(info.isDir() && !info.isSymLink());
        EXPECT_EQ(info.ownerId(), ::geteuid());
        EXPECT_EQ(int(info.permissions() & 0x0077), 0);
        platform::SingleInstance instance;
        EXPECT_TRUE(instance.acquire());
        EXPECT_TRUE(QFileInfo::exists(QDir(folder).filePath("guardtour.lock")));
        qunsetenv("TMPDIR");
    }
}
