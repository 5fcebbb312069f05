/*
 * Exercises the encrypted SQLite wrapper through a TestEnvironment that supplies a database path,
 * its key and a recorder of shown messages. Open and create must refuse missing files and wrong or
 * empty keys, and values must reach SQL only through bound parameters. Statement, Transaction,
 * AttachedDatabase and ReadAll are checked on live connections. program::OpenDatabase and
 * CloseDatabase share the connection kept in Program(), and their failures must appear as shown
 * messages followed by ProgramEnded. The remaining tests cover the key file's permissions, length
 * and creation, and which Argon2id costs a stored password hash may claim.
 */
#include "platform/Database.h"
#include "platform/Installation.h"
#include "platform/PasswordHash.h"
#include "program/DatabaseSetup.h"
#include "program/ProgramState.h"
#include "support/PasswordHashes.h"
#include "support/TestEnvironment.h"

#include <QFile>

#include <sys/stat.h>

#include <gtest/gtest.h>

using platform::Database;
using platform::DbError;

TEST(Database, DeliveredDatabaseHoldsRolesSettingsAndKeyedEvents)
{
    TestEnvironment env;
    auto db = env.open();
    // The delivered database holds exactly three login rows and one system row; the series name
    // and the port are compared as stored text, Korean included.
    EXPECT_EQ(db->scalar("SELECT count(*) FROM gtlogin").toInt(), 3);
    EXPECT_EQ(db->scalar("SELECT count(*) FROM gtsys").toInt(), 1);
    EXPECT_EQ(db->scalar("SELECT sblb FROM gtsys").toString(), QStringLiteral("Moss시리즈"));
    EXPECT_EQ(db->scalar("SELECT ckh FROM gtsys").toString(), QStringLiteral("COM1"));
    EXPECT_EQ(db->scalar("SELECT count(*) FROM gtsjsz WHERE sblb = 'Fern시리즈'").toInt(), 10);
    // Every table that DatabaseSetup lists as schema must exist in the delivered file, so a listed
    // but undelivered table fails here with its name printed.
    for (const QString& table : DatabaseSetup::SchemaTables())
        EXPECT_TRUE(db->hasTable(table)) << table.toStdString();
}

TEST(Database, OpenFailsForMissingFileAndWrongKey)
{
    TestEnvironment env;
    // Appending "x" gives a path that does not exist; open must throw rather than create an empty
    // database there.
    EXPECT_THROW(Database::open(env.databasePath() + "x", env.key()), DbError);
    // A wrong key is caught at open time, not at the first query.
    EXPECT_THROW(Database::open(env.databasePath(), "not the key"), DbError);
    EXPECT_NO_THROW(Database::open(env.databasePath(), env.key()));
}

TEST(Database, WithoutAKeyNothingIsOpenedOrWrittenInTheClear)
{
    TestEnvironment env;
    // An empty key is refused by open and create alike, and create must also leave no file behind.
    EXPECT_THROW(Database::open(env.databasePath(), QByteArray()), DbError);
    const QString fresh = env.databasePath() + "-new";
    EXPECT_THROW(Database::create(fresh, QByteArray()), DbError);
    EXPECT_FALSE(QFile::exists(fresh));
    // A plain file is made only when asked for by name.
    Database::createUnencrypted(fresh)->exec("CREATE TABLE t (x TEXT)");
    // Every unencrypted SQLite file starts with this 15-byte header text, so reading it back
    // proves createUnencrypted wrote a plain file.
    QFile plain(fresh);
    ASSERT_TRUE(plain.open(QIODevice::ReadOnly));
    EXPECT_TRUE(plain.read(15) == "SQLite format 3");
}

TEST(Database, ValuesAreBoundNotSpliced)
{
    TestEnvironment env;
    auto db = env.open();
    // This text closes a quote and a parenthesis and then adds a DROP statement; spliced into the
    // SQL it would remove gtbhsz, so the table surviving and the text coming back unchanged show
    // that the value was bound.
    const QString hostile = QStringLiteral("x'); DROP TABLE gtbhsz; --");
    db->exec("INSERT INTO gtbhsz (bh, sblb) VALUES (?, ?)", {hostile, "0"});
    EXPECT_TRUE(db->hasTable("gtbhsz"));
    EXPECT_EQ(db->scalar("SELECT bh FROM gtbhsz WHERE sblb = ?", {"0"}).toString(), hostile);
}

