/*
 * Exercises the RegistrationWindow dialog for each WindowKind through its widgets, found by object
 * name: toolbar keys, the grid DataGrid1, the log list List1 and the busy frame. A WindowFixture
 * points the program state at a fresh database and series. A SimulatedReader or a scripted port
 * answers as the reader on the main port, with the clock fixed so that registered values do not
 * depend on when the test runs. Download tests press key 'a', read the log and the grid's names
 * column right after the click, and check the tables. Other tests cover cell editing, deletes,
 * print and export, fixed-list mode and the route each series selects.
 */
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/EditableTableModel.h"
#include "platform/GridView.h"
#include "platform/ReportPrinter.h"
#include "platform/Twips.h"
#include "program/ProgramState.h"
#include "registration/LogListModel.h"
#include "registration/RegistrationWindow.h"
#include "support/InstantWaits.h"
#include "support/ModelText.h"
#include "support/ReaderSimulator.h"
#include "support/ScriptedSerialPort.h"
#include "support/TestEnvironment.h"

#include <QAction>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace registration;

namespace {

QString Line(const QString& code)
{
    return QStringLiteral("2024-05-17 09:08:00 ") + code;
}

// One port number, given both to the simulator and to program::Program().ComPort so the window
// opens the simulated reader.
constexpr int Port = 4;

// A reader on the simulator, its port the main window's port.
struct SimulatedReader {
    ReaderSimulator sim;
    // Builds the simulator's script: the reader kind, its number, a clock line, and one 'record'
    // line per entry. Records {"a", "b"} add "record a\nrecord b\n", and an empty list adds
    // nothing.
    SimulatedReader(const QString& kind, const QString& number, const QStringList& records)
        : sim(QStringLiteral("kind %1\nreader %2\nclock 2024-05-17 09:08\n").arg(kind, number)
              + (records.isEmpty() ? QString() : QStringLiteral("record ") + records.join(QStringLiteral("\nrecord ")) + "\n"))
    {
        EXPECT_TRUE(sim.started());
        sim.useAsPort(Port);
        ReaderSimulator::LengthenWaits();
        program::Program().ComPort = QString::number(Port);
        // Fixes the program clock at a constant moment so the values written by registration are
        // the same on every run.
        platform::SetClock([] { return QDateTime(QDate(2024, 5, 17), QTime(10, 0)); });
    }
};

// Each fixture opens its own database through TestEnvironment and sets the program's series before
// opening the program database on it. The destructor closes and drops any main port left set, so
// the next fixture starts without one.
struct WindowFixture {
    TestEnvironment env;
    std::shared_ptr<platform::Database> db = env.open();
    WindowFixture(const QString& series = QStringLiteral("0"))
    {
        program::Program().CurrentSeries = series;
        program::OpenDatabase();
    }
    ~WindowFixture()
    {
        if (program::Program().MainPort)
            program::Program().MainPort->close();
        program::Program().MainPort.reset();
    }

    // Column 0 of the log list's model, one string per log line.
    static QStringList LogOf(QWidget& w) { return ModelColumn(*w.findChild<QListView*>("List1")->model(), 0); }
    static platform::GridView& Grid(QWidget& w) { return *w.findChild<platform::GridView*>("DataGrid1"); }
    // Toolbar keys are looked up by their one-letter object names; findChild returns nullptr when
    // no such key exists.
    static QToolButton* Key(QWidget& w, const QString& key) { return w.findChild<QToolButton*>(key); }
};

} // namespace

