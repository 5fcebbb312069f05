/*
 * Drives DbMaintenance's backup and restore and DatabaseBackup::RemoveStaleCopies against the
 * program's open database in a temporary program folder. ScriptedFileDialog replaces the platform
 * file dialog with a queue of paths, so each test queues answers, calls BackupDatabase or
 * RestoreDatabase with no parent widget, and reads the shown notices from env.messages(). Results
 * are judged through program::Program().DbConnection, which a successful restore replaces, through
 * the files left in the program folder, and through FileHash of the live database for refused
 * operations. Readers and AddReader give one small table to mark which rows a database holds. Most
 * refusal tests loop over cases, clearing the messages and queuing one answer per pass.
 */
#include "platform/FileDialog.h"
#include "platform/Clock.h"
#include "platform/Installation.h"
#include "platform/PasswordHash.h"
#include "program/DatabaseSetup.h"
#include "program/ProgramState.h"
#include "program/Roles.h"
#include "records/KeptDownloads.h"
#include "shell/DatabaseBackup.h"
#include "shell/DbMaintenance.h"
#include "support/PasswordHashes.h"
#include "support/TestEnvironment.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace {

// Answers every file dialog with the next scripted path and remembers what it was asked.
class ScriptedFileDialog {
public:
    // The handler captures this, so the object must outlive every dialog call; each request is
    // recorded, and an empty queue answers with an empty string, which the tests treat as a
    // cancelled dialog.
    ScriptedFileDialog()
    {
        platform::SetFileDialogHandler([this](QWidget*, const platform::FileDialogRequest& request) {
            requests.push_back(request);
            return answers.isEmpty() ? QString() : answers.takeFirst();
        });
    }
    // Removes the handler so no later test reaches a destroyed object.
    ~ScriptedFileDialog() { platform::SetFileDialogHandler({}); }
    QStringList answers;
    std::vector<platform::FileDialogRequest> requests;
};

// SHA-256 of the whole file, used to show the live database file is byte-for-byte the same before
// and after a refused operation.
QByteArray FileHash(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// Reads through whatever connection the program holds now, so after a restore it shows the
// restored rows; sorting by bh makes the list comparable.
QStringList Readers()
{
    QStringList numbers;
    auto st = program::Program().DbConnection->prepare("SELECT bh FROM gtbhsz ORDER BY bh");
    while (st.step())
        numbers << st.text(0);
    return numbers;
}

void AddReader(const QString& number)
{
    // Each reader gets sblb '0'; duplicate numbers are not prevented here.
    program::Program().DbConnection->exec("INSERT INTO gtbhsz (bh, sblb) VALUES (?, '0')", {number});
}

} // namespace