TEST(Database, TextsAreBoundAsTheirUtf8AndEachBindingKeepsItsOwn)
{
    TestEnvironment env;
    auto db = env.open();
    // One statement bound again and again, longer and shorter texts in turn.
    platform::Statement st = db->prepare("SELECT ?, hex(?), ?");
    // A lone high surrogate has no valid UTF-8 form, so only its bound bytes are compared with
    // what toUtf8 gives, and reading it back as text is skipped.
    const QString loneHalf = QString(QChar(0xD83D)) + QStringLiteral("x");
    // A leading U+FEFF is read back as part of the text, however many there are.
    for (const QString& text : {QStringLiteral("gate"), QStringLiteral("été 정문 \u20AC"), QString(),
                                QStringLiteral("\U0001F600 ok"), loneHalf, QStringLiteral("\uFEFF정문"),
                                QStringLiteral("\uFEFF\uFEFFa"), QStringLiteral("a")}) {
        // Resetting before each rebinding makes step run the statement from the start again.
        st.reset();
        st.bind(1, text).bind(2, text).bind(3, QStringLiteral("after"));
        ASSERT_TRUE(st.step());
        // SQL hex() gives uppercase digits, so comparing with the uppercased hex of toUtf8 checks
        // the exact bytes bound; for "gate" both give 67617465.
        EXPECT_EQ(st.utf8(1), text.toUtf8().toHex().toUpper()) << text.toStdString();
        if (text != loneHalf)
            EXPECT_EQ(st.text(0), text);
        // Parameter 3 is bound after the other two and must come back untouched by them.
        EXPECT_EQ(st.text(2), "after");
    }
}

TEST(Database, ColumnAliasesAndTransactions)
{
    TestEnvironment env;
    auto db = env.open();
    {
        // The transaction is never committed, so leaving this scope rolls the insert back and the
        // count below is 0.
        platform::Transaction transaction(db);
        db->exec("INSERT INTO gtbhsz (bh, sblb) VALUES ('1', '0')");
        // no commit: rolled back
    }
    EXPECT_EQ(db->scalar("SELECT count(*) FROM gtbhsz").toInt(), 0);
    // ReadAll takes a query with its bound values; its column names come from the aliases, Korean
    // ones intact.
    const auto rows = platform::ReadAll(db, {"SELECT name AS \"역할\", psw AS \"암호\" FROM gtlogin", {}});
    EXPECT_EQ(rows.columns, (QStringList{"역할", "암호"}));
    EXPECT_EQ(rows.rows.size(), 3u);
}

TEST(Database, AnAttachedDatabaseGoesWithItsGuardAndTakesItsTransactionAlong)
{
    TestEnvironment env;
    auto db = env.open();
    const QString other = env.databasePath() + "-other";
    Database::create(other, env.key())->exec("CREATE TABLE t (x TEXT)");
    // The first pass just lets the guard leave scope while the BEGIN is still open; the second
    // also tries detach inside that transaction and expects it to be refused.
    for (const bool detachFirst : {false, true}) {
        SCOPED_TRACE(detachFirst ? "detach() refused inside the transaction" : "guard left");
        {
            db->exec("ATTACH DATABASE ? AS other KEY ?", {other, env.key()});
            // Leaving scope must end the open transaction without committing it and detach
            // "other"; this is why the insert is not found after the second attach.
            platform::AttachedDatabase attached(db, "other");
            db->exec("BEGIN");
            db->exec("INSERT INTO other.t VALUES ('lost')");
            if (detachFirst)
                EXPECT_THROW(attached.detach(), DbError);
        }
        // SQLite attaches nothing inside a transaction, nor a name in use.
        ASSERT_NO_THROW(db->exec("ATTACH DATABASE ? AS other KEY ?", {other, env.key()}));
        EXPECT_EQ(db->scalar("SELECT count(*) FROM other.t").toInt(), 0);
        // A temporary guard detaches at once, after which any query on other.t throws.
        platform::AttachedDatabase(db, "other").detach();
        EXPECT_THROW(db->scalar("SELECT count(*) FROM other.t"), DbError);
    }
}