TEST(RegistrationWindow, EachWindowFollowsThePatternWithItsOwnTexts)
{
    // Per kind: window caption, toolbar captions in order, and grid headers ending in a hidden id
    // column. Also the busy frame's object name, its title, and the text of its busy label.
    struct Expected {
        WindowKind kind;
        const char* caption;
        QStringList captions;
        QStringList headers;
        const char* frame;
        const char* frameTitle;
        const char* busyText;
    };
    const Expected cases[] = {
        {WindowKind::Reader, "리더기설정", {"다운로드", "기록 삭제", "전체 삭제", "출력하기", "엑셀전환", "돌아가기"},
         {"리더기 번호", "리더기 속성", "유형", "id"}, "Frame3", "데이터처리", "데이터 다운로드중 잠시만 기다려 주세요......"},
        {WindowKind::Checkpoint, "순찰지점 설정", {"다운로드", "기록삭제", "전부삭제", "출력하기", "엑셀전환", "돌아가기"},
         {"센서번호", "지점", "설치위치", "id"}, "Frame3", "데이터처리", "데이터 다운로드중이오니  잠시만 기다려주세요"},
        {WindowKind::Personnel, "인원카드 설정", {"다운로드", "기록삭제", "전부삭제", "출력하기", "엑셀전환", "돌아가기"},
         {"카드번호", "인원", "연락처", "등록일시", "id"}, "Frame2", "데이터처리", "데이터 다운로드중이오니 잠시만 기다려주세요"},
        {WindowKind::Event, "이상상황 설치", {"다운로드", "기록삭제", "전부 삭제", "돌아가기"}, {"번호", "이상상황", "id"},
         "Frame2", "데이터 처리", "다운로드중이오니 잠시만 기다려주세요"},
    };
    for (const Expected& x : cases) {
        WindowFixture f;
        RegistrationWindow w(x.kind);
        w.show();
        EXPECT_EQ(w.windowTitle(), QString::fromUtf8(x.caption));
        // The title-bar close button hint is turned off for every kind.
        EXPECT_FALSE(w.windowFlags() & Qt::WindowCloseButtonHint);
        QStringList captions;
        for (QAction* action : w.findChild<QToolBar*>("Toolbar1")->actions())
            captions << action->text();
        EXPECT_EQ(captions, x.captions);
        auto* model = WindowFixture::Grid(w).model();
        EXPECT_EQ(ModelHeaders(*model), x.headers);
        // The last header is always the id column, and it is hidden.
        EXPECT_TRUE(WindowFixture::Grid(w).isColumnHidden(x.headers.size() - 1));
        auto* frame = w.findChild<QGroupBox*>(x.frame);
        ASSERT_NE(frame, nullptr);
        // The busy frame exists but stays hidden until a download runs.
        EXPECT_FALSE(frame->isVisible());
        EXPECT_EQ(frame->title(), QString::fromUtf8(x.frameTitle));
        EXPECT_EQ(frame->findChild<QLabel*>("Label4")->text(), QString::fromUtf8(x.busyText));
        EXPECT_NE(w.findChild<QLabel*>("Gif89a1"), nullptr);
        EXPECT_TRUE(w.findChild<QListView*>("List1")->isVisible());
    }
}

TEST(RegistrationWindow, GridListsTheSeriesAndWritesACellWhenItIsLeft)
{
    WindowFixture f;
    // Two rows in series '0' and one in Gorse. Only the two in the fixture's series '0' are
    // listed.
    f.db->exec("INSERT INTO gtnhdd (nh, dd, azwz, sblb) VALUES ('000000000001', '정문', '', '0'),"
               " ('000000000002', '후문', '', '0'), ('000000000003', '창고', '', 'Gorse시리즈')");
    RegistrationWindow w(WindowKind::Checkpoint);
    w.show();
    auto& grid = WindowFixture::Grid(w);
    EXPECT_EQ(ModelColumn(*grid.model(), 1), (QStringList{"정문", "후문"}));
    // currentId follows the current row's id and starts at the first row.
    EXPECT_EQ(w.currentId(), f.db->scalar("SELECT id FROM gtnhdd WHERE nh = '000000000001'"));

    // The code cannot be edited; the name is written once the cell is left.
    EXPECT_FALSE(grid.model()->flags(grid.model()->index(0, 0)) & Qt::ItemIsEditable);
    grid.setFocus();
    grid.setCurrentIndex(grid.model()->index(1, 1));
    grid.edit(grid.currentIndex());
    auto* editor = grid.findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("주차장"));
    // Typing into the editor alone writes nothing, so the database still holds the old name.
    EXPECT_EQ(f.db->scalar("SELECT dd FROM gtnhdd WHERE nh = '000000000002'").toString(), QStringLiteral("후문"));
    // Leaving the cell with Tab writes the new name, and currentId is still the edited row's id.
    QTest::keyClick(editor, Qt::Key_Tab);
    EXPECT_EQ(f.db->scalar("SELECT dd FROM gtnhdd WHERE nh = '000000000002'").toString(), QStringLiteral("주차장"));
    EXPECT_EQ(w.currentId(), f.db->scalar("SELECT id FROM gtnhdd WHERE nh = '000000000002'"));

    // A name still being typed when the window is closed is not lost.
    grid.setCurrentIndex(grid.model()->index(0, 2));
    grid.edit(grid.currentIndex());
    // The editor is taken from this exact cell rather than by searching the grid's children.
    auto* open = qobject_cast<QLineEdit*>(grid.indexWidget(grid.currentIndex()));
    ASSERT_NE(open, nullptr);
    open->setText(QStringLiteral("1층"));
    // close() succeeds, and the text still in the editor is written on the way out.
    EXPECT_TRUE(w.close());
    EXPECT_EQ(f.db->scalar("SELECT azwz FROM gtnhdd WHERE nh = '000000000001'").toString(), QStringLiteral("1층"));
}

