// The records window with downloads that cannot be stored: the polled and
// stream records are kept in a file that the failure notice names, and the
// next opening offers to store them or leaves them; a program killed before
// the commit leaves the file for the next opening.

#include "platform/Clock.h"
#include "platform/SerialPort.h"
#include "program/MainWindowPort.h"
#include "program/ProgramState.h"
#include "records/KeptDownloadNotices.h"
#include "records/KeptDownloads.h"
#include "records/RecordGridModel.h"
#include "records/RecordsWindow.h"
#include "support/Eventually.h"
#include "support/QtPrinters.h"
#include "support/ReaderSimulator.h"
#include "support/TableRows.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QProcess>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <sqlite3.h>

using records::RecordsWindow;

namespace {

constexpr int Port = 5;

const QString PolledFixture = QStringLiteral(
    "kind contact\nreader 0C0D\n"
    "record 05-17 08:00 0000A001\nrecord 05-17 08:30 0000A002\n");
const QString StreamFixture = QStringLiteral(
    "kind stream\nreader 2B01\n"
    "record 05-17 08:00 0000A001\nrecord 05-17 08:30 0000A002\n");

const QStringList PolledRows = {"00000000A001|정문|순찰내역없음|0", "00000000A002|확인요망 장소|확인요망|0"};
const QStringList StreamRows = {"00000000A001|정문|순찰내역상황발생 없슴|Gorse시리즈",
                                "00000000A002|확인요망 장소|확인요망|Gorse시리즈"};

// Set in the copy of this test program that the kill test starts and kills.
const char* const ChildVariable = "GUARDTOUR_KEPT_DOWNLOAD_CHILD";

QToolButton* Key(QWidget& w, const char* key)
{
    return w.findChild<QToolButton*>(QString::fromLatin1(key));
}

// Starts a download and returns once it has been stored or refused.
void Download(RecordsWindow& window, platform::MessageRecorder& messages)
{
    window.show();
    QTest::mouseClick(Key(window, "a"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.shown().empty() || window.storedCount() > 0; }, 30000));
    program::MainWindowPort().close();
}

struct Fixture {
    TestEnvironment env;
    std::shared_ptr<platform::Database> db = env.open();
    records::KeptDownloads kept {env.programFolder()};

    explicit Fixture(const QString& series)
    {
        program::Program().CurrentSeries = series;
        program::Program().ComPort = QString::number(Port);
        platform::SetClock([] { return QDateTime(QDate(2024, 5, 17), QTime(9, 8, 15)); });
        for (const char* stored : {"0", "Gorse시리즈"})
            db->exec(QStringLiteral("INSERT INTO gtnhdd (nh, dd, sblb) VALUES ('00000000A001', '정문', ?)"),
                     {QString::fromUtf8(stored)});
    }
    QStringList Stored() const
    {
        return TableRows(*db, QStringLiteral("SELECT nh, dd, sj, sblb FROM gtmain ORDER BY id"));
    }
    QString KeptFile() const
    {
        return QDir(env.programFolder()).filePath(QStringLiteral("kept-download-20240517-090815.txt"));
    }
    // Downloads from the simulator while another connection holds the write
    // lock: nothing can be stored.
    void RefusedDownload(const QString& fixture)
    {
        ReaderSimulator::LengthenWaits();
        ReaderSimulator sim(fixture);
        ASSERT_TRUE(sim.started());
        sim.useAsPort(Port);
        db->exec(QStringLiteral("BEGIN IMMEDIATE"));
        {
            RecordsWindow window;
            Download(window, env.messages());
        }
        db->exec(QStringLiteral("ROLLBACK"));
    }
    // Opens the window and waits for what it says about kept downloads.
    void Open(RecordsWindow& window, int messages)
    {
        window.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return static_cast<int>(env.messages().shown().size()) >= messages; }, 30000));
        QCoreApplication::processEvents();
    }
};