TEST(OpenDatabase, KeepsTheOpenConnectionAndCloseReleasesIt)
{
    TestEnvironment env;
    // A second OpenDatabase keeps the connection already stored in Program().DbConnection instead
    // of opening a new one.
    ASSERT_TRUE(program::OpenDatabase());
    auto first = program::Program().DbConnection;
    ASSERT_TRUE(program::OpenDatabase());
    EXPECT_EQ(first, program::Program().DbConnection);
    // A second CloseDatabase must do nothing, and the stored pointer stays null.
    program::CloseDatabase();
    program::CloseDatabase();
    EXPECT_FALSE(program::Program().DbConnection);
    // A statement still holding the old connection keeps it usable.
    EXPECT_EQ(first->scalar("SELECT count(*) FROM gtlogin").toInt(), 3);
    // The success path shows no message at all.
    EXPECT_TRUE(env.messages().shown().empty());
}

TEST(OpenDatabase, MissingFileOrWrongKeyShowsTheFailureAndEnds)
{
    // Two ways to fail: the database file is removed, or the key file is replaced by 64 'a'
    // characters, a well-formed key that does not match the database.
    for (const bool removeFile : {true, false}) {
        TestEnvironment env;
        if (removeFile) {
            QFile::remove(env.databasePath());
        } else {
            QFile key(platform::KeyFilePath());
            ASSERT_TRUE(key.open(QIODevice::WriteOnly | QIODevice::Truncate));
            key.write(QByteArray(64, 'a') + '\n');
        }
        // Failure is reported by exactly one information box and then ProgramEnded, never by a
        // return value.
        EXPECT_THROW(program::OpenDatabase(), ProgramEnded);
        ASSERT_EQ(env.messages().shown().size(), 1u);
        const auto& box = env.messages().shown().front();
        EXPECT_EQ(box.text, QStringLiteral("DB접속 실패"));
        EXPECT_EQ(box.title, QStringLiteral("인포메이션"));
        EXPECT_EQ(box.icon, platform::MsgIcon::Information);
    }
}

TEST(OpenDatabase, AnUnusableKeyFileIsExplainedBeforeTheFailure)
{
    // Each case writes a key file with the given contents and permissions, and the reported
    // problem must name the path and contain the explanation fragment.
    struct Case {
        const char* what;
        QByteArray contents; // empty: no key file
        QFileDevice::Permissions permissions;
        const char* explanation;
    };
    const auto owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const QByteArray good = QByteArray(64, 'b');
    // Good 64-byte keys fail on their permissions alone; 31 bytes fails on length with a message
    // naming 32; empty contents mean no key file at all.
    const Case cases[] = {
        {"readable by others", good, owner | QFileDevice::ReadOther, "chmod 600"},
        {"writable by the group", good, owner | QFileDevice::WriteGroup, "chmod 600"},
        {"too short", QByteArray(31, 'c'), owner, "32"},
        {"missing", QByteArray(), owner, "읽을 수 없습니다"},
    };
    for (const Case& c : cases) {
        TestEnvironment env;
        const QString path = platform::KeyFilePath();
        QFile::remove(path);
        if (!c.contents.isEmpty()) {
            QFile key(path);
            ASSERT_TRUE(key.open(QIODevice::WriteOnly));
            key.write(c.contents + '\n');
            key.close();
            ASSERT_TRUE(QFile::setPermissions(path, c.permissions));
        }
        QString problem;
        EXPECT_FALSE(platform::ReadDatabaseKey(&problem)) << c.what;
        EXPECT_TRUE(problem.contains(path) && problem.contains(QString::fromUtf8(c.explanation)))
            << c.what << ": " << problem.toStdString();
        // When an unusable key file exists, EnsureDatabaseKey returns empty rather than overwrite
        // it; when none exists, it creates one and returns its key.
        EXPECT_TRUE(platform::EnsureDatabaseKey().isEmpty() == !c.contents.isEmpty()) << c.what;
        if (c.contents.isEmpty())
            continue; // EnsureDatabaseKey has just made one
        EXPECT_THROW(program::OpenDatabase(), ProgramEnded) << c.what;
        // The key problem is shown first and the general failure message after it, in that order.
        EXPECT_EQ(env.messages().texts(), (QStringList {problem, QStringLiteral("DB접속 실패")})) << c.what;
    }
}

