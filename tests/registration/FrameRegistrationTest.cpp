// Registration from the display reader (Thorn시리즈): the checkpoint window's
// record download ending in RegisterFromFrames, and the reader window's
// number read ending in its registration step, through the reader simulator.

#include "link/FrameRecordTransfer.h"
#include "link/TransferSilence.h"
#include "platform/GridView.h"
#include "program/ProgramState.h"
#include "registration/CardRegistration.h"
#include "registration/RegistrationWindow.h"
#include "support/ModelText.h"
#include "support/QtPrinters.h"
#include "support/ReaderSimulator.h"
#include "support/TableRows.h"
#include "support/TestEnvironment.h"

#include <QGroupBox>
#include <QListView>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace registration;
using Position = readerlink::FrameRecordDownload::Position;

namespace {

constexpr int Port = 8;
const QString Thorn = QStringLiteral("Thorn시리즈");

// Rows of a table of the series as "col1|col2|..." (NULL as "-").
QStringList Rows(platform::Database& db, const QString& sql)
{
    return TableRows(db, sql, {Thorn});
}

struct Fixture {
    TestEnvironment env;
    std::shared_ptr<platform::Database> db = env.open();
    std::unique_ptr<ReaderSimulator> sim;

    Fixture()
    {
        program::Program().CurrentSeries = Thorn;
        program::Program().ComPort = QString::number(Port);
        program::OpenDatabase();
    }
    void Reader(const QString& fixture, const QStringList& switches = {})
    {
        sim = std::make_unique<ReaderSimulator>(QStringLiteral("kind display\n") + fixture, switches);
        EXPECT_TRUE(sim->started());
        sim->useAsPort(Port);
    }
    static QToolButton* Key(QWidget& w, const char* key) { return w.findChild<QToolButton*>(QString::fromLatin1(key)); }
    static QStringList LogOf(QWidget& w) { return ModelColumn(*w.findChild<QListView*>("List1")->model(), 0); }
    static QStringList Grid(QWidget& w) { return ModelColumn(*w.findChild<platform::GridView*>("DataGrid1")->model(), 0); }
    static bool BusyShown(RegistrationWindow& w)
    {
        return w.findChild<QGroupBox*>(w.spec().busyFrame)->isVisible();
    }
};

} // namespace

TEST(FrameCardRegistration, LooksUpCheckpointsAloneAndNamesNewCardsByTheirPosition)
{
    Fixture f;
    f.db->exec("INSERT INTO gtnhdd (nh, dd, sblb) VALUES ('a1b2c3', '정문', ?)", {Thorn});
    f.db->exec("INSERT INTO gtnhdd (nh, dd, sblb) VALUES ('0000AB', '후문', '0')");      // another series
    f.db->exec("INSERT INTO gtnhry (nh, ry, sblb) VALUES ('D4E5F6', '김철수', ?)", {Thorn});  // not a checkpoint

    RegistrationStore store(program::Program().DbConnection, Thorn);
    LogLines log;
    log.lines = QStringList {"earlier"};
    // Position 3 never came: it is not handed in.
    const QList<Position> cards {{1, "A1B2C3"}, {2, "D4E5F6"}, {4, "0000AB"}, {5, "0000AB"}};
    const CardRunResult run = RegisterFrameCards(store, cards, log, {});
    EXPECT_EQ(run.outcome, CardRunOutcome::Registered);
    EXPECT_EQ(run.newCards, 2);
    EXPECT_EQ(log.lines, (QStringList {"earlier",
                                       "센서수량1", "센서번호A1B2C3", "이미 존해하는 센서번호입니다", "",
                                       "센서수량2", "센서번호D4E5F6", "새로운 센서번호 발견", "",
                                       "센서수량4", "센서번호0000AB", "새로운 센서번호 발견", "",
                                       "센서수량5", "센서번호0000AB", "이미 존해하는 센서번호입니다", ""}));
    EXPECT_EQ(Rows(*f.db, "SELECT nh, dd, azwz, dwz FROM gtnhdd WHERE sblb = ? ORDER BY id"),
              (QStringList {"a1b2c3|정문|-|0", "D4E5F6|뒤2蠟엥|-|0", "0000AB|뒤4蠟엥|-|0"}));
}