TEST(RegistrationWindow, DeletesAskFirstAndReloadTheList)
{
    WindowFixture f;
    f.db->exec("INSERT INTO gtbhsz (bh, sblb) VALUES ('00A1', '0'), ('00A2', '0'), ('00A3', 'Gorse시리즈')");
    RegistrationWindow w(WindowKind::Reader);
    w.show();
    auto& grid = WindowFixture::Grid(w);
    // Row 1 is 00A2; key 'b' deletes the current row only after a Yes/No question.
    grid.setCurrentIndex(grid.model()->index(1, 1));

    // The message double gives No as the answer to the next question.
    f.env.messages().setNextAnswer(platform::MsgAnswer::No);
    QTest::mouseClick(WindowFixture::Key(w, "b"), Qt::LeftButton);
    ASSERT_EQ(f.env.messages().shown().size(), 1u);
    const auto& question = f.env.messages().shown().back();
    EXPECT_EQ(question.text, QStringLiteral("이 기록을 삭제하시겠습니까?"));
    EXPECT_EQ(question.title, QStringLiteral("제시"));
    EXPECT_EQ(question.icon, platform::MsgIcon::Question);
    EXPECT_EQ(question.buttons, platform::MsgButtons::YesNo);
    EXPECT_EQ(question.defaultButton, platform::MsgAnswer::No);
    // Answering No keeps both series-0 rows, and the Gorse row 00A3 is never listed.
    EXPECT_EQ(ModelColumn(*grid.model(), 0), (QStringList{"00A1", "00A2"}));
    EXPECT_EQ(grid.currentIndex().row(), 0); // the first row is current again

    grid.setCurrentIndex(grid.model()->index(1, 1));
    f.env.messages().setNextAnswer(platform::MsgAnswer::Yes);
    // Answering Yes deletes the current row, 00A2, leaving 00A1.
    QTest::mouseClick(WindowFixture::Key(w, "b"), Qt::LeftButton);
    EXPECT_EQ(ModelColumn(*grid.model(), 0), QStringList{"00A1"});

    f.env.messages().setNextAnswer(platform::MsgAnswer::Yes);
    // Key 'd' asks its own question and then deletes every row of the series, while the Gorse row
    // stays in the table.
    QTest::mouseClick(WindowFixture::Key(w, "d"), Qt::LeftButton);
    EXPECT_EQ(f.env.messages().shown().back().text, QStringLiteral("전부 기록을 삭제하시겠습니까?"));
    EXPECT_EQ(grid.model()->rowCount(), 0);
    EXPECT_EQ(f.db->scalar("SELECT group_concat(bh) FROM gtbhsz").toString(), QStringLiteral("00A3"));

    // An empty list still asks, deletes nothing and reloads.
    f.env.messages().setNextAnswer(platform::MsgAnswer::Yes);
    QTest::mouseClick(WindowFixture::Key(w, "b"), Qt::LeftButton);
    // Four questions in all: two for 'b' earlier, one for 'd', and one here.
    EXPECT_EQ(f.env.messages().shown().size(), 4u);
    EXPECT_EQ(f.db->scalar("SELECT count(*) FROM gtbhsz").toInt(), 1);
    // Each reload leaves the grid one selection model, the current one.
    EXPECT_EQ(grid.findChildren<QItemSelectionModel*>(Qt::FindDirectChildrenOnly), QList<QItemSelectionModel*>{grid.selectionModel()});
}

