/*
 * Checks that DatabaseSetup::CreateOrUpgrade and the built guardtour-db tool make, mend and refuse
 * a program database in a temporary program folder set up by TestEnvironment. The first test seeds
 * the database path with what an interrupted earlier run could leave, runs CreateOrUpgrade with
 * the installation key, then reopens the file and checks the role logins, the single gtsys row and
 * the gtsjsz rows, and that a second run changes nothing. The upgrade test narrows a ready
 * database and checks that rows survive while the missing shape comes back. The tool tests start
 * the built program with QProcess and judge it only by exit code, standard error text and the sblb
 * value stored in gtsys. Most tests loop over a table of cases, each in a fresh TestEnvironment,
 * and mark the case with SCOPED_TRACE or a streamed name.
 */
#include "platform/Installation.h"
#include "platform/PasswordHash.h"
#include "platform/SingleInstance.h"
#include "program/DatabaseSetup.h"
#include "program/Roles.h"
#include "support/Files.h"
#include "support/LockLeftovers.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>

namespace {

// Queries psw once per role in Roles::All() order, so two lists read at different times line up
// element by element and can be compared whole, as the last check of the first test does.
QStringList RoleHashes(platform::Database& db)
{
    QStringList hashes;
    for (const QString& role : program::Roles::All())
        hashes << db.scalar("SELECT psw FROM gtlogin WHERE name = ?", {role}).toString();
    return hashes;
}

} // namespace

TEST(DatabaseSetup, EveryCreateLeavesThreeRolesThatCanLogIn)
{
    // What a killed or earlier run may have left, and what a second run makes of it.
    struct Case {
        const char* what;
        // Writes the leftover state at path, using key where the leftover is an encrypted
        // database; the "no file" case writes nothing.
        std::function<void(const QString& path, const QByteArray& key)> leave;
        bool delivered; // the settings and event rows are written
    };
    // delivered is what the first CreateOrUpgrade must return: true whenever the run itself had to
    // write the settings and event rows, false when only a role row was missing from an otherwise
    // complete database.
    const Case cases[] = {
        {"no file", [](const QString&, const QByteArray&) {}, true},
        {"an empty file", [](const QString& path, const QByteArray&) { QFile(path).open(QIODevice::WriteOnly); }, true},
        {"the tables without their rows",
         [](const QString& path, const QByteArray& key) {
             // The schema's tables exist but hold no rows, so the run must fill rows into tables
             // it did not create.
             platform::Database::create(path, key)->execScript(DatabaseSetup::SchemaText());
         },
         true},
        {"a database lacking one role",
         [](const QString& path, const QByteArray& key) {
             // A complete database is made first, then one role row is deleted; the run must put
             // back only that role and reports false because the settings rows were already
             // present.
             DatabaseSetup::CreateOrUpgrade(path, key);
             platform::Database::open(path, key)->exec("DELETE FROM gtlogin WHERE name = ?", {program::Roles::Middle});
         },
         false},
    };
    for (const Case& c : cases) {
        // WithDatabase::No leaves the program folder without MAIN.MDB, so each case sees only what
        // its leave function put there.
        TestEnvironment env(TestEnvironment::WithDatabase::No);
        const QByteArray key = platform::EnsureDatabaseKey();
        const QString path = QDir(env.programFolder()).filePath("MAIN.MDB");
        c.leave(path, key);
        // Streaming c.what names the failing case, since all cases share these lines.
        EXPECT_EQ(DatabaseSetup::CreateOrUpgrade(path, key), c.delivered) << c.what;
        auto db = platform::Database::open(path, key);
        const QStringList hashes = RoleHashes(*db);
        // Exactly three rows: a missing role is added and an existing one is never duplicated.
        EXPECT_EQ(db->scalar("SELECT count(*) FROM gtlogin").toInt(), 3) << c.what;
        // Every role must start with the empty password, whatever state the run began from.
        for (const QString& hash : hashes)
            EXPECT_TRUE(platform::VerifyPassword(hash, QString())) << c.what;
        // Each role's hash has its own salt.
        EXPECT_EQ(QSet<QString>(hashes.begin(), hashes.end()).size(), 3) << c.what;
        // One settings row, even when the run starts from tables that already exist.
        EXPECT_EQ(db->scalar("SELECT count(*) FROM gtsys").toInt(), 1) << c.what;
        EXPECT_EQ(db->scalar("SELECT count(*) FROM gtsjsz WHERE sblb = 'Fern시리즈'").toInt(), 10) << c.what;
        // A second run changes nothing more.
        EXPECT_FALSE(DatabaseSetup::CreateOrUpgrade(path, key)) << c.what;
        // The hashes are unchanged after the second run; since each new hash gets its own salt,
        // equal lists show the run did not rehash the roles.
        EXPECT_EQ(RoleHashes(*platform::Database::open(path, key)), hashes) << c.what;
    }
}