TEST(FrameCardRegistration, CheckpointWindowDownloadsTheRecordsAndRegistersTheirCards)
{
    Fixture f;
    f.db->exec("INSERT INTO gtnhdd (nh, dd, sblb) VALUES ('00000B', '정문', ?)", {Thorn});
    // A reader that forgets its records when told the upload is finished.
    f.Reader("record 2024-05-17 10:00 00000A\nrecord 2024-05-17 10:01 00000B\nrecord 2024-05-17 10:02 00000C\n",
             {QStringLiteral("--clear-on-finish")});
    RegistrationWindow w(WindowKind::Checkpoint);
    w.show();
    QTest::mouseClick(Fixture::Key(w, "a"), Qt::LeftButton);
    EXPECT_FALSE(Fixture::BusyShown(w));  // the key shows no panel
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.port().isOpen(); }, 5000));

    EXPECT_EQ(Fixture::LogOf(w), (QStringList {"센서수량1", "센서번호00000A", "새로운 센서번호 발견", "",
                                               "센서수량2", "센서번호00000B", "이미 존해하는 센서번호입니다", "",
                                               "센서수량3", "센서번호00000C", "새로운 센서번호 발견", ""}));
    EXPECT_EQ(Fixture::Grid(w), (QStringList {"00000B", "00000A", "00000C"}));
    EXPECT_EQ(Rows(*f.db, "SELECT dd FROM gtnhdd WHERE sblb = ? ORDER BY id"),
              (QStringList {"정문", "뒤1蠟엥", "뒤3蠟엥"}));
    EXPECT_FALSE(Fixture::BusyShown(w));
    EXPECT_TRUE(Fixture::Key(w, "a")->isEnabled());
    EXPECT_TRUE(f.env.messages().shown().empty());
    // No reader number here: the last block's HostAck, then (the registration
    // committed) finish-upload, its one-byte reply, and the end frame.
    const QString sent = QStringLiteral("AB 54 00 00 00 01 00 00 AC 00 AA 55 00 00 00 01 00 00 AB 00 "
                                        "04 FB 00 00 00 01 00 00 05 AD 52 00 00 00 01 00 00 AE");
    EXPECT_EQ(f.sim->receivedBytes(9 + 1 + 9 + 1 + 9 + 9), sent);
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.sim->notes().contains(QStringLiteral("records cleared")); }, 5000));
}

TEST(FrameCardRegistration, ARefusedRegistrationLeavesTheReaderItsRecords)
{
    // The reader forgets its records on the finish-upload frame; another
    // program holds the database's write lock during the first download.
    Fixture f;
    f.Reader("record 2024-05-17 10:00 00000A\nrecord 2024-05-17 10:01 00000B\n",
             {QStringLiteral("--clear-on-finish")});
    const auto other = f.env.open();
    other->exec(QStringLiteral("BEGIN IMMEDIATE"));
    RegistrationWindow w(WindowKind::Checkpoint);
    w.show();
    QTest::mouseClick(Fixture::Key(w, "a"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.env.messages().shown().empty(); }, 15000));
    EXPECT_EQ(f.env.messages().texts(), QStringList {RunFailureText(RunFailure::NotBegun)});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.port().isOpen(); }, 5000));
    other->exec(QStringLiteral("ROLLBACK"));
    EXPECT_TRUE(Rows(*f.db, "SELECT nh FROM gtnhdd WHERE sblb = ?").isEmpty());
    // The session ended without finish-upload: the reader keeps its records.
    EXPECT_EQ(f.sim->receivedBytes(9 + 1 + 9 + 1 + 9),
              QStringLiteral("AB 54 00 00 00 01 00 00 AC 00 AA 55 00 00 00 01 00 00 AB 00 "
                             "AD 52 00 00 00 01 00 00 AE"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.sim->notes().contains(QStringLiteral("communication ended")); }, 5000));
    EXPECT_FALSE(f.sim->notes().contains(QStringLiteral("records cleared")));
    EXPECT_TRUE(Fixture::Key(w, "a")->isEnabled());

    // The next download brings both records again and registers them; only
    // then is the reader told, and it forgets.
    f.env.messages().clear();
    QTest::mouseClick(Fixture::Key(w, "a"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Fixture::Grid(w).size() == 2; }, 5000));
    EXPECT_EQ(Rows(*f.db, "SELECT nh, dd FROM gtnhdd WHERE sblb = ? ORDER BY id"),
              (QStringList {"00000A|뒤1蠟엥", "00000B|뒤2蠟엥"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.sim->notes().contains(QStringLiteral("records cleared")); }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.port().isOpen(); }, 5000));
    EXPECT_TRUE(f.env.messages().shown().empty());
    QTest::mouseClick(Fixture::Key(w, "a"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.env.messages().shown().empty(); }, 5000));
    EXPECT_EQ(f.env.messages().texts(), QStringList {QStringLiteral("청唐鑒앴！")});
}

