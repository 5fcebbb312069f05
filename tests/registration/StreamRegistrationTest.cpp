// The registration windows under the stream series: the download runs on the
// window's own port against the simulated stream reader and ends in the
// window's registration with the stream texts.

#include "link/DownloadNotices.h"
#include "platform/Clock.h"
#include "platform/GridView.h"
#include "program/ProgramState.h"
#include "registration/RegistrationWindow.h"
#include "support/ModelText.h"
#include "support/QtPrinters.h"
#include "support/ReaderSimulator.h"
#include "support/TestEnvironment.h"

#include <QGroupBox>
#include <QListView>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace registration;

namespace {

// Given both to the simulator and to ComPort, so the window's download reaches the simulated
// stream reader.
constexpr int Port = 6;
const QString Gorse = QStringLiteral("Gorse시리즈");
// Two two-space lines close each logged card.
const QStringList Gap = {"  ", "  "};

// Each fixture selects the Gorse series and the port, fixes the clock, and starts a stream
// simulator for reader 1A2B with the given records and switches.
struct StreamFixture {
    TestEnvironment env;
    std::shared_ptr<platform::Database> db = env.open();
    std::unique_ptr<ReaderSimulator> sim;

    // A stream reader 1A2B holding the records ("MM-DD HH:MM CARD").
    StreamFixture(const QStringList& records, const QStringList& switches = {})
    {
        program::Program().CurrentSeries = Gorse;
        program::Program().ComPort = QString::number(Port);
        program::OpenDatabase();
        platform::SetClock([] { return QDateTime(QDate(2024, 5, 17), QTime(10, 0)); });
        // Records {"a"} give the script "kind stream\nreader 1A2B\nrecord a\n".
        QString fixture = QStringLiteral("kind stream\nreader 1A2B\n");
        for (const QString& record : records)
            fixture += QStringLiteral("record ") + record + u'\n';
        sim = std::make_unique<ReaderSimulator>(fixture, switches);
        EXPECT_TRUE(sim->started());
        sim->useAsPort(Port);
    }

    // Known cards of the stream series in the three tables.
    void KnownCards()
    {
        // One known card per table, each under Gorse, with the series bound through the
        // placeholder.
        db->exec("INSERT INTO gtnhry (nh, ry, sblb) VALUES ('0000AAAA0001', '김철수', ?)", {Gorse});
        db->exec("INSERT INTO gtnhdd (nh, dd, sblb) VALUES ('0000BBBB0002', '정문', ?)", {Gorse});
        db->exec("INSERT INTO gtsjsz (nh, sj, sblb) VALUES ('0000CCCC0003', '화재', ?)", {Gorse});
    }

    // Presses the download key and waits until the transfer has ended (the
    // end step runs before the key's event is over).
    static void Download(RegistrationWindow& w)
    {
        QTest::mouseClick(Key(w, "a"), Qt::LeftButton);
        // The port is still open right after the click. The transfer has ended once the window's
        // port closes, which is polled for up to five seconds.
        ASSERT_TRUE(w.port().isOpen());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !w.port().isOpen(); }, 5000));
    }

    static QToolButton* Key(QWidget& w, const char* key) { return w.findChild<QToolButton*>(QString::fromLatin1(key)); }
    static QStringList LogOf(QWidget& w) { return ModelColumn(*w.findChild<QListView*>("List1")->model(), 0); }
    static QStringList GridNames(QWidget& w)
    {
        return ModelColumn(*w.findChild<platform::GridView*>("DataGrid1")->model(), 1);
    }
};

} // namespace