TEST(DbMaintenance, BackupThenRestoreBringsBackTheSavedRows)
{
    TestEnvironment env;
    ScriptedFileDialog dialog;
    ASSERT_TRUE(program::OpenDatabase());
    AddReader("AAAA");

    // A backup over an existing file replaces it with a database file of our own.
    const QString backup = QDir(env.programFolder()).filePath("saved.gts");
    QFile stale(backup);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("old contents");
    stale.close();
    dialog.answers << backup;
    DbMaintenance::BackupDatabase(nullptr);
    EXPECT_EQ(env.messages().texts(), QStringList{"데이터저장 성공"});
    // Exactly one dialog request: a save dialog in the program folder, filtered to *.gts with gts
    // as the default suffix.
    ASSERT_EQ(dialog.requests.size(), 1u);
    EXPECT_EQ(dialog.requests[0].mode, platform::FileDialogRequest::Mode::Save);
    EXPECT_EQ(dialog.requests[0].folder, env.programFolder());
    EXPECT_EQ(dialog.requests[0].filter, "*.gts");
    EXPECT_EQ(dialog.requests[0].defaultSuffix, "gts");
    // The backup opens with the installation key and holds the row added before it.
    EXPECT_EQ(platform::Database::open(backup, env.key())->scalar("SELECT bh FROM gtbhsz").toString(), "AAAA");
    // No working file such as saved.gts.something is left beside the backup.
    EXPECT_TRUE(QDir(env.programFolder()).entryList({"saved.gts.*"}, QDir::Files).isEmpty());

    program::Program().DbConnection->exec("DELETE FROM gtbhsz");
    AddReader("BBBB");
    env.messages().clear();
    // Fixed clock so the kept file name is known: 2024-05-17 09:08:00 gives
    // MAIN-before-restore-20240517-090800.gts.
    platform::SetClock([] { return QDateTime(QDate(2024, 5, 17), QTime(9, 8, 0)); });
    dialog.answers << backup;
    DbMaintenance::RestoreDatabase(nullptr);
    // The database the restore replaced is kept, owner-only, and the notice says where.
    const QString kept = QDir(env.programFolder()).filePath("MAIN-before-restore-20240517-090800.gts");
    ASSERT_EQ(env.messages().texts().size(), 1);
    EXPECT_EQ(env.messages().texts()[0], "복원 성공\n복원 전의 데이터베이스는 " + kept + " 에 보관했습니다.");
    ASSERT_TRUE(program::Program().DbConnection);
    // The connection now shows the backup's rows, not BBBB.
    EXPECT_EQ(Readers(), QStringList{"AAAA"});
    // No MAIN.MDB.* working files remain after the restore.
    EXPECT_TRUE(QDir(env.programFolder()).entryList({"MAIN.MDB.*"}, QDir::Files).isEmpty());
    // 0x0077 covers the group and other bits of QFile::Permissions, so zero means only the owner
    // has any access.
    EXPECT_EQ(QFile::permissions(kept) & 0x0077, 0);
    // The kept file holds the rows the restore replaced.
    EXPECT_EQ(platform::Database::open(kept, env.key())->scalar("SELECT bh FROM gtbhsz").toString(), "BBBB");

    // ... and can be restored in its turn.
    env.messages().clear();
    // The kept file is itself a valid restore source.
    dialog.answers << kept;
    DbMaintenance::RestoreDatabase(nullptr);
    EXPECT_TRUE(env.messages().texts().value(0).startsWith("복원 성공\n"));
    EXPECT_EQ(Readers(), QStringList{"BBBB"});
}

TEST(DbMaintenance, BackupIsKeyedLikeTheOpenDatabaseAfterTheKeyFileWasReplaced)
{
    TestEnvironment env;
    ScriptedFileDialog dialog;
    ASSERT_TRUE(program::OpenDatabase());
    AddReader("AAAA");
    // Another sound key put in place of the installation's while the program runs.
    const QByteArray otherKey(64, 'k');
    {
        QFile key(platform::KeyFilePath());
        ASSERT_TRUE(key.open(QIODevice::WriteOnly | QIODevice::Truncate));
        key.write(otherKey + '\n');
    }
    // From here, reading the key file gives the other key.
    ASSERT_EQ(platform::ReadDatabaseKey(), otherKey);

    const QString backup = QDir(env.programFolder()).filePath("swapped.gts");
    dialog.answers << backup;
    DbMaintenance::BackupDatabase(nullptr);
    EXPECT_EQ(env.messages().texts(), QStringList{"데이터저장 성공"});
    // The backup opens with the key of the open database, not with the one now in the key file.
    EXPECT_EQ(platform::Database::open(backup, env.key())->scalar("SELECT bh FROM gtbhsz").toString(), "AAAA");
    // Opening the backup with the replaced key throws DbError.
    EXPECT_THROW(platform::Database::open(backup, otherKey), platform::DbError);
}

TEST(DbMaintenance, BackupCutShortByAFullDiskLeavesNothingBehind)
{
    TestEnvironment env;
    ScriptedFileDialog dialog;
    ASSERT_TRUE(program::OpenDatabase());
    // 5000 rows, each with 100 random bytes written as 200 hex characters, so the database is well
    // above the 256 KB limit set below.
    program::Program().DbConnection->exec(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
        "INSERT INTO gtbhsz (bh, bhsx, sblb) SELECT printf('%04X', i), hex(randomblob(100)), '0' FROM n");
    const QString backup = QDir(env.programFolder()).filePath("full.gts");
    dialog.answers << backup;
    {
        // The disk fills up after 256 KB: every write beyond fails as on a full disk.
        const auto previousSignal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit previous {};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
        rlimit full = previous;
        // 256 * 1024 = 262144 bytes as the soft limit; the old limit and signal handler are
        // restored right after the one call.
        full.rlim_cur = 256 * 1024;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &full), 0);
        DbMaintenance::BackupDatabase(nullptr);
        ::setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousSignal);
    }
    // Exactly one notice: the backup failed.
    EXPECT_EQ(env.messages().texts(), QStringList{"백업하지 못했습니다. 저장할 위치와 디스크 공간을 확인하세요."});
    // Neither full.gts nor any working file starting with that name is left.
    EXPECT_EQ(QDir(env.programFolder()).entryList({"full.gts*"}, QDir::Files), QStringList());
    // The program's connection goes on as before.
    ASSERT_TRUE(program::Program().DbConnection);
    EXPECT_EQ(program::Program().DbConnection->scalar("SELECT count(*) FROM gtbhsz").toInt(), 5000);
    // exec returns 1 for the one inserted row, so the connection still takes writes.
    EXPECT_EQ(program::Program().DbConnection->exec("INSERT INTO gtbhsz (bh, sblb) VALUES ('FFFF', '0')"), 1);
}