TEST(RegistrationWindow, PrintAndExportTakeTheSeriesRowsUnderTheirOwnNames)
{
    WindowFixture f;
    f.db->exec("INSERT INTO gtnhry (nh, ry, lxdh, txdz, sblb) VALUES ('000000000001', '김철수', '010', '서울', '0'),"
               " ('000000000002', '이영희', '', '', 'Gorse시리즈')");
    QString printed;
    platform::QueryRows printedRows;
    // The preview hook records the layout name and the rows instead of showing a preview.
    platform::SetReportPreviewHook([&](QWidget*, const platform::ReportLayout& layout, const platform::QueryRows& rows) {
        printed = layout.name;
        printedRows = rows;
    });
    QStringList opened;
    // The desktop opener records each path and reports success, so export opens no outside
    // program.
    platform::SetDesktopOpener([&](const QString& path) {
        opened << path;
        return true;
    });
    RegistrationWindow w(WindowKind::Personnel);
    w.show();
    // A name still being typed is written before the rows are read.
    auto& grid = WindowFixture::Grid(w);
    grid.setFocus();
    // An editor is left open on the name of the only series-0 row.
    grid.setCurrentIndex(grid.model()->index(0, 1));
    grid.edit(grid.currentIndex());
    ASSERT_NE(grid.findChild<QLineEdit*>(), nullptr);
    grid.findChild<QLineEdit*>()->setText(QStringLiteral("김영수"));
    // Key 'e' prints the DReRenyuan layout. Its rows carry the report's column names, only the
    // series-0 row, with the edited name already written.
    QTest::mouseClick(WindowFixture::Key(w, "e"), Qt::LeftButton);
    EXPECT_EQ(printed, QStringLiteral("DReRenyuan"));
    EXPECT_EQ(printedRows.columns, (QStringList{"카드번호", "인원", "연락처", "등록일시"}));
    ASSERT_EQ(printedRows.rows.size(), 1u);
    EXPECT_EQ(printedRows.rows.front().value(1).toString(), QStringLiteral("김영수"));
    // Key 'f' exports and hands exactly one file path to the opener.
    QTest::mouseClick(WindowFixture::Key(w, "f"), Qt::LeftButton);
    EXPECT_EQ(opened.size(), 1);

    // A series without rows: "기록없음!".
    f.db->exec("DELETE FROM gtnhry");
    // With no rows, export opens nothing and shows the no-records notice, which is the only
    // message in this test.
    QTest::mouseClick(WindowFixture::Key(w, "f"), Qt::LeftButton);
    EXPECT_EQ(opened.size(), 1);
    EXPECT_EQ(f.env.messages().texts(), QStringList{"기록없음!"});
    // Resets both hooks so later tests get the real preview and opener.
    platform::SetReportPreviewHook({});
    platform::SetDesktopOpener({});
}

TEST(RegistrationWindow, CheckpointWindowDownloadsAndRegistersCards)
{
    WindowFixture f;
    // One known personnel card, one known event card and one known checkpoint, all in series '0'.
    f.db->exec("INSERT INTO gtnhry (nh, ry, sblb) VALUES ('0000AAAA0001', '김철수', '0')");
    f.db->exec("INSERT INTO gtsjsz (nh, sj, sblb) VALUES ('0000CCCC0003', '화재', '0')");
    f.db->exec("INSERT INTO gtnhdd (nh, dd, sblb) VALUES ('0000BBBB0002', '정문', '0')");
    // Records in order: new checkpoint DDDD0004, the personnel card, DDDD0004 again, the event
    // card, the known checkpoint, and a new checkpoint EEEE0005.
    SimulatedReader reader("contact", "1A2B",
                           {"05-17 09:00 DDDD0004", "05-17 09:01 AAAA0001", "05-17 09:02 DDDD0004",
                            "05-17 09:03 CCCC0003", "05-17 09:04 BBBB0002", "05-17 09:05 EEEE0005"});
    RegistrationWindow w(WindowKind::Checkpoint);
    w.show();
    bool buttonDisabled = false, busyShown = false;
    // Fires while the click is still running the download, catching the key disabled and the busy
    // frame shown.
    QTimer::singleShot(200, &w, [&] {
        buttonDisabled = !WindowFixture::Key(w, "a")->isEnabled();
        busyShown = w.findChild<QGroupBox*>("Frame3")->isVisible();
    });
    QTest::mouseClick(WindowFixture::Key(w, "a"), Qt::LeftButton);
    EXPECT_TRUE(buttonDisabled);
    EXPECT_TRUE(busyShown);
    // Once the click returns, the key is enabled again and the busy frame hidden.
    EXPECT_TRUE(WindowFixture::Key(w, "a")->isEnabled());
    EXPECT_FALSE(w.findChild<QGroupBox*>("Frame3")->isVisible());

    // Two two-space lines close each logged record.
    const QStringList gap = {"  ", "  "};
    // Eight-character record codes appear with four leading zeros, so DDDD0004 becomes
    // 0000DDDD0004. The first new checkpoint is named '제1번째 카드' when registered, so its repeat is
    // logged as known under that name. Personnel and event cards are logged with their stored
    // names.
    EXPECT_EQ(WindowFixture::LogOf(w), (QStringList{} +
              QStringList{"리더기번호 발견1A2B"} + gap + QStringList{"새로운 지점 발견", "0000DDDD0004"} + gap
                  + QStringList{"인원카드 발견", "김철수", "카드번호0000AAAA0001"} + gap
                  + QStringList{"이미 존해한 지점번호카드 발견", "제1번째 카드", "엥뵀：0000DDDD0004"} + gap
                  + QStringList{"이상상황발생 발견", "화재", "카드번호0000CCCC0003"} + gap
                  + QStringList{"이미 존해한 지점번호카드 발견", "정문", "엥뵀：0000BBBB0002"} + gap
                  + QStringList{"새로운 지점 발견", "0000EEEE0005"} + gap));
    // The grid lists the existing 정문 and then the two new checkpoints, numbered in the order
    // found.
    EXPECT_EQ(ModelColumn(*WindowFixture::Grid(w).model(), 1),
              (QStringList{"정문", "제1번째 카드", "제2번째 카드"}));
    // The personnel and event tables keep only their one row each, so cards of other kinds are
    // logged but not registered.
    EXPECT_EQ(f.db->scalar("SELECT count(*) FROM gtnhry").toInt() + f.db->scalar("SELECT count(*) FROM gtsjsz WHERE sblb = '0'").toInt(), 2);
    EXPECT_TRUE(f.env.messages().shown().empty());
}