TEST(Installation, KeyFileIsPrivateAndNeverOverwritten)
{
    TestEnvironment env(TestEnvironment::WithDatabase::No);
    // Owner-only whatever the process's file mask lets through.
    const mode_t mask = ::umask(0);
    const QByteArray key = platform::EnsureDatabaseKey();
    ::umask(mask);
    ASSERT_EQ(key.size(), 64);
    // 0x0077 covers every group and other permission bit.
    EXPECT_EQ(int(QFile::permissions(platform::KeyFilePath()) & 0x0077), 0); // nothing for group or others
    EXPECT_EQ(platform::EnsureDatabaseKey(), key);
    EXPECT_EQ(platform::ReadDatabaseKey(), key);
}

TEST(Installation, ProgramFileMatchesNamesWithoutRegardToCase)
{
    TestEnvironment env;
    // A leading backslash and uppercase letters both resolve to the same database file.
    EXPECT_EQ(platform::ProgramFile("\\main.mdb"), env.databasePath());
    EXPECT_EQ(platform::ProgramFile("MAIN.MDB"), env.databasePath());
}

TEST(PasswordHash, HashesVerifyOnlyTheirOwnTextWhateverTheirCost)
{
    // Runs once with the tests' cheap cost and once with the program's normal cost.
    for (const bool cheap : {true, false}) {
        platform::UseCheapPasswordHashes(cheap);
        const QString hash = platform::HashPassword(QStringLiteral("비밀 1"));
        // The hash must not carry the password text.
        EXPECT_FALSE(hash.contains(QStringLiteral("비밀")));
        EXPECT_TRUE(platform::VerifyPassword(hash, QStringLiteral("비밀 1")));
        EXPECT_FALSE(platform::VerifyPassword(hash, QStringLiteral("비밀 2")));
        // An empty stored hash matches nothing, not even an empty password.
        EXPECT_FALSE(platform::VerifyPassword(QString(), QString()));
    }
    // Cheap hashes are switched back on so later tests stay fast.
    platform::UseCheapPasswordHashes(true);
}

TEST(PasswordHash, OnlyTheCostsTheProgramWritesAreAccepted)
{
    using platform::StoredPassword;
    // Made before programCost exists, so it carries the tests' least cost, which
    // CheckStoredPassword must refuse.
    const QString cheap = platform::HashPassword(QStringLiteral("1")); // the tests' least cost
    ProgramHashCost programCost;
    const QString own = platform::HashPassword(QStringLiteral("1"));
    struct Case {
        const char* what;
        QString stored;
        StoredPassword kind;
    };
    // Costs are given in KiB and passes, so 256 * 1024 is 256 MiB; the cases test each limit of
    // the accepted 64 to 256 MiB and 2 to 3 passes, plus one extra lane.
    const Case cases[] = {
        {"the program's own", own, StoredPassword::Accepted},
        {"the top of the range", HashClaimingCost(256 * 1024, 3), StoredPassword::Accepted},
        {"the least cost there is", cheap, StoredPassword::UnacceptedCost},
        {"4 GiB and 1000 passes", HashClaimingCost(4 * 1024 * 1024, 1000), StoredPassword::UnacceptedCost},
        {"512 MiB", HashClaimingCost(512 * 1024, 2), StoredPassword::UnacceptedCost},
        {"32 MiB", HashClaimingCost(32 * 1024, 2), StoredPassword::UnacceptedCost},
        {"4 passes", HashClaimingCost(64 * 1024, 4), StoredPassword::UnacceptedCost},
        {"two lanes", HashClaimingCost(64 * 1024, 2, 2), StoredPassword::UnacceptedCost},
        {"a password in the clear", QStringLiteral("1234"), StoredPassword::NotAHash},
        {"nothing", QString(), StoredPassword::NotAHash},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(platform::CheckStoredPassword(c.stored), c.kind);
    }
    // A hash outside the range is not computed, whatever the password.
    EXPECT_FALSE(platform::VerifyPassword(cheap, QStringLiteral("1")));
    EXPECT_FALSE(platform::VerifyPassword(HashClaimingCost(4 * 1024 * 1024, 1000), QStringLiteral("x")));
    EXPECT_TRUE(platform::VerifyPassword(own, QStringLiteral("1")));
    EXPECT_EQ(platform::AcceptedHashCostText(), QStringLiteral("Argon2id 메모리 64~256 MiB, 반복 2~3회"));
}