TEST(DbMaintenance, WithoutTheKeyNeitherBackupNorRestoreRuns)
{
    TestEnvironment env;
    ScriptedFileDialog dialog;
    ASSERT_TRUE(program::OpenDatabase());
    AddReader("AAAA");
    const QDir folder(env.programFolder());
    // What a restore without the key once accepted: a plain file of our tables.
    const QString plain = folder.filePath("plain.gts");
    platform::Database::createUnencrypted(plain)->execScript(DatabaseSetup::SchemaText());

    const QByteArray before = FileHash(env.databasePath());
    // Pass false moves the key file away; pass true writes the right key back but lets others read
    // the file.
    for (const bool unreadable : {false, true}) {
        SCOPED_TRACE(unreadable ? "key open to others" : "key file gone");
        if (unreadable) {
            QFile key(platform::KeyFilePath());
            ASSERT_TRUE(key.open(QIODevice::WriteOnly));
            key.write(env.key() + '\n');
            key.close();
            // Owner read and write plus read for others.
            QFile::setPermissions(platform::KeyFilePath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
        } else {
            ASSERT_TRUE(QFile::rename(platform::KeyFilePath(), platform::KeyFilePath() + ".away"));
        }
        env.messages().clear();
        const QString target = folder.filePath("new.gts");
        // Two answers: the backup target first, then the restore source.
        dialog.answers << target << plain;
        DbMaintenance::BackupDatabase(nullptr);
        DbMaintenance::RestoreDatabase(nullptr);
        ASSERT_EQ(env.messages().texts().size(), 2);
        // Each operation shows one notice that it did not run for lack of the key, backup first.
        EXPECT_TRUE(env.messages().texts()[0].startsWith("데이터베이스 키가 없어 백업하지 않았습니다."));
        EXPECT_TRUE(env.messages().texts()[1].startsWith("데이터베이스 키가 없어 복원하지 않았습니다."));
        // Neither the backup nor any working file beside it was made.
        EXPECT_FALSE(QFile::exists(target));
        EXPECT_TRUE(folder.entryList({"new.gts*"}, QDir::Files).isEmpty());
        // The live database file is unchanged and its connection still reads the same rows.
        EXPECT_EQ(FileHash(env.databasePath()), before);
        ASSERT_TRUE(program::Program().DbConnection);
        EXPECT_EQ(Readers(), QStringList{"AAAA"});
        // Removes the key file written in the second pass; after the first pass no file is at that
        // path.
        QFile::remove(platform::KeyFilePath());
    }
}

TEST(DbMaintenance, CancelledOrFailedBackupLeavesTheDatabaseOpen)
{
    TestEnvironment env;
    ScriptedFileDialog dialog;
    ASSERT_TRUE(program::OpenDatabase());
    // Kept to show afterwards that neither cancelled call replaced the program's connection.
    const auto connection = program::Program().DbConnection;

    DbMaintenance::BackupDatabase(nullptr); // cancelled: no answer
    // The dialog queue is still empty, so the restore is cancelled too, and neither call shows a
    // notice.
    DbMaintenance::RestoreDatabase(nullptr);
    EXPECT_TRUE(env.messages().texts().isEmpty());
    EXPECT_EQ(program::Program().DbConnection, connection);

    // A folder that does not exist, then the live database file itself: both backups must fail.
    dialog.answers << QDir(env.programFolder()).filePath("no/such/folder/x.gts") << env.databasePath();
    DbMaintenance::BackupDatabase(nullptr);
    DbMaintenance::BackupDatabase(nullptr);
    // Two notices, neither of them the success notice.
    ASSERT_EQ(env.messages().shown().size(), 2u);
    EXPECT_NE(env.messages().texts()[0], "데이터저장 성공");
    EXPECT_NE(env.messages().texts()[1], "데이터저장 성공");
    ASSERT_TRUE(program::Program().DbConnection);
    // The open database still answers and holds its three roles.
    EXPECT_EQ(program::Program().DbConnection->scalar("SELECT count(*) FROM gtlogin").toInt(), 3);
}

TEST(DbMaintenance, RestoreRefusesFilesThatAreNotSoundBackupsOfThisInstallation)
{
    TestEnvironment env;
    ScriptedFileDialog dialog;
    ASSERT_TRUE(program::OpenDatabase());
    // 300 readers numbered with four zero-padded digits, for example i = 7 gives R0007; the count
    // is checked after each refusal.
    for (int i = 0; i < 300; ++i)
        AddReader(QStringLiteral("R%1").arg(i, 4, 10, QLatin1Char('0')));
    const QDir folder(env.programFolder());

    const QString text = folder.filePath("notes.gts");
    { QFile f(text); f.open(QIODevice::WriteOnly); f.write("SQLite format 3\nnot really\n"); }

    const QString otherKey = folder.filePath("other.gts");
    // A complete database of this program's shape under another key.
    DatabaseSetup::CreateOrUpgrade(otherKey, QByteArray(64, 'x'));

    const QString foreign = folder.filePath("foreign.gts"); // our key, but not our tables
    // The installation's key but none of this program's tables.
    platform::Database::create(foreign, env.key())->exec("CREATE TABLE notes (x TEXT)");

    const QString plain = folder.filePath("plain.gts"); // our tables, not encrypted
    platform::Database::createUnencrypted(plain)->execScript(DatabaseSetup::SchemaText());

    // A real backup that is then cut to half its size.
    const QString truncated = folder.filePath("truncated.gts");
    dialog.answers << truncated;
    DbMaintenance::BackupDatabase(nullptr);
    {
        QFile f(truncated);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.resize(f.size() / 2));
    }

    // Sound backups of ours, each with one thing wrong.
    const auto variant = [&](const char* name, const QString& change) {
        const QString path = folder.filePath(QString::fromLatin1(name));
        DatabaseSetup::CreateOrUpgrade(path, env.key());
        platform::Database::open(path, env.key())->execScript(change);
        return path;
    };
    // A role password stored as plain text instead of a hash.
    const QString plainPassword = variant("plain-password.gts", "UPDATE gtlogin SET psw = '1234' WHERE name = '중간관리자'");
    const QString noRoles = variant("no-roles.gts", "DELETE FROM gtlogin");
    const QString trigger = variant("trigger.gts", "CREATE TRIGGER wipe AFTER INSERT ON gtmain BEGIN DELETE FROM gtnhry; END");
    const QString view = variant("view.gts", "CREATE VIEW people AS SELECT * FROM gtnhry");
    const QString extraColumn = variant("extra-column.gts", "ALTER TABLE gtnhry ADD COLUMN note TEXT");
    const QString otherType = variant("other-type.gts",
                                      "DROP TABLE gtxlsz; CREATE TABLE gtxlsz (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                                      "xlmc TEXT, dd TEXT, dxydsj TEXT, sx INTEGER, sblb TEXT)");
    // gtbhsz rebuilt without a primary key, and two rows sharing id 1.
    const QString sharedIds = variant("shared-ids.gts",
                                      "DROP TABLE gtbhsz; CREATE TABLE gtbhsz (id INTEGER, bh TEXT, bhsx TEXT, bhlb TEXT, "
                                      "sblb TEXT); INSERT INTO gtbhsz (id, bh) VALUES (1, 'A'), (1, 'B')");

    struct Case {
        QString path;
        const char* says; // a word of the refusal
    };
    // Each case expects its notice to contain one of these fragments.
    const char* notOurs = "이 프로그램의 백업 파일이 아니거나";
    const char* shape = "표의 구성";
    const char* logins = "비밀번호";
    const std::vector<Case> cases = {
        {text, notOurs}, {otherKey, notOurs}, {foreign, notOurs}, {plain, notOurs}, {truncated, "손상"},
        {plainPassword, logins}, {noRoles, logins}, {trigger, shape}, {view, shape}, {extraColumn, shape},
        {otherType, shape}, {sharedIds, shape}, {env.databasePath(), "사용 중인"}, {folder.filePath("missing.gts"), "그대로"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const QByteArray before = FileHash(env.databasePath());
        env.messages().clear();
        dialog.answers << c.path;
        DbMaintenance::RestoreDatabase(nullptr);
        ASSERT_EQ(env.messages().shown().size(), 1u);
        const QString message = env.messages().texts()[0];
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.says))) << message.toStdString();
        // After every refusal the live file is unchanged, the connection is still there and all
        // 300 readers remain.
        EXPECT_EQ(FileHash(env.databasePath()), before);
        ASSERT_TRUE(program::Program().DbConnection);
        EXPECT_EQ(Readers().size(), 300);
    }
    // No working files or kept pre-restore copies remain after all the refusals.
    EXPECT_TRUE(folder.entryList({"MAIN.MDB.*"}, QDir::Files).isEmpty());
    EXPECT_TRUE(folder.entryList({"MAIN-before-restore-*"}, QDir::Files).isEmpty());
}