TEST(RegistrationWindow, RunTheDatabaseRefusesIsToldAndRegistersNothing)
{
    WindowFixture f;
    f.db->exec("INSERT INTO gtnhdd (nh, dd, sblb) VALUES ('0000BBBB0002', '정문', '0')");
    SimulatedReader reader("contact", "1A2B", {"05-17 09:00 DDDD0004", "05-17 09:05 EEEE0005"});
    RegistrationWindow w(WindowKind::Checkpoint);
    w.show();
    // Another program holds the write lock for the whole run.
    auto other = f.env.open();
    other->exec("BEGIN IMMEDIATE");
    // The run cannot begin writing, so it reports NotBegun both as a warning message and as the
    // only log line.
    QTest::mouseClick(WindowFixture::Key(w, "a"), Qt::LeftButton);
    other.reset();

    EXPECT_EQ(f.env.messages().texts(), QStringList{RunFailureText(RunFailure::NotBegun)});
    EXPECT_EQ(f.env.messages().shown().at(0).icon, platform::MsgIcon::Warning);
    EXPECT_EQ(WindowFixture::LogOf(w), QStringList{RunFailureText(RunFailure::NotBegun)});
    // Nothing is registered: grid and table still hold only 정문, and the key and busy frame are
    // back to their idle state.
    EXPECT_EQ(ModelColumn(*WindowFixture::Grid(w).model(), 1), QStringList{"정문"});
    EXPECT_EQ(f.db->scalar("SELECT count(*) FROM gtnhdd").toInt(), 1);
    EXPECT_TRUE(WindowFixture::Key(w, "a")->isEnabled());
    EXPECT_FALSE(w.findChild<QGroupBox*>("Frame3")->isVisible());
}

TEST(RegistrationWindow, LogLinesAreShownWholeWithASideScroll)
{
    WindowFixture f;
    RegistrationWindow w(WindowKind::Checkpoint);
    w.show();
    auto* list = w.findChild<QListView*>("List1");
    // The list's model is a LogListModel. Lines are added, flushed, and events processed so the
    // view lays them out.
    auto* log = qobject_cast<LogListModel*>(list->model());
    ASSERT_TRUE(log);
    // The first line is short: the row size must follow the widest line, not the first.
    const QString longLine = QStringLiteral("이미 존해한 지점번호카드 발견 카드번호0000111100001111 ") + QString(40, u'가');
    log->add({"  ", "리더기번호 발견1A2B", longLine, "  "});
    log->flush();
    QCoreApplication::processEvents();

    const QModelIndex index = log->index(2, 0);
    EXPECT_EQ(list->textElideMode(), Qt::ElideNone);
    // No eliding: the long line's row is at least as wide as its text, and the horizontal scroll
    // bar has a range.
    EXPECT_GE(list->visualRect(index).width(), list->fontMetrics().horizontalAdvance(longLine));
    EXPECT_GT(list->horizontalScrollBar()->maximum(), 0);
    // A new run starts narrow again.
    log->clear();
    log->add({"짧은 줄"});
    log->flush();
    QCoreApplication::processEvents();
    EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0);
}