// The question of the next opening, for one kept download of two records.
QString Offer()
{
    return QStringLiteral("저장하지 못하고 보관한 다운로드가 있습니다.\n2024-05-17 09:08:15 다운로드, 리더기 %1, 기록 2건\n"
                          "지금 저장하시겠습니까?\n그동안 같은 기록을 다시 다운로드했다면 그 기록은 두 번 저장됩니다.\n"
                          "저장하지 않으면 파일을 그대로 두고 다음에 이 창을 열 때 다시 묻습니다.");
}

} // namespace

TEST(RecordsWindowKeptDownloads, ARefusedPolledDownloadIsKeptOfferedAndStoredOnce)
{
    Fixture f(QStringLiteral("0"));
    f.RefusedDownload(PolledFixture);
    ASSERT_EQ(f.env.messages().shown().size(), 1u);
    const platform::MessageRequest& refused = f.env.messages().shown()[0];
    EXPECT_EQ(refused.text, QStringLiteral("기록을 저장하지 못했습니다.\n저장된 기록은 없으며, 받은 기록 2건은 아래 파일에 "
                                           "보관했습니다.\n%1\n순찰기록 창을 다시 열면 보관한 기록을 저장할 수 있습니다.")
                                .arg(f.KeptFile()));
    EXPECT_EQ(refused.title, std::optional<QString>(QStringLiteral("인포메이션")));
    EXPECT_EQ(refused.icon, platform::MsgIcon::Warning);
    EXPECT_TRUE(QFileInfo::exists(f.KeptFile()));
    EXPECT_TRUE(f.Stored().isEmpty());

    // Left: the file stays and the next opening asks again.
    f.env.messages().clear();
    f.env.messages().setNextAnswer(platform::MsgAnswer::No);
    {
        RecordsWindow window;
        f.Open(window, 1);
        EXPECT_EQ(f.env.messages().texts(), QStringList {Offer().arg(QStringLiteral("0C0D"))});
        const platform::MessageRequest& asked = f.env.messages().shown()[0];
        EXPECT_EQ(asked.buttons, platform::MsgButtons::YesNo);
        EXPECT_EQ(asked.defaultButton, platform::MsgAnswer::No);
        EXPECT_EQ(asked.title, std::optional<QString>(QStringLiteral("인포메이션")));
    }
    EXPECT_TRUE(QFileInfo::exists(f.KeptFile()));
    EXPECT_TRUE(f.Stored().isEmpty());

    // Stored: once, listed as after a download, and the file removed.
    f.env.messages().clear();
    f.env.messages().setNextAnswer(platform::MsgAnswer::Yes);
    {
        RecordsWindow window;
        f.Open(window, 2);
        EXPECT_EQ(f.env.messages().texts(),
                  (QStringList {Offer().arg(QStringLiteral("0C0D")),
                                QStringLiteral("보관했던 다운로드 1개를 저장했습니다. 저장된 기록: 2건")}));
        EXPECT_EQ(f.Stored(), PolledRows);
        EXPECT_EQ(window.storedCount(), 2);
        EXPECT_EQ(window.grid().dataRows(), 2);
        EXPECT_TRUE(Key(window, "a")->isEnabled());
        EXPECT_FALSE(window.findChild<QGroupBox*>(QStringLiteral("Frame2"))->isVisible());
        EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("Label2"))->text(),
                  QStringLiteral("데이터 다운로드중이오니 잠시만 기다려주세요"));
    }
    EXPECT_FALSE(QFileInfo::exists(f.KeptFile()));

    // Nothing kept: nothing asked.
    f.env.messages().clear();
    RecordsWindow window;
    window.show();
    QTest::qWait(200);
    EXPECT_TRUE(f.env.messages().shown().empty());
    EXPECT_EQ(f.Stored(), PolledRows);
}