TEST(DbMaintenance, RestoreTakesOnlyRoleHashesOfTheCostsTheProgramWrites)
{
    TestEnvironment env;
    ScriptedFileDialog dialog;
    ASSERT_TRUE(program::OpenDatabase());
    AddReader("AAAA");
    const QDir folder(env.programFolder());
    // Hashed before programCost exists, and that case expects refusal.
    const QString cheapest = platform::HashPassword("1");
    struct Case {
        const char* name;
        QString topHash; // 최고관리자's; the other roles have the program's own
        bool restored;
    };
    std::vector<Case> cases = {
        {"costly.gts", HashClaimingCost(4 * 1024 * 1024, 1000), false},
        {"cheapest.gts", cheapest, false},
        {"own.gts", {}, true},
    };
    // All three databases are made before programCost exists.
    for (const Case& c : cases)
        DatabaseSetup::CreateOrUpgrade(folder.filePath(c.name), env.key());

    ProgramHashCost programCost;
    // Hashed while programCost exists; the case using only this hash expects the restore to go
    // through.
    const QString own = platform::HashPassword("1");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder.filePath(c.name);
        auto backup = platform::Database::open(path, env.key());
        // Every role gets the own hash first, then 최고관리자 alone gets topHash when a case gives one.
        backup->exec("UPDATE gtlogin SET psw = ?", {own});
        if (!c.topHash.isEmpty())
            backup->exec("UPDATE gtlogin SET psw = ? WHERE name = '최고관리자'", {c.topHash});
        // Closes the backup's connection before the restore reads the file.
        backup.reset();
        env.messages().clear();
        dialog.answers << path;
        DbMaintenance::RestoreDatabase(nullptr);
        ASSERT_EQ(env.messages().texts().size(), 1);
        if (c.restored) {
            EXPECT_TRUE(env.messages().texts()[0].startsWith("복원 성공\n"));
            // The backup held no gtbhsz rows, so after the restore AAAA is gone.
            EXPECT_TRUE(Readers().isEmpty());
        } else {
            EXPECT_EQ(env.messages().texts()[0],
                      "관리자 계정의 비밀번호가 이 프로그램이 받지 않는 비용으로 저장된 백업입니다(받는 범위: "
                      "Argon2id 메모리 64~256 MiB, 반복 2~3회). 복원하지 않았습니다.");
            // The refused restore leaves the reader that was there.
            EXPECT_EQ(Readers(), QStringList{"AAAA"});
        }
    }
}

