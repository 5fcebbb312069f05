// The records window's download from the display reader (Thorn시리즈),
// through the reader simulator, stored as tour records.

#include "link/FrameRecordTransfer.h"
#include "link/TransferSilence.h"
#include "platform/Clock.h"
#include "platform/SerialPort.h"
#include "program/ProgramState.h"
#include "records/RecordGridModel.h"
#include "records/RecordsWindow.h"
#include "support/Eventually.h"
#include "support/QtPrinters.h"
#include "support/ReaderSimulator.h"
#include "support/TestEnvironment.h"

#include <QGroupBox>
#include <QLabel>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using records::RecordsWindow;

namespace {

constexpr int Port = 7;

QString Fixture(int records)
{
    QString text = QStringLiteral("kind display\nreader-bytes 31 32 00 33 34 00 00 00\n");
    for (int i = 1; i <= records; ++i)
        text += QStringLiteral("record 2024-05-17 10:%1 0000%2 plan 1 person 12 event 3 value 12.50\n")
                    .arg(i, 2, 10, QLatin1Char('0'))
                    .arg(i, 2, 16, QLatin1Char('0'));
    return text;
}

struct Window {
    TestEnvironment env;
    std::shared_ptr<platform::Database> db = env.open();
    ReaderSimulator sim;
    std::unique_ptr<RecordsWindow> window;

    Window(const QString& fixture, const QStringList& switches = {})
        : sim(fixture, switches)
    {
        program::Program().CurrentSeries = QStringLiteral("Thorn시리즈");
        program::Program().ComPort = QString::number(Port);
        platform::SetClock([] { return QDateTime(QDate(2024, 5, 17), QTime(9, 0)); });
        EXPECT_TRUE(sim.started());
        sim.useAsPort(Port);
        const QString thorn = QStringLiteral("Thorn시리즈");
        db->exec(QStringLiteral("INSERT INTO gtjhsz (bh, jhmc) VALUES ('01', '야간순찰')"));
        db->exec(QStringLiteral("INSERT INTO gtnhry (bh, ry, sblb) VALUES ('0012', '박순찰', ?)"), {thorn});
        db->exec(QStringLiteral("INSERT INTO gtnhdd (nh, dd, sblb) VALUES ('000001', '정문', ?)"), {thorn});
        db->exec(QStringLiteral("INSERT INTO gtsjsz (bh, sj, sblb) VALUES ('003', '화재', ?)"), {thorn});
        db->exec(QStringLiteral("INSERT INTO gtbhsz (bh, bhsx, sblb) VALUES ('12 34', '본관', ?)"), {thorn});
        window = std::make_unique<RecordsWindow>();
        window->show();
    }
    QToolButton* Key(const char* key) { return window->findChild<QToolButton*>(QString::fromLatin1(key)); }
    bool BusyShown() { return window->findChild<QGroupBox*>(QStringLiteral("Frame2"))->isVisible(); }
    int Stored() { return db->scalar(QStringLiteral("SELECT count(*) FROM gtmain")).toInt(); }
    void Download() { QTest::mouseClick(Key("a"), Qt::LeftButton); }
};

} // namespace

TEST(RecordsWindowFrames, DownloadStoresAndListsEveryRecord)
{
    Window w(Fixture(17));
    w.Download();
    // The panel is hidden when the start returns; the first reply shows it again.
    EXPECT_FALSE(w.BusyShown());
    ASSERT_EVENTUALLY_EQ(w.window->grid().dataRows(), 17, 5000);

    EXPECT_EQ(w.Stored(), 17);
    platform::Statement first = w.db->prepare(
        QStringLiteral("SELECT nh, ry, dd, xjsj, bh, bhsx, sj, sjsz, jhmc, sblb FROM gtmain ORDER BY id LIMIT 1"));
    ASSERT_TRUE(first.step());
    QStringList row;
    for (int i = 0; i < 10; ++i)
        row << first.text(i);
    EXPECT_EQ(row, (QStringList {"000001", "박순찰", "정문", "2024-05-17 10:01:00", "12 34", "본관", "화재", "0012.50",
                                 "야간순찰", "Thorn시리즈"}));
    // Listed in ascending tour time; the print query carries the eight columns of the series.
    records::RecordGridModel& grid = w.window->grid();
    EXPECT_EQ(grid.data(grid.index(0, 0)).toString(), QStringLiteral("2024-05-17 10:01:00"));
    EXPECT_EQ(grid.data(grid.index(16, 0)).toString(), QStringLiteral("2024-05-17 10:17:00"));
    EXPECT_EQ(w.window->printRows().columns.size(), 8);
    EXPECT_FALSE(w.BusyShown());
    EXPECT_TRUE(w.Key("a")->isEnabled());
    EXPECT_TRUE(w.env.messages().shown().empty());
    ASSERT_EVENTUALLY(w.sim.notes().contains(QStringLiteral("communication ended")), 5000);
    ASSERT_EVENTUALLY(!w.window->port().isOpen(), 5000);
}