TEST(FrameCardRegistration, CheckpointWindowTellsOfAnEmptyReaderAndOfRecordsThatNeverCame)
{
    struct Case {
        int records;
        QStringList switches;
        QString notice;
        int registered;
    };
    // The reader is not told to forget, and the notice says so.
    const auto Missing = [](int received, int announced) {
        return QStringLiteral("일부 기록을 받지 못했습니다\n받은 기록: %1건 / 리더기 기록: %2건\n"
                              "리더기에 기록을 지우라고 알리지 않았으니 다음 다운로드에서 모든 기록을 다시 받습니다")
            .arg(received)
            .arg(announced);
    };
    const Case cases[] = {
        {0, {}, QStringLiteral("청唐鑒앴！"), 0},
        // The second block (records 17 and 18) comes with a wrong header.
        {18, {"--wrong-header", "2"}, Missing(16, 18), 16},
        // The reader falls silent after the first block: the window does not wait for ever.
        {20, {"--stop-at-block", "2"}, Missing(16, 20), 16},
        // It reports 40 and holds 20: its second block of three carries 4 records.
        {40, {"--fewer-records", "20"}, Missing(20, 40), 20},
        // Its last block carries 3 records of 8.
        {40, {"--fewer-records", "5"}, Missing(35, 40), 35},
        // The first block of two comes without its final byte.
        {17, {"--cut-final", "1"}, Missing(16, 17), 16},
    };
    readerlink::SetTransferSilenceLimit(300);
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 records %2").arg(c.records).arg(c.switches.join(u' ')).toStdString());
        Fixture f;
        QString records;
        for (int i = 1; i <= c.records; ++i)
            records += QStringLiteral("record 2024-05-17 10:00 0000%1\n").arg(i, 2, 16, QLatin1Char('0'));
        f.Reader(records, c.switches);
        RegistrationWindow w(WindowKind::Checkpoint);
        w.show();
        QTest::mouseClick(Fixture::Key(w, "a"), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !f.env.messages().shown().empty(); }, 5000)) << c.records;
        const platform::MessageRequest& box = f.env.messages().shown()[0];
        EXPECT_EQ(box.text, c.notice);
        EXPECT_EQ(box.title, std::optional<QString>(QStringLiteral("瓊刻")));
        EXPECT_EQ(box.icon, platform::MsgIcon::Information);
        // Exactly the cards of the whole records that came, none made of other bytes.
        QStringList cards;
        for (int i = 1; i <= c.registered; ++i)
            cards << QStringLiteral("0000%1").arg(i, 2, 16, QLatin1Char('0')).toUpper();
        EXPECT_EQ(Rows(*f.db, "SELECT nh FROM gtnhdd WHERE sblb = ? ORDER BY id"), cards);
        EXPECT_FALSE(Fixture::BusyShown(w));
        EXPECT_TRUE(Fixture::Key(w, "a")->isEnabled());
        EXPECT_FALSE(w.port().isOpen());
        EXPECT_FALSE(f.sim->receivedBytes(0).contains(QStringLiteral("04 FB")));
    }
}

TEST(FrameReaderRegistration, ReaderWindowReadsTheNumberAndRegistersIt)
{
    struct Case {
        const char* reader;
        QString number;
        bool known;
    };
    const Case cases[] = {
        {"reader-bytes 31 32 00 33 34 00 00 00", QStringLiteral("12 34"), false},  // a blank inside stays
        {"reader ab-1", QStringLiteral("ab-1"), true},                             // registered as AB-1
        {"reader-bytes 00 00 00 00 00 00 00 00", QString(), false},                // empty: registered too
    };
    for (const Case& c : cases) {
        Fixture f;
        f.db->exec("INSERT INTO gtbhsz (bh, bhsx, bhlb, sblb) VALUES ('AB-1', '본관', '유형', ?)", {Thorn});
        f.Reader(QString::fromUtf8(c.reader) + u'\n');
        RegistrationWindow w(WindowKind::Reader);
        w.show();
        QTest::mouseClick(Fixture::Key(w, "a"), Qt::LeftButton);
        EXPECT_TRUE(Fixture::Key(w, "a")->isEnabled());  // never disabled on this path
        ASSERT_TRUE(QTest::qWaitFor([&] { return Fixture::LogOf(w).size() >= 3; }, 5000)) << c.reader;

        const QStringList expected = c.known
            ? QStringList {"", "", "본 리더기번호" + c.number + "이미 존재함"}
            : QStringList {"", "", "리더기 번호 발견" + c.number, "속성,명칭을 수정하세요"};
        EXPECT_EQ(Fixture::LogOf(w), expected) << c.reader;
        const QStringList rows = Rows(*f.db, "SELECT bh, bhsx, bhlb FROM gtbhsz WHERE sblb = ? ORDER BY id");
        QStringList expectedRows {"AB-1|본관|유형"};
        if (!c.known)
            expectedRows << c.number + QStringLiteral("|-|-");
        EXPECT_EQ(rows, expectedRows) << c.reader;
        EXPECT_EQ(Fixture::Grid(w).size(), rows.size());
        EXPECT_EQ(f.sim->receivedBytes(18), QStringLiteral("A3 5C 00 00 00 01 00 00 A4 AD 52 00 00 00 01 00 00 AE"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !Fixture::BusyShown(w); }, 5000));
        // The port stays open for the next read; the end frame raised the threshold to 0.
        EXPECT_TRUE(w.port().isOpen());
        EXPECT_EQ(w.port().receiveThreshold(), 0);
    }
}