TEST(RegistrationWindow, PersonnelWindowDownloadsAndRegistersCards)
{
    WindowFixture f;
    f.db->exec("INSERT INTO gtnhry (nh, ry, sblb) VALUES ('0000AAAA0001', '김철수', '0')");
    f.db->exec("INSERT INTO gtnhdd (nh, dd, sblb) VALUES ('0000BBBB0002', '정문', '0')");
    // Records: the known person, a checkpoint, new card DDDD0004, then DDDD0004 again.
    SimulatedReader reader("contact", "1A2B",
                           {"05-17 09:00 AAAA0001", "05-17 09:01 BBBB0002", "05-17 09:02 DDDD0004",
                            "05-17 09:03 DDDD0004"});
    RegistrationWindow w(WindowKind::Personnel);
    w.show();
    QTest::mouseClick(WindowFixture::Key(w, "a"), Qt::LeftButton);
    const QStringList gap = {"  ", "  "};
    // The first sight of DDDD0004 is logged as a new personnel card, the second under its assigned
    // name '제1번째 인원카드'. The checkpoint is logged with its name but not added to the personnel
    // grid.
    EXPECT_EQ(WindowFixture::LogOf(w), (QStringList{} +
              QStringList{"리더기번호발견1A2B"} + gap + QStringList{"인원카드 발견", "김철수", "인원카드번호0000AAAA0001"}
                  + gap + QStringList{"센서번호 발견", "정문", "번호0000BBBB0002"} + gap
                  + QStringList{"새로운 인원카드 발견", "0000DDDD0004"} + gap
                  + QStringList{"인원카드 발견", "제1번째 인원카드", "인원카드번호0000DDDD0004"} + gap));
    EXPECT_EQ(ModelColumn(*WindowFixture::Grid(w).model(), 1), (QStringList{"김철수", "제1번째 인원카드"}));
}

TEST(RegistrationWindow, EventWindowDownloadsAnRfidReaderAndRegistersCards)
{
    WindowFixture f;
    f.db->exec("INSERT INTO gtnhry (nh, ry, sblb) VALUES ('0000AAAA0001', '김철수', '0')");
    f.db->exec("INSERT INTO gtsjsz (nh, sj, sblb) VALUES ('0000CCCC0003', '화재', '0')");
    // Each RFID record ends with a key digit after the card code.
    SimulatedReader reader("rfid", "00C4",
                           {"05-17 09:00 CCCC0003 2", "05-17 09:01 AAAA0001 0", "05-17 09:02 DDDD0004 7",
                            "05-17 09:03 DDDD0004 1"});
    RegistrationWindow w(WindowKind::Event);
    w.show();
    QTest::mouseClick(WindowFixture::Key(w, "a"), Qt::LeftButton);
    const QStringList gap = {"  ", "  "};
    // The key digit of an RFID record is not part of the card code.
    EXPECT_EQ(WindowFixture::LogOf(w), (QStringList{} +
              QStringList{"리더기번호 발견00C4"} + gap
                  + QStringList{"이상상황 카드 발견", "0000CCCC0003", "엥뵀：0000CCCC0003"} + gap
                  + QStringList{"이미 존재하는 인원카드", "김철수", "카드번호0000AAAA0001"} + gap
                  + QStringList{"새로운 이상카드 발견", "0000DDDD0004"} + gap
                  + QStringList{"이상상황 카드 발견", "0000DDDD0004", "엥뵀：0000DDDD0004"} + gap));
    // The grid lists the known 화재 and then the new card, named by the order found.
    EXPECT_EQ(ModelColumn(*WindowFixture::Grid(w).model(), 1), (QStringList{"화재", "제1번째 카드"}));
}

TEST(RegistrationWindow, ReaderWindowRegistersAnUnknownReaderAndReportsAKnownOne)
{
    WindowFixture f;
    SimulatedReader reader("contact", "00B7", {"05-17 09:00 DDDD0004"});
    RegistrationWindow w(WindowKind::Reader);
    w.show();
    // The reader window lists the reader's records first and then registers its number.
    QTest::mouseClick(WindowFixture::Key(w, "a"), Qt::LeftButton);
    EXPECT_EQ(WindowFixture::LogOf(w), (QStringList{"2024-05-17/09:00:00", "센서번호  0000DDDD0004", " ", " ",
                                                    "리더기 번호00B7", "", "", "리더기번호 발견00B7", "명칭을 수정하세요"}));
    EXPECT_EQ(ModelColumn(*WindowFixture::Grid(w).model(), 1), QStringList{"리더기 속성"});
    // A second download finds the number and logs it as existing, leaving a single row.
    QTest::mouseClick(WindowFixture::Key(w, "a"), Qt::LeftButton);
    EXPECT_EQ(WindowFixture::LogOf(w).last(), QStringLiteral("리더기번호00B7이미 존재함!"));
    EXPECT_EQ(f.db->scalar("SELECT count(*) FROM gtbhsz").toInt(), 1);
}

