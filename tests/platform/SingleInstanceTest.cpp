/*
 * Exercises platform::SingleInstance, which guards a database through the lock file that
 * LockFileOf names beside it. acquire reports Held, Running, OpenFolder or Undecided, guards tells
 * whether this object holds the given database, and destroying a holder ends its hold. Each test
 * builds a fresh TestEnvironment, and many loop over the leftover or change cases from the support
 * helpers. FileState snapshots taken before acquire let a test check afterwards that only the
 * copy's own lock file was made or removed. The race test uses two threads, and the last test
 * checks that the hold also keeps out a plain flock on the lock file.
 */
#include "platform/Installation.h"
#include "platform/SingleInstance.h"
#include "support/Files.h"
#include "support/LockLeftovers.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <latch>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Outcome = platform::SingleInstance::Outcome;

// A path in the config folder, handed to each leftover or change as its second path; tests compare
// its FileState before and after to show it is never touched.
QString Elsewhere()
{
    return QDir(platform::ConfigFolder()).filePath("elsewhere");
}

} // namespace

TEST(SingleInstance, ALockFileNoCopyHoldsIsTakenOverWhateverItHolds)
{
    // Each case leaves something in the lock file's place while no copy holds it, and gets its own
    // environment so no case sees another's files.
    for (const LockLeftover& leftover : LockLeftovers()) {
        SCOPED_TRACE(leftover.what);
        TestEnvironment env;
        const QString lock = platform::SingleInstance::LockFileOf(env.databasePath());
        ASSERT_TRUE(leftover.leave(lock, Elsewhere(), env.databasePath()));
        // Snapshots taken before acquire, compared once both instances below are destroyed.
        const FileState elsewhere = FileState::Of(Elsewhere());
        const FileState database = FileState::Of(env.databasePath());
        {
            platform::SingleInstance instance(env.databasePath());
            EXPECT_EQ(instance.acquire(), Outcome::Held);
            EXPECT_TRUE(instance.guards(env.databasePath()));
            // After a takeover the lock is a new regular file with mode 0600 and a single link, so
            // it is not a hard link to some other file.
            EXPECT_TRUE(S_ISREG(ModeAt(lock)));
            EXPECT_EQ(ModeAt(lock) & 07777, 0600u);
            EXPECT_EQ(LinksAt(lock), 1);
            // The lock file holds the holder's process id and a newline, for example "4711\n".
            EXPECT_EQ(FileContents(lock), QByteArray::number(qint64(::getpid())) + '\n');
            // Held now: a second attempt meets it.
            platform::SingleInstance second(env.databasePath());
            EXPECT_EQ(second.acquire(), Outcome::Running);
        }
        // Leaving the scope destroys the refused second instance first and then the holder; only
        // the holder's destruction removes the file.
        EXPECT_FALSE(SomethingAt(lock));
        EXPECT_EQ(FileState::Of(Elsewhere()), elsewhere);
        EXPECT_EQ(FileState::Of(env.databasePath()), database);
    }
}

TEST(SingleInstance, ARunningCopyIsRefusedWhateverIsDoneToItsLockFile)
{
    // Each case changes the lock file while a copy holds it.
    for (const LockLeftover& change : LiveLockChanges()) {
        SCOPED_TRACE(change.what);
        TestEnvironment env;
        platform::SingleInstance running(env.databasePath());
        ASSERT_EQ(running.acquire(), Outcome::Held);
        const QString lock = running.lockPath();
        ASSERT_TRUE(change.leave(lock, Elsewhere(), env.databasePath()));
        // Whatever now stands at the lock's path is recorded before the second start.
        const FileState there = FileState::Of(lock);
        const FileState database = FileState::Of(env.databasePath());

        platform::SingleInstance second(env.databasePath());
        EXPECT_EQ(second.acquire(), Outcome::Running);
        EXPECT_FALSE(second.guards(env.databasePath()));
        // The refused start does not disturb the running copy's hold.
        EXPECT_TRUE(running.guards(env.databasePath()));
        // A second copy refused leaves what is in the lock's place as it found it.
        EXPECT_EQ(FileState::Of(lock), there);
        EXPECT_EQ(FileState::Of(env.databasePath()), database);
    }
}