TEST(StreamRegistration, EachCardWindowRegistersWithItsStreamTexts)
{
    struct Case {
        WindowKind kind;
        QStringList records;
        QStringList log;
        QStringList names;
    };
    // Each case replays five records against the cards from KnownCards and expects the stream
    // wording for every log line.
    const Case cases[] = {
        {WindowKind::Checkpoint,
         {"05-17 09:00 DDDD0004", "05-17 09:01 AAAA0001", "05-17 09:02 DDDD0004", "05-17 09:03 CCCC0003",
          "05-17 09:04 BBBB0002"},
         QStringList {"리더기번호 발견1A2B"} + Gap + QStringList {"새로운 지점카드 발견", "0000DDDD0004"} + Gap
             + QStringList {"인원카드 발견", "김철수", "카드번호0000AAAA0001"} + Gap
             + QStringList {"이미 존재한 카드 발견", "제1번째 카드", "엥뵀：0000DDDD0004"} + Gap
             + QStringList {"이상발생 카드 번호", "화재", "카드번호0000CCCC0003"} + Gap
             + QStringList {"이미 존재한 카드 발견", "정문", "엥뵀：0000BBBB0002"} + Gap,
         {"정문", "제1번째 카드"}},
        {WindowKind::Personnel,
         {"05-17 09:00 AAAA0001", "05-17 09:01 BBBB0002", "05-17 09:02 DDDD0004", "05-17 09:03 DDDD0004",
          "05-17 09:04 CCCC0003"},
         QStringList {"리더기번호 발견1A2B"} + Gap
             + QStringList {"이미 존재하는 인원카드 발견", "김철수", "카드번호0000AAAA0001"} + Gap
             + QStringList {"센서번호 발견", "정문", "번호0000BBBB0002"} + Gap
             + QStringList {"새로운 인원카드 발견", "0000DDDD0004"} + Gap
             + QStringList {"이미 존재하는 인원카드 발견", "제1번째 인원카드", "카드번호0000DDDD0004"} + Gap
             + QStringList {"이미 존재하는 이상발생번호 발견", "화재", "번호0000CCCC0003"} + Gap,
         {"김철수", "제1번째 인원카드"}},
        {WindowKind::Event,
         {"05-17 09:00 CCCC0003", "05-17 09:01 AAAA0001", "05-17 09:02 BBBB0002", "05-17 09:03 DDDD0004",
          "05-17 09:04 EEEE0005"},
         QStringList {"리더기번호 발견1A2B"} + Gap
             + QStringList {"이미 존재하는 이상상황카드", "0000CCCC0003", "순번0000CCCC0003"} + Gap
             + QStringList {"인원카드발견됨", "김철수", "카드번호0000AAAA0001"} + Gap
             + QStringList {"지점 센서 발견", "정문", "번호0000BBBB0002"} + Gap
             + QStringList {"새로운 이상상황카드 발견", "0000DDDD0004"} + Gap
             + QStringList {"새로운 이상상황카드 발견", "0000EEEE0005"} + Gap,
         {"화재", "제1번째 이상상황카드", "제2번째 이상상황카드"}},
    };
    for (const Case& c : cases) {
        // A fresh fixture and database for each case, so cards registered in one case do not carry
        // into the next.
        StreamFixture f(c.records);
        f.KnownCards();
        RegistrationWindow w(c.kind);
        w.show();
        StreamFixture::Download(w);
        const std::string label = w.windowTitle().toStdString();
        EXPECT_EQ(StreamFixture::LogOf(w), c.log) << label;
        EXPECT_EQ(StreamFixture::GridNames(w), c.names) << label;
        EXPECT_TRUE(StreamFixture::Key(w, "a")->isEnabled()) << label;
        EXPECT_FALSE(w.findChild<QGroupBox*>(w.spec().busyFrame)->isVisible()) << label;
        EXPECT_TRUE(f.env.messages().shown().empty()) << label;
        // The reader's clock was set once the stream had ended.
        EXPECT_EQ(f.sim->receivedBytes(8), QStringLiteral("30 30 55 00 10 17 05 24")) << label;
    }
}

TEST(StreamRegistration, ReaderWindowRegistersTheNumberThenKnowsIt)
{
    // A number whose low byte is zero is a reader like any other.
    StreamFixture f({"05-17 09:00 DDDD0004"}, {QStringLiteral("--zero-low-byte")});
    RegistrationWindow w(WindowKind::Reader);
    w.show();
    StreamFixture::Download(w);
    // The zero-low-byte switch makes the reader number 1A00. Record lines come before the number
    // lines, with the same four-line layout as on the polled path.
    EXPECT_EQ(StreamFixture::LogOf(w), (QStringList {"2024-05-17/09:00:00", "센서번호  0000DDDD0004", " ", " ",
                                                     "리더기 번호1A00", "", "", "리더기번호 발견1A00",
                                                     "명칭을 수정하세요"}));
    EXPECT_EQ(ModelColumn(*w.findChild<platform::GridView*>("DataGrid1")->model(), 0),
              QStringList {"1A00"});
    // The stream path stores the attribute without a space, under the Gorse series.
    EXPECT_EQ(f.db->scalar("SELECT bhsx || '/' || bhlb || '/' || sblb FROM gtbhsz").toString(),
              QStringLiteral("리더기속성/유형/Gorse시리즈"));

    StreamFixture::Download(w);
    // The second run reports the number as existing, in the stream path's wording.
    EXPECT_EQ(StreamFixture::LogOf(w).last(), QStringLiteral("본 리더기번호1A00이미 존재함"));
    EXPECT_EQ(f.db->scalar("SELECT count(*) FROM gtbhsz").toInt(), 1);
}