TEST(DatabaseSetup, UpgradeAddsMissingTablesAndColumnsAndKeepsRows)
{
    // The default TestEnvironment comes with a complete database already made.
    TestEnvironment env;
    {
        auto db = env.open();
        // Two tables are dropped and gtbhsz is rebuilt with only id and bh, holding one row, to
        // stand as an older database.
        db->exec("DROP TABLE gtjhkh");
        db->exec("DROP TABLE gtkeptfile");
        db->exec("DROP TABLE gtbhsz");
        db->exec("CREATE TABLE gtbhsz (id INTEGER PRIMARY KEY AUTOINCREMENT, bh TEXT)");
        db->exec("INSERT INTO gtbhsz (bh) VALUES ('00AB')");
    }
    // False: the settings rows were already there, so the run only adds shape.
    EXPECT_FALSE(DatabaseSetup::CreateOrUpgrade(env.databasePath(), env.key()));
    auto db = env.open();
    EXPECT_TRUE(db->hasTable("gtjhkh"));
    EXPECT_TRUE(db->hasTable("gtkeptfile"));
    // The query can only succeed if the sblb column was added; the old row keeps its bh and gets
    // NULL in the new column.
    EXPECT_EQ(db->scalar("SELECT bh FROM gtbhsz WHERE sblb IS NULL").toString(), "00AB");
    EXPECT_TRUE(DatabaseSetup::ShapeProblems(db).isEmpty());
}

TEST(DatabaseSetup, ToolRefusesADatabaseOfAnotherShapeAndMendsAnEmptyOne)
{
    TestEnvironment env(TestEnvironment::WithDatabase::No);
    // An empty path means the tool was not found; the ASSERT stops the test before QProcess is
    // given an empty program.
    const QString tool = BuiltProgram(QStringLiteral("guardtour-db"));
    ASSERT_FALSE(tool.isEmpty());
    const QString folder = env.programFolder();
    const QString path = QDir(folder).filePath("MAIN.MDB");
    // An empty MAIN.MDB must be treated like no database and mended, not refused as a foreign
    // shape.
    QFile(path).open(QIODevice::WriteOnly);

    QProcess run;
    run.start(tool, {"create", folder});
    // Waits up to 60000 ms; the ASSERT keeps the later checks from reading a process that has not
    // finished.
    ASSERT_TRUE(run.waitForFinished(60000));
    EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    EXPECT_TRUE(run.readAllStandardOutput().startsWith("created "));
    // The key is read after the tool ran, since the tool's create leaves the installation key the
    // database is opened with.
    const QByteArray key = *platform::ReadDatabaseKey();
    EXPECT_EQ(DatabaseSetup::CheckRoleLogins(platform::Database::open(path, key)), DatabaseSetup::RoleLogins::Usable);

    // A view is a shape the schema lacks, so the second create must exit 1 and name it in standard
    // error instead of touching it.
    platform::Database::open(path, key)->exec("CREATE VIEW people AS SELECT * FROM gtnhry");
    run.start(tool, {"create", folder});
    ASSERT_TRUE(run.waitForFinished(60000));
    EXPECT_EQ(run.exitCode(), 1);
    EXPECT_TRUE(run.readAllStandardError().contains("view people"));
}

