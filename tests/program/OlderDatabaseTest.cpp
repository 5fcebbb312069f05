// Opening a database made before the current schema: what it lacks is added
// when the program opens it, so downloads are stored; where that cannot be
// done, a notice says what to run and where, once a run.

#include "platform/Clock.h"
#include "platform/SerialPort.h"
#include "program/DatabaseSetup.h"
#include "program/ProgramState.h"
#include "records/KeptDownloads.h"
#include "records/RecordsWindow.h"
#include "support/QtPrinters.h"
#include "support/TableRows.h"
#include "support/TestEnvironment.h"
#include "support/UnwritableFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QDateTime At(QDate(2024, 5, 17), QTime(9, 8, 15));

// A polled download of one registered and one unregistered card.
records::KeptDownload Download(const QDateTime& at = At)
{
    return {records::LinePath::Polled,
            QStringLiteral("0C0D"),
            QStringLiteral("0"),
            at,
            {QStringLiteral("2024-05-17 08:00:00 00000000A001"), QStringLiteral("2024-05-17 08:30:00 00000000A002")},
            {},
            records::EventNaming::ByEventCards};
}

const QStringList StoredRows = {"00000000A001|정문", "00000000A002|확인요망 장소"};

QStringList Stored(platform::Database& db)
{
    return TableRows(db, QStringLiteral("SELECT nh, dd FROM gtmain ORDER BY id"));
}

// A database as the program before gtkeptfile left it, with a checkpoint.
void MakeOlder(const TestEnvironment& env)
{
    auto db = env.open();
    db->exec(QStringLiteral("DROP TABLE gtkeptfile"));
    db->exec(QStringLiteral("DROP INDEX ix_gtmain_dd"));
    db->exec(QStringLiteral("INSERT INTO gtnhdd (nh, dd, sblb) VALUES ('00000000A001', '정문', '0')"));
}

// Opens as the program does, three times, as the login, the main window and
// a window after a restore would; returns the notices.
QStringList OpenAsTheProgramDoes(TestEnvironment& env)
{
    for (int opening = 0; opening < 3; ++opening) {
        program::CloseDatabase();
        EXPECT_TRUE(program::OpenDatabase());
        EXPECT_TRUE(program::Program().DbConnection);
    }
    return env.messages().texts();
}

} // namespace

TEST(OlderDatabase, AnOlderDatabaseGetsWhatItLacksAndItsKeptDownloadIsStored)
{
    TestEnvironment env;
    MakeOlder(env);
    program::Program().CurrentSeries = QStringLiteral("0");
    platform::SetClock([] { return At.addDays(1); });
    // What the failed downloads left: the file is offered when 순찰기록 opens.
    const records::KeptDownloads kept(env.programFolder());
    const QString file = kept.Keep(Download());
    ASSERT_FALSE(file.isEmpty());

    env.messages().setNextAnswer(platform::MsgAnswer::Yes);
    {
        records::RecordsWindow window;
        window.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return env.messages().shown().size() >= 2; }, 30000));
    }
    ASSERT_EQ(env.messages().texts().size(), 2);
    EXPECT_EQ(env.messages().texts()[1], QStringLiteral("보관했던 다운로드 1개를 저장했습니다. 저장된 기록: 2건"));
    EXPECT_FALSE(QFileInfo::exists(file));
    auto db = env.open();
    EXPECT_EQ(Stored(*db), StoredRows);
    EXPECT_TRUE(DatabaseSetup::MissingFromSchema(db).isEmpty());

    // A download straight after is stored and its file removed as well.
    const records::KeptStore direct =
        kept.StoreDownload(program::Program().DbConnection, Download(At.addSecs(60)), {});
    EXPECT_EQ(direct.outcome.kind, records::StoreOutcome::Kind::Stored);
    EXPECT_FALSE(direct.fileLeft);
    EXPECT_EQ(Stored(*db), StoredRows + StoredRows);
    EXPECT_EQ(env.messages().texts().size(), 2);
}

TEST(OlderDatabase, AnOlderDatabaseThatCannotBeWrittenIsOpenedWithANoticeNamingTheToolAndTheFolder)
{
    TestEnvironment env;
    MakeOlder(env);
    const UnwritableFile unwritable(env.databasePath());
    if (!unwritable.made())
        GTEST_SKIP() << "the database file could not be made unwritable here (the superuser on a file system "
                        "without the immutable attribute)";

    const QStringList notices = OpenAsTheProgramDoes(env);
    const QString folder = env.programFolder();
    EXPECT_EQ(notices,
              QStringList {QStringLiteral("데이터베이스 %1 에 이 프로그램이 쓰는 gtkeptfile, ix_gtmain_dd, ix_gtkeptfile "
                                          "이(가) 없는데, 이 파일에 쓸 수 없어 추가하지 못했습니다. 이대로는 다운로드한 "
                                          "기록을 저장하지 못할 수 있습니다.\n프로그램을 끝내고, 이 파일에 쓸 수 있는 "
                                          "사용자로 프로그램 폴더 %2 에 대해 다음을 실행한 뒤 다시 시작하세요.\n"
                                          "guardtour-db create '%2'")
                               .arg(env.databasePath(), folder)});
    ASSERT_EQ(env.messages().shown().size(), 1u);
    EXPECT_EQ(env.messages().shown()[0].title, std::optional<QString>(QStringLiteral("인포메이션")));
    EXPECT_EQ(env.messages().shown()[0].icon, platform::MsgIcon::Warning);
    EXPECT_FALSE(env.open()->hasTable(QStringLiteral("gtkeptfile")));
}

TEST(OlderDatabase, AnOlderDatabaseOfAnotherShapeIsLeftAsItIsWithANoticeNamingTheToolAndTheFolder)
{
    TestEnvironment env;
    MakeOlder(env);
    env.open()->exec(QStringLiteral("ALTER TABLE gtnhdd ADD COLUMN memo TEXT"));

    const QStringList notices = OpenAsTheProgramDoes(env);
    EXPECT_EQ(notices,
              QStringList {QStringLiteral("데이터베이스 %1 에 이 프로그램이 쓰는 gtkeptfile, ix_gtmain_dd, ix_gtkeptfile "
                                          "이(가) 없는데, 이 파일의 표가 이 프로그램의 것과 달라 추가하지 않았습니다. "
                                          "이대로는 다운로드한 기록을 저장하지 못할 수 있습니다.\n프로그램을 끝내고 "
                                          "프로그램 폴더 %2 에 대해 다음을 실행하면 무엇이 다른지 알려 줍니다.\n"
                                          "guardtour-db create '%2'")
                               .arg(env.databasePath(), env.programFolder())});
    auto db = env.open();
    EXPECT_FALSE(db->hasTable(QStringLiteral("gtkeptfile")));
    EXPECT_FALSE(db->scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'ix_gtmain_dd'")).toBool());
}