TEST(RecordsWindowFrames, AReaderThatForgetsIsToldOnlyOnceItsRecordsAreStored)
{
    // The reader forgets its records on the finish-upload frame; another
    // program holds the database's write lock during the first download.
    Window w(Fixture(17), {QStringLiteral("--clear-on-finish")});
    const auto other = w.env.open();
    other->exec(QStringLiteral("BEGIN IMMEDIATE"));
    w.Download();
    ASSERT_EVENTUALLY(!w.env.messages().shown().empty(), 15000);
    const platform::MessageRequest& box = w.env.messages().shown()[0];
    EXPECT_EQ(box.text, QStringLiteral("기록을 저장하지 못했습니다.\n저장된 기록은 없으며, 리더기에 기록을 지우라고 알리지 "
                                       "않았으니 다시 다운로드하세요."));
    EXPECT_EQ(box.title, std::optional<QString>(QStringLiteral("瓊刻")));
    ASSERT_EVENTUALLY(w.sim.notes().contains(QStringLiteral("communication ended")), 5000);
    ASSERT_EVENTUALLY(!w.window->port().isOpen(), 5000);
    other->exec(QStringLiteral("ROLLBACK"));
    EXPECT_EQ(w.Stored(), 0);
    EXPECT_FALSE(w.sim.notes().contains(QStringLiteral("records cleared")));
    EXPECT_FALSE(w.sim.receivedBytes(0).contains(QStringLiteral("04 FB")));
    EXPECT_TRUE(w.Key("a")->isEnabled());

    // The next download brings every record again and stores it once; only
    // then is the reader told, and it forgets.
    w.env.messages().clear();
    w.Download();
    ASSERT_EVENTUALLY_EQ(w.window->grid().dataRows(), 17, 5000);
    EXPECT_EQ(w.Stored(), 17);
    ASSERT_EVENTUALLY(w.sim.notes().contains(QStringLiteral("records cleared")), 5000);
    ASSERT_EVENTUALLY(!w.window->port().isOpen(), 5000);
    EXPECT_TRUE(w.env.messages().shown().empty());
    w.Download();
    ASSERT_EVENTUALLY(!w.env.messages().shown().empty(), 5000);
    EXPECT_EQ(w.env.messages().shown()[0].text, QStringLiteral("청唐鑒앴！"));
    EXPECT_EQ(w.Stored(), 17);
}

TEST(RecordsWindowFrames, ReaderWithoutRecordsGetsItsAckAndTheChineseNotice)
{
    Window w(Fixture(0));
    w.Download();
    ASSERT_EVENTUALLY(!w.env.messages().shown().empty(), 5000);
    const platform::MessageRequest& box = w.env.messages().shown()[0];
    EXPECT_EQ(box.text, QStringLiteral("청唐鑒앴！"));
    EXPECT_EQ(box.title, std::optional<QString>(QStringLiteral("瓊刻")));
    EXPECT_EQ(box.icon, platform::MsgIcon::Information);
    EXPECT_EQ(w.Stored(), 0);
    EXPECT_FALSE(w.BusyShown());
    EXPECT_TRUE(w.Key("a")->isEnabled());
    EXPECT_FALSE(w.window->port().isOpen());
    // No upload and no end frame: the count, its HostAck, nothing more.
    EXPECT_EQ(w.sim.receivedBytes(10), QStringLiteral("AB 54 00 00 00 01 00 00 AC 00"));
}