TEST(RecordsWindowKeptDownloads, ARefusedStreamDownloadIsKeptAndStoredInItsSeries)
{
    Fixture f(QStringLiteral("Gorse시리즈"));
    f.RefusedDownload(StreamFixture);
    ASSERT_EQ(f.env.messages().shown().size(), 1u);
    EXPECT_TRUE(f.env.messages().shown()[0].text.contains(f.KeptFile()));
    EXPECT_TRUE(f.Stored().isEmpty());

    // Stored while another series is in force: its rows keep the series of
    // the download, and the grid lists none of them.
    program::Program().CurrentSeries = QStringLiteral("0");
    f.env.messages().clear();
    f.env.messages().setNextAnswer(platform::MsgAnswer::Yes);
    RecordsWindow window;
    f.Open(window, 2);
    EXPECT_EQ(f.env.messages().texts().value(0), Offer().arg(QStringLiteral("2B01")));
    EXPECT_EQ(f.Stored(), StreamRows);
    EXPECT_EQ(window.storedCount(), 0);
    EXPECT_FALSE(QFileInfo::exists(f.KeptFile()));
}

TEST(RecordsWindowKeptDownloads, AKeptDownloadThatStillCannotBeStoredStays)
{
    Fixture f(QStringLiteral("0"));
    ASSERT_FALSE(f.kept.Keep({records::LinePath::Polled, QStringLiteral("0C0D"), QStringLiteral("0"),
                              QDateTime(QDate(2024, 5, 17), QTime(9, 8, 15)),
                              {QStringLiteral("2024-05-17 08:00:00 00000000A001"),
                               QStringLiteral("2024-05-17 08:30:00 00000000A002")},
                              {}})
                     .isEmpty());
    // A foreign file of the kept name is told of and left, not stored.
    const QString foreign = QDir(f.env.programFolder()).filePath(QStringLiteral("kept-download-notes.txt"));
    {
        QFile file(foreign);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("메모\n");
    }
    QFile::setPermissions(foreign, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    auto other = f.env.open();
    other->exec(QStringLiteral("BEGIN IMMEDIATE"));
    f.env.messages().setNextAnswer(platform::MsgAnswer::Ok);
    f.env.messages().setNextAnswer(platform::MsgAnswer::Yes);
    RecordsWindow window;
    f.Open(window, 3);
    other->exec(QStringLiteral("ROLLBACK"));
    const QStringList texts = f.env.messages().texts();
    ASSERT_EQ(texts.size(), 3);
    EXPECT_EQ(texts[0], QStringLiteral("보관 파일로 읽을 수 없는 파일이 있어 그대로 두었습니다.\n%1: 보관 파일의 형식이 "
                                       "아니거나 온전하지 않습니다")
                            .arg(foreign));
    EXPECT_EQ(texts[1], Offer().arg(QStringLiteral("0C0D")));
    EXPECT_EQ(texts[2], QStringLiteral("보관했던 다운로드 1개는 저장하지 못해 파일을 그대로 두었습니다.\n%1").arg(f.KeptFile()));
    EXPECT_EQ(f.env.messages().shown()[2].icon, platform::MsgIcon::Warning);
    EXPECT_TRUE(f.Stored().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(f.KeptFile()));
    EXPECT_TRUE(QFileInfo::exists(foreign));
    EXPECT_TRUE(Key(window, "a")->isEnabled());
}

TEST(RecordsWindowKeptDownloads, ADownloadCommittedBeforeTheProgramStoppedIsRemovedAtTheNextOpeningNotOffered)
{
    Fixture f(QStringLiteral("0"));
    // Stored straight after the download; the program stopped before the
    // file was removed.
    const records::KeptDownloads stopped(f.env.programFolder(), [](const QString&) { return false; });
    const records::KeptStore stored =
        stopped.StoreDownload(f.db,
                              {records::LinePath::Polled, QStringLiteral("0C0D"), QStringLiteral("0"),
                               QDateTime(QDate(2024, 5, 17), QTime(9, 8, 15)),
                               {QStringLiteral("2024-05-17 08:00:00 00000000A001"),
                                QStringLiteral("2024-05-17 08:30:00 00000000A002")}},
                              {});
    ASSERT_TRUE(stored.fileLeft);
    ASSERT_EQ(f.Stored(), PolledRows);

    RecordsWindow window;
    window.show();
    ASSERT_EVENTUALLY(!QFileInfo::exists(stored.file), 30000);
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.env.messages().shown().empty());
    EXPECT_EQ(f.Stored(), PolledRows);
    EXPECT_TRUE(Key(window, "a")->isEnabled());
}