TEST(RegistrationWindow, ReaderWithoutRecordsGivesTheWindowsNoDataNotice)
{
    // Each card window has its own no-data notice text; the reader window is not among these
    // cases.
    const std::pair<WindowKind, const char*> cases[] = {
        {WindowKind::Checkpoint, "데이터 없슴"}, {WindowKind::Personnel, "데이터없슴"}, {WindowKind::Event, "데이터없슴"}};
    for (const auto& [kind, text] : cases) {
        WindowFixture f;
        SimulatedReader reader("contact", "1A2B", {});
        RegistrationWindow w(kind);
        w.show();
        QTest::mouseClick(WindowFixture::Key(w, "a"), Qt::LeftButton);
        ASSERT_EQ(f.env.messages().shown().size(), 1u);
        EXPECT_EQ(f.env.messages().shown().front().text, QString::fromUtf8(text));
        EXPECT_EQ(f.env.messages().shown().front().title, platform::InfoTitle);
        EXPECT_EQ(f.env.messages().shown().front().icon, platform::MsgIcon::Information);
        // The notice replaces any log, so the list stays empty.
        EXPECT_TRUE(WindowFixture::LogOf(w).isEmpty());
    }
}

TEST(RegistrationWindow, UnreachableReaderShowsOnlyTheTransfersNotice)
{
    WindowFixture f;
    // The port in force leads to no device.
    qputenv("GUARDTOUR_COM4", "/nonexistent/tty");
    program::Program().ComPort = QString::number(Port);
    ReaderSimulator::LengthenWaits();
    RegistrationWindow w(WindowKind::Checkpoint);
    w.show();
    QTest::mouseClick(WindowFixture::Key(w, "a"), Qt::LeftButton);
    // Only the communication-failure notice is shown, the key comes back, and nothing is
    // registered.
    EXPECT_EQ(f.env.messages().texts(), QStringList{"통신실패"});
    EXPECT_TRUE(WindowFixture::Key(w, "a")->isEnabled());
    EXPECT_EQ(f.db->scalar("SELECT count(*) FROM gtnhdd").toInt(), 0);
}

TEST(RegistrationWindow, CloseKeyDuringATransferStopsItThenCloses)
{
    WindowFixture f;
    SimulatedReader reader("contact", "1A2B", {"05-17 09:00 DDDD0004", "05-17 09:01 EEEE0005"});
    RegistrationWindow w(WindowKind::Personnel);
    w.show();
    bool visibleAfterClose = false;
    // Pressed while the download waits for the reader's first answer.
    QTimer::singleShot(100, &w, [&] {
        QTest::mouseClick(WindowFixture::Key(w, "g"), Qt::LeftButton);
        visibleAfterClose = w.isVisible(); // not closed under the transfer
    });
    QTest::mouseClick(WindowFixture::Key(w, "a"), Qt::LeftButton);
    EXPECT_TRUE(visibleAfterClose);
    // The close finishes once the transfer has stopped: the dialog ends Accepted and no personnel
    // row is written.
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(f.db->scalar("SELECT count(*) FROM gtnhry").toInt(), 0);
}