TEST(RecordsWindowFrames, EveryWholeRecordThatCameIsStoredAndTheUserIsToldOfTheRest)
{
    struct Case {
        const char* name;
        int held;
        QStringList switches;
        int came;
        bool locked;  // another program holds the write lock: nothing is stored
        int announced = 20;
        int blocksSent = 2;
    };
    const Case cases[] = {
        // The second block (records 17 to 20) comes with a wrong header.
        {"a damaged block", 20, {QStringLiteral("--wrong-header"), QStringLiteral("2")}, 16, false},
        // The reader reports 20 and sends 17: its last block holds one record
        // where four were awaited, and then it falls silent.
        {"a short last block", 17, {QStringLiteral("--announce"), QStringLiteral("20")}, 17, false},
        {"a damaged block, the store refused", 20, {QStringLiteral("--wrong-header"), QStringLiteral("2")}, 16, true},
        // It reports all 40 and leaves the last five out of its third block.
        {"a last block five records short", 40, {QStringLiteral("--fewer-records"), QStringLiteral("5")}, 35, false, 40,
         3},
        // It reports 40 and holds 20: its second block of three carries 4
        // records, its third would carry none. The upload is ended there, and
        // the number still asked for.
        {"a middle block short", 40, {QStringLiteral("--fewer-records"), QStringLiteral("20")}, 20, false, 40, 2},
        // The first block of two comes without its final byte.
        {"a first block short of its final byte", 17, {QStringLiteral("--cut-final"), QStringLiteral("1")}, 16, false,
         17, 1},
    };
    // The reader is not told to forget, and the notice says so; what was
    // stored now would be stored again.
    const QString missing = QStringLiteral("일부 기록을 받지 못했습니다\n받은 기록: %1건 / 리더기 기록: %2건\n"
                                           "리더기에 기록을 지우라고 알리지 않았으니 다음 다운로드에서 모든 기록을 다시 ");
    const QString storedAgain = QStringLiteral("받으며, 이번에 저장한 기록은 한 번 더 저장됩니다");
    const QString nothingStored = QStringLiteral("받습니다");
    // Long enough for a busy machine, short enough not to hold the test up.
    readerlink::SetTransferSilenceLimit(1000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Window w(Fixture(c.held), c.switches);
        const auto other = w.env.open();
        if (c.locked)
            other->exec(QStringLiteral("BEGIN IMMEDIATE"));
        w.Download();
        ASSERT_EVENTUALLY(w.env.messages().shown().size() == (c.locked ? 2u : 1u), 15000);
        if (c.locked)
            other->exec(QStringLiteral("ROLLBACK"));
        const int stored = c.locked ? 0 : c.came;
        EXPECT_EQ(w.Stored(), stored);
        EXPECT_EQ(w.window->grid().dataRows(), stored);
        if (!c.locked) {
            // Exactly the whole records that came, in order; nothing made of
            // other bytes (a zero time, an unknown event, a foreign card).
            QStringList cards;
            for (int i = 1; i <= c.came; ++i)
                cards << QStringLiteral("0000%1").arg(i, 2, 16, QLatin1Char('0')).toUpper();
            EXPECT_EQ(w.db->scalar(QStringLiteral("SELECT group_concat(nh, ',') FROM (SELECT nh FROM gtmain ORDER BY id)"))
                          .toString(),
                      cards.join(QLatin1Char(',')));
            EXPECT_EQ(w.db->scalar(QStringLiteral("SELECT count(*) FROM gtmain WHERE xjsj NOT LIKE '2024-05-17 10:%' "
                                                  "OR sj <> '화재' OR jhmc <> '야간순찰'"))
                          .toInt(),
                      0);
            EXPECT_EQ(w.db->scalar(QStringLiteral("SELECT max(xjsj) FROM gtmain")).toString(),
                      QStringLiteral("2024-05-17 10:%1:00").arg(c.came));
            // The reader still answered after the short block: every record
            // keeps its number.
            EXPECT_EQ(w.db->scalar(QStringLiteral("SELECT group_concat(DISTINCT bh || '|' || bhsx) FROM gtmain"))
                          .toString(),
                      QStringLiteral("12 34|본관"));
        }
        QStringList texts {missing.arg(c.came).arg(c.announced) + (c.locked ? nothingStored : storedAgain)};
        if (c.locked)
            texts.prepend(QStringLiteral("기록을 저장하지 못했습니다.\n저장된 기록은 없으며, 리더기에 기록을 지우라고 "
                                         "알리지 않았으니 다시 다운로드하세요."));
        EXPECT_EQ(w.env.messages().texts(), texts);
        EXPECT_EQ(w.env.messages().shown().back().title, std::optional<QString>(QStringLiteral("瓊刻")));
        // The reader is not told to forget records that never came.
        ASSERT_EVENTUALLY(!w.window->port().isOpen(), 5000);
        // The end frame is the last the reader gets. After a block cut short
        // within the upload it gets one before the number request too, so
        // the wait is for the bytes to end with it, not for its first note.
        const QString endFrame = QStringLiteral("AD 52 00 00 00 01 00 00 AE");
        ASSERT_EVENTUALLY(w.sim.receivedBytes(0).endsWith(endFrame), 5000);
        const QString received = w.sim.receivedBytes(0);
        EXPECT_FALSE(received.contains(QStringLiteral("04 FB")));
        EXPECT_TRUE(received.contains(QStringLiteral("A3 5C")));
        EXPECT_TRUE(received.endsWith(endFrame)) << received.toStdString();
        // No HostAck asked for a block after the one cut short.
        qsizetype blocks = 0;
        for (const QString& line : w.sim.log())
            blocks += line.startsWith(QStringLiteral("tx AA 55")) || line.startsWith(QStringLiteral("tx 00 AA 55"))
                || line.startsWith(QStringLiteral("tx 55 AA")) || line.startsWith(QStringLiteral("tx 00 55 AA"));
        EXPECT_EQ(blocks, c.blocksSent);
        EXPECT_TRUE(w.Key("a")->isEnabled());
    }
    readerlink::SetTransferSilenceLimit(0);
}