TEST(RecordsWindowKeptDownloads, AKeptRfidDownloadKeepsItsKeyedEventsWhenTheStoredSeriesChanged)
{
    Fixture f(QStringLiteral("0"));
    f.db->exec(QStringLiteral("UPDATE gtsys SET sblb = 'Fern시리즈'"));
    f.db->exec(QStringLiteral("INSERT INTO gtsjsz (nh, sj, sblb) VALUES ('00000000E001', '창문깨짐', '0')"));
    // A visit with key 3, then an event card.
    f.RefusedDownload(QStringLiteral("kind rfid\nreader 0C0D\n"
                                     "record 05-17 08:00 0000A001 3\nrecord 05-17 08:01 0000E001 0\n"));
    ASSERT_TRUE(QFileInfo::exists(f.KeptFile()));

    f.db->exec(QStringLiteral("UPDATE gtsys SET sblb = 'Moss시리즈'"));
    f.env.messages().clear();
    f.env.messages().setNextAnswer(platform::MsgAnswer::Yes);
    RecordsWindow window;
    f.Open(window, 2);
    EXPECT_EQ(f.Stored(), QStringList {QStringLiteral("00000000A001|정문|도난|0")});
}

// The test starts a copy of this program that downloads and then waits on
// the write lock the test holds, between the download and the commit, where
// it is killed.
TEST(RecordsWindowKeptDownloads, AProgramKilledBeforeTheCommitLeavesTheFileForTheNextOpening)
{
    if (qEnvironmentVariableIsSet(ChildVariable)) {
        platform::MessageRecorder messages;
        program::Program().CurrentSeries = QStringLiteral("0");
        program::Program().ComPort = QString::number(Port);
        ReaderSimulator::LengthenWaits();
        RecordsWindow window;
        // However late the kill comes, the copy is still waiting for the lock.
        sqlite3_busy_timeout(program::Program().DbConnection->handle(), 600000);
        Download(window, messages);
        // Reached only when the kill came too late to prove anything.
        FAIL() << "not killed before the store ended";
        return;
    }

    Fixture f(QStringLiteral("0"));
    ReaderSimulator sim(PolledFixture);
    ASSERT_TRUE(sim.started());
    sim.useAsPort(Port);
    f.db->exec(QStringLiteral("BEGIN IMMEDIATE"));
    QProcess child;
    child.setStandardOutputFile(QProcess::nullDevice());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(ChildVariable), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=RecordsWindowKeptDownloads."
                                "AProgramKilledBeforeTheCommitLeavesTheFileForTheNextOpening")});
    ASSERT_TRUE(child.waitForStarted(30000));
    const QDir folder(f.env.programFolder());
    const auto keptFiles = [&] { return folder.entryList({QStringLiteral("kept-download-*")}, QDir::Files); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return !keptFiles().isEmpty() || child.state() == QProcess::NotRunning; }, 60000));
    child.kill();
    ASSERT_TRUE(child.waitForFinished(30000));
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
    f.db->exec(QStringLiteral("ROLLBACK"));
    ASSERT_EQ(keptFiles().size(), 1);
    EXPECT_TRUE(f.Stored().isEmpty());

    f.env.messages().setNextAnswer(platform::MsgAnswer::Yes);
    RecordsWindow window;
    f.Open(window, 2);
    EXPECT_EQ(f.env.messages().texts().value(1), QStringLiteral("보관했던 다운로드 1개를 저장했습니다. 저장된 기록: 2건"));
    EXPECT_EQ(f.Stored(), PolledRows);
    EXPECT_TRUE(keptFiles().isEmpty());
}