TEST(StreamRegistration, ReaderWithoutRecords)
{
    // The header announces nothing: the reader window still registers the
    // number, the card windows say they have no data; no clock is written.
    for (const WindowKind kind : {WindowKind::Reader, WindowKind::Checkpoint, WindowKind::Personnel, WindowKind::Event}) {
        StreamFixture f({"05-17 09:00 DDDD0004"}, {QStringLiteral("--empty-header"), QStringLiteral("--zero-low-byte")});
        RegistrationWindow w(kind);
        w.show();
        StreamFixture::Download(w);
        const std::string label = w.windowTitle().toStdString();
        if (kind == WindowKind::Reader) {
            // The reader window logs only the number lines, since no record lines arrive.
            EXPECT_EQ(StreamFixture::LogOf(w),
                      (QStringList {"리더기 번호1A00", "", "", "리더기번호 발견1A00", "명칭을 수정하세요"}));
            EXPECT_TRUE(f.env.messages().shown().empty());
        } else {
            EXPECT_TRUE(StreamFixture::LogOf(w).isEmpty()) << label;
            ASSERT_EQ(f.env.messages().shown().size(), 1u) << label;
            // Each card window shows the same no-data notice under the stream series.
            EXPECT_EQ(f.env.messages().shown()[0].text, QStringLiteral("데이터없슴")) << label;
            EXPECT_EQ(f.env.messages().shown()[0].title, platform::InfoTitle) << label;
            EXPECT_EQ(f.env.messages().shown()[0].icon, platform::MsgIcon::Information) << label;
            EXPECT_TRUE(StreamFixture::GridNames(w).isEmpty()) << label;
        }
        EXPECT_TRUE(StreamFixture::Key(w, "a")->isEnabled()) << label;
        EXPECT_EQ(f.sim->receivedBytes(3), QStringLiteral("30 30 55")) << label;
    }
}

TEST(StreamRegistration, ShortTransferAndImpossibleDate)
{
    // Three records announced, two sent; the first has month 16.
    const QStringList records = {"16-05 08:30 DDDD0004", "05-17 09:00 EEEE0005", "05-17 09:01 FFFF0006"};
    // This switch makes the simulator stop after two of the three announced records.
    const QStringList switches = {QStringLiteral("--short-after"), QStringLiteral("2")};
    {
        StreamFixture f(records, switches);
        RegistrationWindow w(WindowKind::Checkpoint);
        w.show();
        StreamFixture::Download(w);
        // The date as built does not shift the card code; the record that
        // never came makes no line, and is told once.
        EXPECT_EQ(StreamFixture::LogOf(w), (QStringList {"리더기번호 발견1A2B"} + Gap
                                            + QStringList {"새로운 지점카드 발견", "0000DDDD0004"} + Gap
                                            + QStringList {"새로운 지점카드 발견", "0000EEEE0005"} + Gap));
        // Both records that arrived are registered as new checkpoints, numbered in order.
        EXPECT_EQ(StreamFixture::GridNames(w), (QStringList {"제1번째 카드", "제2번째 카드"}));
        // One notice, built from the number of records received and the number announced.
        EXPECT_EQ(f.env.messages().texts(), QStringList {readerlink::MissingRecordsText(2, 3)});
    }
    {
        StreamFixture f(records, switches);
        RegistrationWindow w(WindowKind::Reader);
        w.show();
        StreamFixture::Download(w);
        // The date is built from the record's fields without a range check, which gives month 16.
        EXPECT_EQ(StreamFixture::LogOf(w).mid(0, 9),
                  (QStringList {"2024-16-05/08:30:00", "센서번호  0000DDDD0004", " ", " ",
                                "2024-05-17/09:00:00", "센서번호  0000EEEE0005", " ", " ",
                                "리더기 번호1A2B"}));
    }
}

TEST(StreamRegistration, CloseKeyWhileTheReaderSendsRegistersNothing)
{
    // Pages a second apart: the close key comes while the window waits for them.
    StreamFixture f({"05-17 09:00 DDDD0004"}, {QStringLiteral("--page-gap"), QStringLiteral("1000")});
    RegistrationWindow w(WindowKind::Personnel);
    w.show();
    QTest::mouseClick(StreamFixture::Key(w, "a"), Qt::LeftButton);
    // The key turning disabled marks the transfer as under way.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !StreamFixture::Key(w, "a")->isEnabled(); }, 5000));
    // The close key is pressed between pages, while the window waits for the reader.
    QTest::mouseClick(StreamFixture::Key(w, "g"), Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), QDialog::Accepted);
    // Closing the window also closes its port, and no personnel row is written.
    EXPECT_FALSE(w.port().isOpen());
    EXPECT_EQ(f.db->scalar("SELECT count(*) FROM gtnhry").toInt(), 0);
    EXPECT_EQ(f.sim->receivedBytes(3), QStringLiteral("30 30 55"));
}