TEST(RecordsWindowFrames, AReaderNotToldToForgetAfterEveryRecordCameIsNamedInTheNotice)
{
    struct Case {
        const char* name;
        QStringList switches;
        QString readerRow;  // bh|bhsx of the stored records
    };
    const Case cases[] = {
        // Frames: the count (1), the upload (2), the reader number (3).
        {"silent after the reader-number request", {QStringLiteral("--unanswered"), QStringLiteral("3")}, "|"},
        {"the reader-number request refused", {QStringLiteral("--refuse"), QStringLiteral("3")}, "|"},
        // The last block's one record is whole; only the final byte is
        // missing. The reader still answers and its number is asked for.
        {"the last block short of its final byte", {QStringLiteral("--cut-final"), QStringLiteral("2")},
         QStringLiteral("12 34|본관")},
    };
    readerlink::SetTransferSilenceLimit(1000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Window w(Fixture(17), c.switches);
        w.Download();
        // Waits that fail as test failures: a QTRY macro only returns.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !w.env.messages().shown().empty(); }, 15000));
        EXPECT_EQ(w.Stored(), 17);
        EXPECT_EQ(w.window->grid().dataRows(), 17);
        // An exchange that broke off never tells the reader to forget: it
        // keeps every record, and the next download would store them again.
        QString text = QStringLiteral("리더기에 기록을 지우라고 알리지 않았으니 다음 다운로드에서 모든 기록을 "
                                      "다시 받으며, 이번에 저장한 기록은 한 번 더 저장됩니다");
        if (c.readerRow == QLatin1String("|"))
            text += QStringLiteral("\n리더기 번호를 읽지 못해 이번에 저장한 기록에는 리더기 번호가 없습니다");
        EXPECT_EQ(w.env.messages().texts(), QStringList {text});
        EXPECT_EQ(w.db->scalar(QStringLiteral("SELECT group_concat(DISTINCT bh || '|' || bhsx) FROM gtmain")).toString(),
                  c.readerRow);
        EXPECT_EQ(w.env.messages().shown()[0].title, std::optional<QString>(QStringLiteral("瓊刻")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !w.window->port().isOpen(); }, 5000));
        EXPECT_FALSE(w.sim.receivedBytes(0).contains(QStringLiteral("04 FB")));
        EXPECT_TRUE(w.Key("a")->isEnabled());
    }
    readerlink::SetTransferSilenceLimit(0);
}
