#include "platform/FileDialog.h"
#include "platform/Installation.h"
#include "shell/DatabaseSetup.h"
#include "shell/DbMaintenance.h"
#include "shell/ProgramState.h"
#include "support/TestEnvironment.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Answers every file dialog with the next scripted path and remembers what it was asked.
class ScriptedFileDialog {
public:
    ScriptedFileDialog()
    {
        platform::SetFileDialogHandler([this](QWidget*, const platform::FileDialogRequest& request) {
            requests.push_back(request);
            return answers.isEmpty() ? QString() : answers.takeFirst();
        });
    }
    ~ScriptedFileDialog() { platform::SetFileDialogHandler({}); }
    QStringList answers;
    std::vector<platform::FileDialogRequest> requests;
};

QByteArray FileHash(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

QStringList Readers()
{
    QStringList numbers;
    auto st = Program().DbConnection->prepare("SELECT bh FROM gtbhsz ORDER BY bh");
    while (st.step())
        numbers << st.text(0);
    return numbers;
}

void AddReader(const QString& number)
{
    Program().DbConnection->exec("INSERT INTO gtbhsz (bh, sblb) VALUES (?, '0')", {number});
}

} // namespace

TEST(DbMaintenance, BackupThenRestoreBringsBackTheSavedRows)
{
    TestEnvironment env;
    ScriptedFileDialog dialog;
    ASSERT_TRUE(OpenDatabase());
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
    ASSERT_EQ(dialog.requests.size(), 1u);
    EXPECT_EQ(dialog.requests[0].mode, platform::FileDialogRequest::Mode::Save);
    EXPECT_EQ(dialog.requests[0].folder, env.programFolder());
    EXPECT_EQ(dialog.requests[0].filter, "*.gts");
    EXPECT_EQ(dialog.requests[0].defaultSuffix, "gts");
    EXPECT_EQ(platform::Database::open(backup, env.key())->scalar("SELECT bh FROM gtbhsz").toString(), "AAAA");
    EXPECT_TRUE(QDir(env.programFolder()).entryList({"saved.gts.*"}, QDir::Files).isEmpty());

    Program().DbConnection->exec("DELETE FROM gtbhsz");
    AddReader("BBBB");
    env.messages().clear();
    dialog.answers << backup;
    DbMaintenance::RestoreDatabase(nullptr);
    EXPECT_EQ(env.messages().texts(), QStringList{"복원 성공"});
    ASSERT_TRUE(Program().DbConnection);
    EXPECT_EQ(Readers(), QStringList{"AAAA"});
    EXPECT_TRUE(QDir(env.programFolder()).entryList({"MAIN.MDB.*"}, QDir::Files).isEmpty());
}

TEST(DbMaintenance, CancelledOrFailedBackupLeavesTheDatabaseOpen)
{
    TestEnvironment env;
    ScriptedFileDialog dialog;
    ASSERT_TRUE(OpenDatabase());
    const auto connection = Program().DbConnection;

    DbMaintenance::BackupDatabase(nullptr); // cancelled: no answer
    DbMaintenance::RestoreDatabase(nullptr);
    EXPECT_TRUE(env.messages().texts().isEmpty());
    EXPECT_EQ(Program().DbConnection, connection);

    dialog.answers << QDir(env.programFolder()).filePath("no/such/folder/x.gts") << env.databasePath();
    DbMaintenance::BackupDatabase(nullptr);
    DbMaintenance::BackupDatabase(nullptr);
    ASSERT_EQ(env.messages().shown().size(), 2u);
    EXPECT_NE(env.messages().texts()[0], "데이터저장 성공");
    EXPECT_NE(env.messages().texts()[1], "데이터저장 성공");
    ASSERT_TRUE(Program().DbConnection);
    EXPECT_EQ(Program().DbConnection->scalar("SELECT count(*) FROM gtlogin").toInt(), 3);
}

TEST(DbMaintenance, RestoreRefusesFilesThatAreNotSoundBackupsOfThisInstallation)
{
    TestEnvironment env;
    ScriptedFileDialog dialog;
    ASSERT_TRUE(OpenDatabase());
    for (int i = 0; i < 300; ++i)
        AddReader(QStringLiteral("R%1").arg(i, 4, 10, QLatin1Char('0')));
    const QDir folder(env.programFolder());

    const QString text = folder.filePath("notes.gts");
    { QFile f(text); f.open(QIODevice::WriteOnly); f.write("SQLite format 3\nnot really\n"); }

    const QString otherKey = folder.filePath("other.gts");
    DatabaseSetup::CreateOrUpgrade(otherKey, "another installation");

    const QString foreign = folder.filePath("foreign.gts"); // our key, but not our tables
    platform::Database::create(foreign, env.key())->exec("CREATE TABLE notes (x TEXT)");

    const QString truncated = folder.filePath("truncated.gts");
    dialog.answers << truncated;
    DbMaintenance::BackupDatabase(nullptr);
    {
        QFile f(truncated);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.resize(f.size() / 2));
    }

    struct Case {
        QString path;
        bool damaged; // refused as damaged rather than as not ours
    };
    const std::vector<Case> cases = {{text, false}, {otherKey, false}, {foreign, false}, {truncated, true},
                                     {env.databasePath(), false}, {folder.filePath("missing.gts"), false}};
    QStringList refusals;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const QByteArray before = FileHash(env.databasePath());
        env.messages().clear();
        dialog.answers << c.path;
        DbMaintenance::RestoreDatabase(nullptr);
        ASSERT_EQ(env.messages().shown().size(), 1u);
        const QString message = env.messages().texts()[0];
        EXPECT_NE(message, "복원 성공");
        EXPECT_EQ(message.contains("손상"), c.damaged) << message.toStdString();
        refusals << message;
        EXPECT_EQ(FileHash(env.databasePath()), before);
        ASSERT_TRUE(Program().DbConnection);
        EXPECT_EQ(Readers().size(), 300);
    }
    // The database itself and a vanished file get their own explanations.
    EXPECT_NE(refusals[4], refusals[0]);
    EXPECT_NE(refusals[5], refusals[0]);
    EXPECT_TRUE(folder.entryList({"MAIN.MDB.*"}, QDir::Files).isEmpty());
}

TEST(DbMaintenance, RestoreOfAnOlderBackupAddsTheTablesItLacks)
{
    TestEnvironment env;
    ScriptedFileDialog dialog;
    const QString older = QDir(env.programFolder()).filePath("older.gts");
    {
        auto db = platform::Database::create(older, env.key());
        db->exec("CREATE TABLE gtsys (gsmc TEXT, ckh TEXT)");
        db->exec("CREATE TABLE gtlogin (name TEXT, psw TEXT)");
        db->exec("INSERT INTO gtsys (gsmc, ckh) VALUES ('옛 회사', 'COM2')");
    }
    ASSERT_TRUE(OpenDatabase());
    dialog.answers << older;
    DbMaintenance::RestoreDatabase(nullptr);
    EXPECT_EQ(env.messages().texts(), QStringList{"복원 성공"});
    for (const QString& table : DatabaseSetup::SchemaTables())
        EXPECT_TRUE(Program().DbConnection->hasTable(table)) << table.toStdString();
    EXPECT_EQ(Program().DbConnection->scalar("SELECT gsmc FROM gtsys").toString(), "옛 회사");
}