TEST(SingleInstance, TheLockFileIsRemovedOnExitOnlyWhileItIsTheCopysOwn)
{
    for (const LockLeftover& change : LiveLockChanges()) {
        SCOPED_TRACE(change.what);
        TestEnvironment env;
        const QString lock = platform::SingleInstance::LockFileOf(env.databasePath());
        // These are set inside the scope so they can be checked after the holder is destroyed;
        // kind keeps only the S_IFMT file-type bits.
        bool own = false;
        FileState there;
        mode_t kind = 0;
        {
            platform::SingleInstance running(env.databasePath());
            ASSERT_EQ(running.acquire(), Outcome::Held);
            const ino_t made = InodeAt(lock);
            ASSERT_TRUE(change.leave(lock, Elsewhere(), env.databasePath()));
            // The file is still the copy's own when the change kept the inode that acquire made; a
            // replacement or a move gives a different inode.
            own = InodeAt(lock) == made;
            there = FileState::Of(lock);
            kind = ModeAt(lock) & S_IFMT;
        }
        // An own file is removed on exit, and anything else keeps its type and state.
        if (own) {
            EXPECT_FALSE(SomethingAt(lock));
        } else {
            EXPECT_EQ(ModeAt(lock) & S_IFMT, kind);
            EXPECT_EQ(FileState::Of(lock), there);
        }
    }
}

// Each round puts a fresh symlink to the user's file at the lock's path and lets two instances
// race to acquire it.
TEST(SingleInstance, TwoStartsOverALeftoverSymlinkNeverBothHold)
{
    // Both meet the symlink at the same instant; each round exactly one holds.
    TestEnvironment env(TestEnvironment::WithDatabase::No);
    const QString lock = platform::SingleInstance::LockFileOf(env.databasePath());
    ASSERT_TRUE(WriteFile(Elsewhere(), "the user's own file\n"));
    // Many rounds make different interleavings of the two acquire calls likely.
    constexpr int Rounds = 2000;
    for (int round = 0; round < Rounds; ++round) {
        ASSERT_TRUE(QFile::link(Elsewhere(), lock));
        // Held in optionals so reset can destroy them, releasing the hold, before the lock path is
        // checked.
        std::optional<platform::SingleInstance> first(std::in_place, env.databasePath());
        std::optional<platform::SingleInstance> second(std::in_place, env.databasePath());
        Outcome outcomes[2] = {};
        // Both threads must arrive before either calls acquire, so the two calls overlap.
        std::latch ready(2);
        const auto start = [&ready](platform::SingleInstance& instance, Outcome& outcome) {
            ready.arrive_and_wait();
            outcome = instance.acquire();
        };
        std::thread one(start, std::ref(*first), std::ref(outcomes[0]));
        std::thread other(start, std::ref(*second), std::ref(outcomes[1]));
        one.join();
        other.join();
        // Exactly one Held and one Running; any other pair, such as two Held, fails the round and
        // prints both outcome values.
        const int held = int(outcomes[0] == Outcome::Held) + int(outcomes[1] == Outcome::Held);
        const int refused = int(outcomes[0] == Outcome::Running) + int(outcomes[1] == Outcome::Running);
        ASSERT_TRUE(held == 1 && refused == 1) << "round " << round << ": outcomes " << int(outcomes[0]) << " and "
                                               << int(outcomes[1]);
        first.reset();
        second.reset();
        // Nothing is left at the lock's path after both are gone, so the next round's link can be
        // made.
        ASSERT_FALSE(SomethingAt(lock)) << "round " << round;
    }
    // Neither start wrote through the symlink into the file it pointed at.
    EXPECT_EQ(FileContents(Elsewhere()), "the user's own file\n");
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
    // Owner-only and world-readable folders pass; any group or other write bit, including 0703
    // where only others may write, gives OpenFolder.
    const Case cases[] = {
        {owner, Outcome::Held},                                            // 0700
        {owner | readable, Outcome::Held},                                 // 0755
        {owner | readable | P::WriteGroup, Outcome::OpenFolder},           // 0775
        {owner | readable | P::WriteGroup | P::WriteOther, Outcome::OpenFolder}, // 0777
        {owner | P::WriteOther | P::ExeOther, Outcome::OpenFolder},         // 0703
    };
    for (const Case& c : cases) {
        TestEnvironment env(TestEnvironment::WithDatabase::No);
        // Sets the mode of the program folder itself, which the trace then prints in octal.
        ASSERT_TRUE(QFile::setPermissions(env.programFolder(), c.mode));
        SCOPED_TRACE(QString::number(ModeAt(env.programFolder()) & 07777, 8).toStdString());
        platform::SingleInstance instance(env.databasePath());
        EXPECT_EQ(instance.acquire(), c.outcome);
        // A refused folder is judged before any lock, so no lock file is created.
        EXPECT_EQ(QFileInfo::exists(instance.lockPath()), c.outcome == Outcome::Held);
        // ProgramFolderProblem agrees with acquire: it is empty only for the folders that acquire
        // accepts.
        EXPECT_EQ(platform::ProgramFolderProblem(env.programFolder()).isEmpty(), c.outcome == Outcome::Held);
    }
}