TEST(RegistrationWindow, CloseKeyDuringRegistrationRegistersNothing)
{
    WindowFixture f;
    // A contact reader answering at once on a scripted port, holding 500 cards.
    auto port = std::make_shared<ScriptedSerialPort>();
    auto next = std::make_shared<int>(0);
    // Answers by the first byte written: a fixed 32-byte reply, a fixed header, and record
    // replies. A 0x04 request resets the counter and falls through to give the first record again.
    port->setAnswer([next](const QByteArray& written) -> QByteArray {
        switch (written.isEmpty() ? 0 : written.at(0)) {
        case 0x30: return QByteArray(32, 'p');
        case 0x55: return QByteArray::fromHex("55000001280000ABCD000000000000");
        case 0x04: *next = 0; [[fallthrough]];
        case 0x00: {
            // After 500 records, every record request gets nine 0xFF bytes.
            if (*next >= 500)
                return QByteArray(9, '\xFF');
            QByteArray record = QByteArray::fromHex("003009170500000000");
            // Each record is the template with bytes 5 to 8 replaced by the counter, lowest byte
            // first; the third record carries 03 00 00 00 there.
            const quint32 card = static_cast<quint32>(++*next);
            for (int i = 0; i < 4; ++i)
                record[5 + i] = static_cast<char>(card >> (8 * i));
            return record;
        }
        default: return {};
        }
        return {};
    });
    // The scripted port is installed as the program's main port, with ComPort set to "3".
    program::Program().MainPort = port;
    program::Program().ComPort = QStringLiteral("3");
    InstantWaits();
    platform::SetClock([] { return QDateTime(QDate(2024, 5, 17), QTime(10, 0)); });

    RegistrationWindow w(WindowKind::Event);
    w.show();
    // The close key is pressed at the first event the registration lets through.
    QTimer::singleShot(0, &w, [&] { QTest::mouseClick(WindowFixture::Key(w, "g"), Qt::LeftButton); });
    QTest::mouseClick(WindowFixture::Key(w, "a"), Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
    // Closing during registration writes none of the 500 cards into the series-0 event table.
    EXPECT_EQ(f.db->scalar("SELECT count(*) FROM gtsjsz WHERE sblb = '0'").toInt(), 0);
}

TEST(RegistrationWindow, EventWindowShowsTheKeyedEventsAsAFixedListUnderFern)
{
    WindowFixture f;
    // Blanks around the stored Fern series still select fixed-list mode.
    f.db->exec("UPDATE gtsys SET sblb = ' Fern시리즈 '");
    f.db->exec("INSERT INTO gtsjsz (nh, sj, sblb) VALUES ('0000CCCC0003', '화재카드', '0')");
    RegistrationWindow w(WindowKind::Event);
    w.show();
    EXPECT_TRUE(w.fixedListMode());
    QStringList visibleKeys;
    for (QAction* action : w.findChild<QToolBar*>("Toolbar1")->actions())
        if (action->isVisible())
            visibleKeys << action->text();
    // Only the return key stays visible, and the log list is hidden.
    EXPECT_EQ(visibleKeys, QStringList{"돌아가기"});
    EXPECT_FALSE(w.findChild<QListView*>("List1")->isVisible());
    auto& grid = WindowFixture::Grid(w);
    EXPECT_EQ(grid.x(), 0);
    // Both sizes are given in twips and converted to pixels through Px.
    EXPECT_EQ(w.width(), platform::Px(5280));
    EXPECT_EQ(w.height(), platform::Px(3432));
    const QStringList headers = ModelHeaders(*grid.model());
    EXPECT_EQ(headers.mid(0, 2), (QStringList{"번호", "이상상황"}));
    EXPECT_TRUE(grid.isColumnHidden(2));
    // Ten rows, the first matching the lowest-id Fern row in gtsjsz.
    EXPECT_EQ(grid.model()->rowCount(), 10);
    EXPECT_EQ(grid.model()->index(0, 1).data().toString(),
              f.db->scalar("SELECT sj FROM gtsjsz WHERE sblb = 'Fern시리즈' ORDER BY id LIMIT 1").toString());
    EXPECT_FALSE(grid.model()->flags(grid.model()->index(0, 0)) & Qt::ItemIsEditable);
    // Writing row 9 updates the highest-id Fern row.
    ASSERT_TRUE(grid.model()->setData(grid.model()->index(9, 1), QStringLiteral("비상")));
    EXPECT_EQ(f.db->scalar("SELECT sj FROM gtsjsz WHERE sblb = 'Fern시리즈' ORDER BY id DESC LIMIT 1").toString(),
              QStringLiteral("비상"));
    // In this mode there is no current id.
    EXPECT_FALSE(w.currentId().isValid());

    // Any other stored series lists the event cards of the series in force.
    f.db->exec("UPDATE gtsys SET sblb = 'Moss시리즈'");
    RegistrationWindow normal(WindowKind::Event);
    EXPECT_FALSE(normal.fixedListMode());
    EXPECT_EQ(ModelColumn(*WindowFixture::Grid(normal).model(), 1), QStringList{"화재카드"});
}

TEST(RegistrationWindow, DownloadKeyChoosesItsPathBySeries)
{
    struct Case {
        WindowKind kind;
        const char* series;
        DownloadRoute route;
    };
    // Thorn selects Frames for Reader and Checkpoint, even with blanks around the name, but Polled
    // for Personnel. Gorse selects Stream, and series '0' gives Polled.
    const Case cases[] = {
        {WindowKind::Reader, "Thorn시리즈", DownloadRoute::Frames},
        {WindowKind::Checkpoint, " Thorn시리즈 ", DownloadRoute::Frames},
        {WindowKind::Personnel, "Thorn시리즈", DownloadRoute::Polled},
        {WindowKind::Event, "Gorse시리즈", DownloadRoute::Stream},
        {WindowKind::Checkpoint, "Gorse시리즈", DownloadRoute::Stream},
        {WindowKind::Reader, "0", DownloadRoute::Polled},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RouteFor(c.kind, QString::fromUtf8(c.series)), c.route) << c.series;
}
