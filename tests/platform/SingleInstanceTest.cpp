#include "platform/Installation.h"
#include "platform/SingleInstance.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using Outcome = platform::SingleInstance::Outcome;

QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

bool Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

mode_t ModeOf(const QString& path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode : 0;
}

} // namespace

TEST(SingleInstance, ALockFileNoCopyHoldsIsTakenOverWhateverItHolds)
{
    // What a power cut, a killed copy, another program or a hand may leave.
    // A symlink is removed, never followed: what it points at stays as it was.
    struct Case {
        const char* what;
        std::function<bool(const QString& lock, const QString& elsewhere)> leave;
    };
    const Case cases[] = {
        {"an empty file", [](const QString& lock, const QString&) { return Write(lock, {}); }},
        {"other text", [](const QString& lock, const QString&) { return Write(lock, "not a lock\n\x01\xff"); }},
        // A process number that runs proves nothing without the lock on the file.
        {"the number of a running process", [](const QString& lock, const QString&) { return Write(lock, "1\n"); }},
        {"a file others may read",
         [](const QString& lock, const QString&) {
             return Write(lock, "123\n") && ::chmod(QFile::encodeName(lock).constData(), 0644) == 0;
         }},
        {"a dangling symlink",
         [](const QString& lock, const QString& elsewhere) { return QFile::link(elsewhere, lock); }},
        {"a symlink to a file",
         [](const QString& lock, const QString& elsewhere) {
             return Write(elsewhere, "the user's own file\n") && QFile::link(elsewhere, lock);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestEnvironment env(TestEnvironment::WithDatabase::No);
        const QString lock = platform::SingleInstance::LockFileOf(env.databasePath());
        const QString elsewhere = QDir(env.configFolder()).filePath("elsewhere");
        ASSERT_TRUE(c.leave(lock, elsewhere));
        const bool targetExisted = QFileInfo::exists(elsewhere);
        const QByteArray targetBefore = Contents(elsewhere);
        const mode_t targetMode = ModeOf(elsewhere);
        {
            platform::SingleInstance instance(env.databasePath());
            EXPECT_EQ(instance.acquire(), Outcome::Held);
            EXPECT_TRUE(instance.guards(env.databasePath()));
            EXPECT_TRUE(S_ISREG(ModeOf(lock)));
            EXPECT_EQ(ModeOf(lock) & 07777, 0600u);
            EXPECT_EQ(Contents(lock), QByteArray::number(qint64(::getpid())) + '\n');
            // Held now: a second attempt meets it.
            platform::SingleInstance second(env.databasePath());
            EXPECT_EQ(second.acquire(), Outcome::Running);
        }
        EXPECT_FALSE(QFileInfo(lock).exists() || QFileInfo(lock).isSymLink());
        EXPECT_EQ(QFileInfo::exists(elsewhere), targetExisted);
        EXPECT_EQ(Contents(elsewhere), targetBefore);
        EXPECT_EQ(ModeOf(elsewhere), targetMode);
    }
}

TEST(SingleInstance, ALockACopyHoldsIsRefusedWhateverItsFileHolds)
{
    TestEnvironment env(TestEnvironment::WithDatabase::No);
    platform::SingleInstance running(env.databasePath());
    ASSERT_EQ(running.acquire(), Outcome::Held);
    const QString lock = running.lockPath();
    // Emptied or overwritten under the running copy: the copy's hold on the
    // file still decides.
    for (const QByteArray& text : {QByteArray(), QByteArray("other text")}) {
        ASSERT_TRUE(Write(lock, text));
        platform::SingleInstance second(env.databasePath());
        EXPECT_EQ(second.acquire(), Outcome::Running);
        EXPECT_FALSE(second.guards(env.databasePath()));
        EXPECT_EQ(Contents(lock), text);
    }
    // A second copy refused does not remove the running copy's file.
    EXPECT_TRUE(QFileInfo::exists(lock));
}

TEST(SingleInstance, AProgramFolderOthersMayWriteIsRefusedBeforeAnyLock)
{
    struct Case {
        QFile::Permissions mode;
        Outcome outcome;
    };
    using P = QFileDevice::Permission;
    const QFile::Permissions owner = P::ReadOwner | P::WriteOwner | P::ExeOwner;
    const QFile::Permissions readable = P::ReadGroup | P::ExeGroup | P::ReadOther | P::ExeOther;
    const Case cases[] = {
        {owner, Outcome::Held},                                            // 0700
        {owner | readable, Outcome::Held},                                 // 0755
        {owner | readable | P::WriteGroup, Outcome::OpenFolder},           // 0775
        {owner | readable | P::WriteGroup | P::WriteOther, Outcome::OpenFolder}, // 0777
        {owner | P::WriteOther | P::ExeOther, Outcome::OpenFolder},         // 0703
    };
    for (const Case& c : cases) {
        TestEnvironment env(TestEnvironment::WithDatabase::No);
        ASSERT_TRUE(QFile::setPermissions(env.programFolder(), c.mode));
        SCOPED_TRACE(QString::number(ModeOf(env.programFolder()) & 07777, 8).toStdString());
        platform::SingleInstance instance(env.databasePath());
        EXPECT_EQ(instance.acquire(), c.outcome);
        EXPECT_EQ(QFileInfo::exists(instance.lockPath()), c.outcome == Outcome::Held);
        EXPECT_EQ(platform::ProgramFolderProblem(env.programFolder()).isEmpty(), c.outcome == Outcome::Held);
    }
}

TEST(SingleInstance, SomethingInTheLockFilesPlaceThatCannotBeJudgedIsLeftAlone)
{
    TestEnvironment env(TestEnvironment::WithDatabase::No);
    const QString lock = platform::SingleInstance::LockFileOf(env.databasePath());
    ASSERT_TRUE(QDir().mkdir(lock));
    ASSERT_TRUE(Write(QDir(lock).filePath("inside"), "kept"));
    platform::SingleInstance instance(env.databasePath());
    EXPECT_EQ(instance.acquire(), Outcome::Undecided);
    EXPECT_FALSE(instance.guards(env.databasePath()));
    EXPECT_EQ(Contents(QDir(lock).filePath("inside")), "kept");
}