TEST(DbMaintenance, RestoredTablesAreTheSchemasWhateverTheBackupDeclared)
{
    TestEnvironment env;
    ScriptedFileDialog dialog;
    ASSERT_TRUE(program::OpenDatabase());
    const QDir folder(env.programFolder());
    // Tables and indexes as a database made from the schema has them.
    const auto definitions = [](platform::Database& db) {
        QStringList sql;
        auto st = db.prepare("SELECT type, name, sql FROM sqlite_master WHERE name NOT LIKE 'sqlite_%' ORDER BY name");
        while (st.step())
            sql << st.text(0) + " " + st.text(1) + ": " + st.text(2);
        return sql;
    };
    // The definitions of a database made from the schema, which every restored database must
    // match.
    const QStringList schema = definitions(*env.open());
    const QString gtmainColumns = "id INTEGER PRIMARY KEY AUTOINCREMENT, nh TEXT, ry TEXT, dd TEXT, xjsj TEXT, bh TEXT, "
                                  "bhsx TEXT, sj TEXT, sjsz TEXT, jhmc TEXT, sblb TEXT";
    struct Case {
        const char* what;
        QString change;
    };
    // Each case gives the backup one definition that would turn away some row: CHECK (0) takes
    // none, NOT NULL on nh and ry, a foreign key from bh to gtbhsz, a unique index on xjsj.
    const Case cases[] = {
        {"a table that takes no row", "DROP TABLE gtmain; CREATE TABLE gtmain (" + gtmainColumns + ", CHECK (0))"},
        {"NOT NULL", "DROP TABLE gtnhry; CREATE TABLE gtnhry (id INTEGER PRIMARY KEY AUTOINCREMENT, nh TEXT NOT NULL, "
                     "bh TEXT, ry TEXT NOT NULL, lxdh TEXT, txdz TEXT, sblb TEXT)"},
        {"a foreign key", "DROP TABLE gtmain; CREATE TABLE gtmain (" + gtmainColumns
                              + ", FOREIGN KEY (bh) REFERENCES gtbhsz (bh))"},
        {"an index of its own", "CREATE UNIQUE INDEX one_per_time ON gtmain (xjsj)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = folder.filePath("declared.gts");
        // Removed each pass so CreateOrUpgrade starts from no file.
        QFile::remove(path);
        DatabaseSetup::CreateOrUpgrade(path, env.key());
        {
            auto backup = platform::Database::open(path, env.key());
            backup->execScript(c.change);
            // Rows keep their ids, the id counter its place and unkeyed rows their order.
            backup->exec("INSERT INTO gtbhsz (id, bh, sblb) VALUES (5, 'AAAA', '0'), (9, 'BBBB', '0')");
            // seq 20 means the next automatic id is 21, checked after the restore.
            backup->exec("UPDATE sqlite_sequence SET seq = 20 WHERE name = 'gtbhsz'");
            // Inserted as 02 then 01, so the order b, a must survive without any ORDER BY.
            backup->exec("INSERT INTO gtjhsz (bh, jhmc) VALUES ('02', 'b'), ('01', 'a')");
        }
        env.messages().clear();
        dialog.answers << path;
        DbMaintenance::RestoreDatabase(nullptr);
        ASSERT_EQ(env.messages().texts().size(), 1);
        EXPECT_TRUE(env.messages().texts()[0].startsWith("복원 성공\n")) << env.messages().texts()[0].toStdString();
        auto& db = program::Program().DbConnection;
        // The backup's own definitions are gone; the schema's are in place.
        EXPECT_EQ(definitions(*db), schema);
        // What the backup's definitions refused is stored.
        db->exec("INSERT INTO gtmain (nh, bh, xjsj, sblb) VALUES (NULL, 'FFFF', '2024-05-17 09:08:00', '0')");
        db->exec("INSERT INTO gtmain (nh, bh, xjsj, sblb) VALUES (NULL, 'FFFF', '2024-05-17 09:08:00', '0')");
        db->exec("INSERT INTO gtnhry (nh, ry, sblb) VALUES (NULL, NULL, '0')");
        EXPECT_EQ(db->scalar("SELECT count(*) FROM gtmain").toInt(), 2);
        QStringList ids;
        auto st = db->prepare("SELECT id || bh FROM gtbhsz ORDER BY id");
        while (st.step())
            ids << st.text(0);
        EXPECT_EQ(ids, (QStringList{"5AAAA", "9BBBB"}));
        db->exec("INSERT INTO gtbhsz (bh, sblb) VALUES ('CCCC', '0')");
        // 21, one past the sequence value the backup stored.
        EXPECT_EQ(db->lastInsertId(), 21);
        QStringList plans;
        auto plan = db->prepare("SELECT jhmc FROM gtjhsz");
        while (plan.step())
            plans << plan.text(0);
        // Read without ORDER BY, the rows come back b then a, as inserted.
        EXPECT_EQ(plans, (QStringList{"b", "a"}));
    }
}

TEST(DbMaintenance, RestoreIsRefusedWhileAnotherConnectionWrites)
{
    TestEnvironment env;
    ScriptedFileDialog dialog;
    ASSERT_TRUE(program::OpenDatabase());
    AddReader("AAAA");
    const QDir folder(env.programFolder());
    const QString backup = folder.filePath("saved.gts");
    dialog.answers << backup;
    DbMaintenance::BackupDatabase(nullptr);

    auto other = env.open();
    // BEGIN IMMEDIATE takes SQLite's reserved lock at once, so this connection holds an open write
    // transaction.
    other->exec("BEGIN IMMEDIATE");
    other->exec("INSERT INTO gtbhsz (bh, sblb) VALUES ('CCCC', '0')");
    env.messages().clear();
    dialog.answers << backup;
    DbMaintenance::RestoreDatabase(nullptr);
    EXPECT_EQ(env.messages().texts(),
              QStringList{"다른 프로그램이 데이터베이스를 사용하고 있어 복원하지 않았습니다. 데이터베이스는 그대로입니다. "
                          "그 프로그램을 닫은 뒤 다시 복원하세요."});
    // The refused restore leaves no kept copy and no working file.
    EXPECT_TRUE(folder.entryList({"MAIN-before-restore-*", "MAIN.MDB.*"}, QDir::Files).isEmpty());
    // The other connection's row lands in the database.
    other->exec("COMMIT");
    other.reset();
    ASSERT_TRUE(program::Program().DbConnection);
    EXPECT_EQ(Readers(), (QStringList{"AAAA", "CCCC"}));

    // Once it is done, the restore goes through, and the row is in the kept database.
    env.messages().clear();
    dialog.answers << backup;
    DbMaintenance::RestoreDatabase(nullptr);
    ASSERT_EQ(env.messages().texts().size(), 1);
    EXPECT_TRUE(env.messages().texts()[0].startsWith("복원 성공\n"));
    EXPECT_EQ(Readers(), QStringList{"AAAA"});
    // Exactly one kept copy, holding two rows: AAAA and the other connection's CCCC.
    const QStringList kept = folder.entryList({"MAIN-before-restore-*"}, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(platform::Database::open(folder.filePath(kept[0]), env.key())->scalar("SELECT count(*) FROM gtbhsz").toInt(), 2);
}

TEST(DbMaintenance, NextStartRemovesWhatAnInterruptedRestoreLeftOnlyWhileHoldingTheLock)
{
    TestEnvironment env;
    const QDir folder(env.programFolder());
    // A restoring working file with its suffix and its journal, which the start must remove.
    const QStringList left = {"MAIN.MDB.restoring-a1B2c3", "MAIN.MDB.restoring-a1B2c3-journal"};
    // Names that resemble what a restore leaves but must stay.
    const QStringList kept = {"MAIN.MDB.backup", "MAIN.MDB.restoring-old", "MAIN-before-restore-20240517-090800.gts"};
    for (const QString& name : left + kept) {
        QFile f(folder.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Another copy holds the database: its restore may be under way.
    platform::SingleInstance running(env.databasePath());
    ASSERT_EQ(running.acquire(), platform::SingleInstance::Outcome::Held);
    platform::SingleInstance second(env.databasePath());
    EXPECT_EQ(second.acquire(), platform::SingleInstance::Outcome::Running);
    // second does not hold the lock, so nothing may be removed.
    DatabaseBackup::RemoveStaleCopies(env.databasePath(), second);
    for (const QString& name : left + kept)
        EXPECT_TRUE(folder.exists(name)) << name.toStdString();

    // With the holder of the lock, only the restoring file and its journal go; the kept names and
    // MAIN.MDB stay.
    DatabaseBackup::RemoveStaleCopies(env.databasePath(), running);
    for (const QString& name : left)
        EXPECT_FALSE(folder.exists(name)) << name.toStdString();
    for (const QString& name : kept + QStringList {"MAIN.MDB"})
        EXPECT_TRUE(folder.exists(name)) << name.toStdString();
}

TEST(DbMaintenance, RestoreOfAnOlderBackupAddsTheTablesAndColumnsItLacks)
{
    TestEnvironment env;
    ScriptedFileDialog dialog;
    const QString older = QDir(env.programFolder()).filePath("older.gts");
    {
        // An older database with only three tables, fewer columns, one settings row, one gtnhdd
        // row and a fresh hash for each role.
        auto db = platform::Database::create(older, env.key());
        db->exec("CREATE TABLE gtsys (gsmc TEXT, ckh TEXT)");
        db->exec("CREATE TABLE gtlogin (name TEXT, psw TEXT)");
        db->exec("CREATE TABLE gtnhdd (id INTEGER PRIMARY KEY AUTOINCREMENT, nh TEXT, dd TEXT, sblb TEXT)");
        db->exec("INSERT INTO gtsys (gsmc, ckh) VALUES ('옛 회사', 'COM2')");
        db->exec("INSERT INTO gtnhdd (nh, dd, sblb) VALUES ('0000BBBB0002', '정문', '0')");
        for (const QString& role : program::Roles::All())
            db->exec("INSERT INTO gtlogin (name, psw) VALUES (?, ?)", {role, platform::HashPassword("1")});
    }
    // The program's database is opened only after the older file is complete.
    ASSERT_TRUE(program::OpenDatabase());
    dialog.answers << older;
    DbMaintenance::RestoreDatabase(nullptr);
    EXPECT_TRUE(env.messages().texts().value(0).startsWith("복원 성공\n"));
    auto& db = program::Program().DbConnection;
    // Every table the schema lists exists after the restore.
    for (const QString& table : DatabaseSetup::SchemaTables())
        EXPECT_TRUE(db->hasTable(table)) << table.toStdString();
    EXPECT_EQ(db->scalar("SELECT gsmc FROM gtsys").toString(), "옛 회사");
    // gtsys gained sblb, and the old row holds NULL there.
    EXPECT_TRUE(db->scalar("SELECT sblb FROM gtsys").isNull());
    // A column added later gets the schema's default in the rows there were.
    EXPECT_EQ(db->scalar("SELECT dwz FROM gtnhdd").toString(), "0");
    EXPECT_TRUE(DatabaseSetup::ShapeProblems(db).isEmpty());
}

TEST(DbMaintenance, ARestoreKeepsKnowingWhichKeptDownloadsItsRowsHold)
{
    TestEnvironment env;
    ScriptedFileDialog dialog;
    ASSERT_TRUE(program::OpenDatabase());
    // Stored, but its file could not be removed before the backup.
    const records::KeptStore stored =
        records::KeptDownloads(env.programFolder(), [](const QString&) { return false; })
            .StoreDownload(program::Program().DbConnection,
                           {records::LinePath::Polled, "0C0D", "0", QDateTime(QDate(2024, 5, 17), QTime(9, 8, 15)),
                            {"2024-05-17 08:00:00 00000000A001"}},
                           {});
    ASSERT_TRUE(stored.fileLeft);
    const QString backup = QDir(env.programFolder()).filePath("saved.gts");
    dialog.answers << backup;
    DbMaintenance::BackupDatabase(nullptr);
    dialog.answers << backup;
    DbMaintenance::RestoreDatabase(nullptr);
    // value(1) is the restore's notice, after the backup's at index 0; value() gives an empty
    // string if there is none, so the check fails instead of reading past the list.
    ASSERT_TRUE(env.messages().texts().value(1).startsWith("복원 성공\n"));

    // The restored rows hold that download: its file is not offered again.
    const records::KeptDownloads kept(env.programFolder());
    records::KeptScan scan = kept.Scan();
    // Settling the scan against the restored rows finds nothing to report, and the scan lists no
    // downloads.
    EXPECT_TRUE(kept.SettleStored(program::Program().DbConnection, scan).isEmpty());
    EXPECT_TRUE(scan.downloads.empty());
    // The left file no longer exists, and gtmain still holds only the one row, so the download was
    // not stored twice.
    EXPECT_FALSE(QFileInfo::exists(stored.file));
    EXPECT_EQ(program::Program().DbConnection->scalar("SELECT count(*) FROM gtmain").toInt(), 1);
}