TEST(SingleInstance, SomethingInTheLockFilesPlaceThatCannotBeJudgedIsLeftAlone)
{
    TestEnvironment env(TestEnvironment::WithDatabase::No);
    const QString lock = platform::SingleInstance::LockFileOf(env.databasePath());
    // A directory with contents at the lock's path is something acquire cannot judge.
    ASSERT_TRUE(QDir().mkdir(lock));
    ASSERT_TRUE(WriteFile(QDir(lock).filePath("inside"), "kept"));
    platform::SingleInstance instance(env.databasePath());
    // Undecided holds nothing, and the directory and its file are left as they were.
    EXPECT_EQ(instance.acquire(), Outcome::Undecided);
    EXPECT_FALSE(instance.guards(env.databasePath()));
    EXPECT_EQ(FileContents(QDir(lock).filePath("inside")), "kept");
    // Nothing is held: once the folder is gone, a start holds.
    ASSERT_TRUE(QDir(lock).removeRecursively());
    platform::SingleInstance next(env.databasePath());
    EXPECT_EQ(next.acquire(), Outcome::Held);
}

TEST(SingleInstance, ACopyOfAnEarlierBuildAndThisOneKeepEachOtherOut)
{
    // An earlier build guards by its lock on the lock file alone.
    TestEnvironment env(TestEnvironment::WithDatabase::No);
    const QString lock = platform::SingleInstance::LockFileOf(env.databasePath());
    // Does what an earlier build does at start: it opens the lock file without following links and
    // takes a non-blocking exclusive flock, returning the descriptor or -1 with nothing left open.
    const auto earlierStart = [&lock] {
        const int fd = ::open(QFile::encodeName(lock).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return fd;
        if (fd >= 0)
            ::close(fd);
        return -1;
    };
    const int earlier = earlierStart();
    ASSERT_GE(earlier, 0);
    // Content the refused start must leave as it is.
    ASSERT_TRUE(WriteFile(lock, "123\n"));
    {
        platform::SingleInstance instance(env.databasePath());
        EXPECT_EQ(instance.acquire(), Outcome::Running);
        EXPECT_EQ(FileContents(lock), "123\n");
    }
    // Destroying a refused instance does not remove or rewrite the file another copy holds.
    EXPECT_EQ(FileContents(lock), "123\n");
    ::close(earlier);

    platform::SingleInstance instance(env.databasePath());
    // Closing the earlier copy's descriptor released its flock, so this start holds.
    ASSERT_EQ(instance.acquire(), Outcome::Held);
    // This build also holds a flock on the lock file, so the earlier build's start is refused.
    EXPECT_EQ(earlierStart(), -1);
    EXPECT_EQ(FileContents(lock), QByteArray::number(qint64(::getpid())) + '\n');
}