namespace {

// Exit code and standard error of one tool run; standard output is not kept.
struct ToolRun {
    int exitCode;
    QByteArray errors;
};

// Uses EXPECT rather than ASSERT for the wait because gtest's ASSERT macros only compile in
// functions returning void; on a timeout the exit code is still read and returned.
ToolRun RunTool(const QStringList& arguments)
{
    QProcess run;
    run.start(BuiltProgram(QStringLiteral("guardtour-db")), arguments);
    EXPECT_TRUE(run.waitForFinished(60000));
    return {run.exitCode(), run.readAllStandardError()};
}

// Opens a fresh connection on each call, so it sees what the separate tool process committed.
QString StoredSeries(const TestEnvironment& env)
{
    return env.open()->scalar("SELECT sblb FROM gtsys").toString();
}

} // namespace

TEST(DatabaseTool, SeriesStoresTheFourSeriesAndZeroAndNothingElse)
{
    TestEnvironment env;
    const QString folder = env.programFolder();
    // The four series names and "0" are each accepted and stored exactly; the last accepted value,
    // Gorse시리즈, is what every later refusal must leave in place.
    for (const char* series : {"Thorn시리즈", "Moss시리즈", "Fern시리즈", "0", "Gorse시리즈"}) {
        SCOPED_TRACE(series);
        const ToolRun run = RunTool({"series", folder, QString::fromUtf8(series)});
        EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
        EXPECT_EQ(StoredSeries(env), QString::fromUtf8(series));
    }
    // The chooser's hidden choice, near misses and nothing at all.
    for (const char* series : {"RFID 이벤트집", "Thorn", "thorn시리즈", " Thorn시리즈", ""}) {
        SCOPED_TRACE(series);
        const ToolRun run = RunTool({"series", folder, QString::fromUtf8(series)});
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.errors.contains("Moss시리즈, Fern시리즈, Gorse시리즈, Thorn시리즈, 0")) << run.errors.toStdString();
        EXPECT_EQ(StoredSeries(env), QStringLiteral("Gorse시리즈"));
    }
}

TEST(DatabaseTool, SeriesIsRefusedWhileTheProgramRunsWhateverIsDoneToItsLockFile)
{
    for (const LockLeftover& change : LiveLockChanges()) {
        SCOPED_TRACE(change.what);
        TestEnvironment env;
        {
            // The program's own lock, as a running copy holds it.
            platform::SingleInstance running(env.databasePath());
            ASSERT_EQ(running.acquire(), platform::SingleInstance::Outcome::Held);
            const QString elsewhere = QDir(env.configFolder()).filePath("elsewhere");
            // Applies one change to the live lock file; elsewhere is a path in the config folder
            // that a change may use.
            ASSERT_TRUE(change.leave(running.lockPath(), elsewhere, env.databasePath()));
            // Snapshot of the database file, so equality afterwards shows the refused tool did not
            // touch it at all.
            const FileState database = FileState::Of(env.databasePath());
            const ToolRun run = RunTool({"series", env.programFolder(), "Thorn시리즈"});
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_TRUE(run.errors.contains("프로그램 운행중")) << run.errors.toStdString();
            EXPECT_EQ(FileState::Of(env.databasePath()), database);
        }
        // Once it has ended, whatever it left is taken over.
        const ToolRun run = RunTool({"series", env.programFolder(), "Thorn시리즈"});
        EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
        EXPECT_EQ(StoredSeries(env), QStringLiteral("Thorn시리즈"));
    }
}

TEST(DatabaseTool, SeriesIsRefusedWithoutASettingsRow)
{
    TestEnvironment env;
    // Without a gtsys row the tool must exit 1 rather than store the series anywhere.
    env.open()->exec("DELETE FROM gtsys");
    const ToolRun run = RunTool({"series", env.programFolder(), "Gorse시리즈"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.errors.contains("no settings row")) << run.errors.toStdString();
}

TEST(DatabaseTool, SeriesTakesOverALockFileNoCopyHolds)
{
    for (const LockLeftover& leftover : LockLeftovers()) {
        SCOPED_TRACE(leftover.what);
        TestEnvironment env;
        // The lock path is built by hand here, as no SingleInstance exists to ask for it.
        const QString lock = env.databasePath() + ".lock";
        const QString elsewhere = QDir(env.configFolder()).filePath("elsewhere");
        ASSERT_TRUE(leftover.leave(lock, elsewhere, env.databasePath()));
        // Snapshot of whatever is at elsewhere, so the takeover is shown to leave it untouched.
        const FileState target = FileState::Of(elsewhere);
        const ToolRun run = RunTool({"series", env.programFolder(), "Thorn시리즈"});
        EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
        // The database still opens and holds what the tool stored.
        EXPECT_EQ(StoredSeries(env), QStringLiteral("Thorn시리즈"));
        // The leftover lock entry must be gone after the run, whatever kind of entry it was.
        EXPECT_FALSE(SomethingAt(lock));
        EXPECT_EQ(FileState::Of(elsewhere), target);
    }
}

TEST(DatabaseTool, AProgramFolderOthersMayWriteIsRefusedAndANewOneIsOwnerOnly)
{
    TestEnvironment env;
    const QString folder = env.programFolder();
    using P = QFileDevice::Permission;
    // Mode 0775: group may write, so the program folder check must refuse it.
    const QFile::Permissions groupWritable = P::ReadOwner | P::WriteOwner | P::ExeOwner | P::ReadGroup
                                             | P::WriteGroup | P::ExeGroup | P::ReadOther | P::ExeOther;
    // Read before the refused runs, to show afterwards that nothing was stored.
    const QString delivered = StoredSeries(env);
    ASSERT_TRUE(QFile::setPermissions(folder, groupWritable));
    // The refusal must suggest the chmod go-w command with the folder in single quotes.
    const QByteArray mend = "chmod go-w '" + folder.toUtf8() + "' 로";
    // Both subcommands are refused with exit 1, and neither leaves a lock file beside the
    // database, so the folder is judged before any lock is taken.
    for (const QStringList& arguments : {QStringList {"series", folder, "Thorn시리즈"}, QStringList {"create", folder}}) {
        SCOPED_TRACE(arguments.first().toStdString());
        const ToolRun run = RunTool(arguments);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.errors.contains("프로그램 폴더 " + folder.toUtf8() + " 에 소유자 말고도 쓸 수 있습니다."))
            << run.errors.toStdString();
        EXPECT_TRUE(run.errors.contains(mend)) << run.errors.toStdString();
        EXPECT_FALSE(QFileInfo::exists(env.databasePath() + ".lock"));
    }
    EXPECT_EQ(StoredSeries(env), delivered);

    // Under a umask that would leave them open to all, the tool makes a
    // missing folder and the missing folders above it owner-only, and the
    // program then accepts it.
    const QString fresh = QDir(folder).filePath("new/home");
    // The parent is made owner-only again so that only the new folders are under test.
    ASSERT_TRUE(QFile::setPermissions(folder, P::ReadOwner | P::WriteOwner | P::ExeOwner));
    // umask is process-wide and inherited by the child QProcess; 000 means any mode left to the
    // default would be open to all, and the old mask is put back right after the run.
    const mode_t previous = ::umask(000);
    const ToolRun run = RunTool({"create", fresh});
    ::umask(previous);
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    for (const QString& made : {QDir(folder).filePath("new"), fresh}) {
        SCOPED_TRACE(made.toStdString());
        // Masking with 07777 drops the file-type bits; 0700 is owner read, write and search only.
        EXPECT_EQ(ModeAt(made) & 07777, 0700u);
    }
    // The program's own folder check accepts what the tool made.
    EXPECT_TRUE(platform::ProgramFolderProblem(fresh).isEmpty());
    EXPECT_TRUE(QFileInfo::exists(QDir(fresh).filePath("MAIN.MDB")));
}
