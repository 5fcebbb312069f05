// The records window's keys beyond the download: its filter lists, the role
// rule, deleting, sorting with print and export, and the hand-over to the map
// replay and the charts.

#include "map/MapReplayWindow.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/ReportPrinter.h"
#include "program/ProgramState.h"
#include "program/WindowOpener.h"
#include "records/RecordGridModel.h"
#include "records/RecordsReport.h"
#include "records/RecordsWindow.h"
#include "shell/WindowCatalog.h"
#include "support/GridCells.h"
#include "support/InstantWaits.h"
#include "support/QtPrinters.h"
#include "support/ReaderSimulator.h"
#include "support/ScriptedSerialPort.h"
#include "support/TestEnvironment.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QProcess>
#include <QSet>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

using records::RecordsWindow;

namespace {

constexpr int Port = 6;

struct Window {
    TestEnvironment env;
    std::shared_ptr<platform::Database> db = env.open();
    std::unique_ptr<RecordsWindow> window;
    std::unique_ptr<ReaderSimulator> sim; // the reader of OpenAndDownloadThree

    explicit Window(const QString& series = QStringLiteral("0"), const QString& role = QStringLiteral("최고관리자"))
    {
        program::Program().CurrentSeries = series;
        program::Program().UserRole = role;
        program::Program().ComPort = QString::number(Port);
        platform::SetClock([] { return QDateTime(QDate(2024, 5, 17), QTime(9, 0)); });
    }
    ~Window()
    {
        program::SetWindowOpener(WindowCatalog::OpenModal);
        platform::SetReportPreviewHook({});
        platform::SetDesktopOpener({});
    }
    void Add(const char* nh, const char* place, const char* time = "2024-05-17 08:00:00", const char* series = "0")
    {
        db->exec(QStringLiteral("INSERT INTO gtmain (nh, ry, dd, xjsj, bhsx, sj, sblb) VALUES (?, '김', ?, ?, '본관', '없음', ?)"),
                 {QString::fromUtf8(nh), QString::fromUtf8(place), QString::fromUtf8(time), QString::fromUtf8(series)});
    }
    void Open(std::unique_ptr<platform::SerialPort> port = nullptr)
    {
        window = std::make_unique<RecordsWindow>(nullptr, std::move(port));
        window->show();
    }
    QToolButton* Key(const char* key) { return window->findChild<QToolButton*>(QString::fromLatin1(key)); }
    void Press(const char* key) { window->RunKey(QString::fromLatin1(key)); }
    QTableView* Grid() { return window->findChild<QTableView*>(QStringLiteral("MSHFlexGrid1")); }
    // Card code and row number of every listed row.
    QStringList Listed()
    {
        records::RecordGridModel& grid = window->grid();
        QStringList rows;
        for (int row = 0; row < grid.dataRows(); ++row)
            rows << grid.data(grid.index(row, 2)).toString() + QLatin1Char('/') + grid.headerData(row, Qt::Vertical).toString();
        return rows;
    }
    QStringList Stored()
    {
        QStringList names;
        platform::Statement st = db->prepare(QStringLiteral("SELECT nh FROM gtmain ORDER BY id"));
        while (st.step())
            names << st.text(0);
        return names;
    }
    // Opens the window and downloads three records of the stream reader
    // (cards 0000A001 to 0000A003 at 08:00, 08:10 and 08:20).
    bool OpenAndDownloadThree()
    {
        sim = std::make_unique<ReaderSimulator>(QStringLiteral("kind stream\nreader 2B01\nrecord 05-17 08:00 0000A001\n"
                                                               "record 05-17 08:10 0000A002\nrecord 05-17 08:20 0000A003\n"));
        if (!sim->started())
            return false;
        sim->useAsPort(Port);
        Open();
        QTest::mouseClick(Key("a"), Qt::LeftButton);
        return QTest::qWaitFor([&] { return window->grid().dataRows() == 3; }, 5000);
    }
    // The card codes print and export deliver, in their order.
    QStringList PrintedCards()
    {
        QStringList cards;
        for (const QVariantList& row : window->printRows().rows)
            cards << row.value(2).toString();
        return cards;
    }
    QComboBox* Combo(const char* name) { return window->findChild<QComboBox*>(QString::fromLatin1(name)); }
    static QStringList Items(QComboBox* combo)
    {
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        return items;
    }
};

// The texts of one column of an exported sheet, row by row (the header first).
QStringList ExportedColumn(const QString& path, QChar column)
{
    const auto entry = [&](const char* name) {
        QProcess unzip;
        unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, QString::fromLatin1(name)});
        unzip.waitForFinished();
        return unzip.readAllStandardOutput();
    };
    QStringList strings;
    QXmlStreamReader s(entry("xl/sharedStrings.xml"));
    while (!s.atEnd())
        if (s.readNext() == QXmlStreamReader::StartElement && s.name() == QLatin1String("t"))
            strings << s.readElementText();
    QStringList texts;
    QXmlStreamReader r(entry("xl/worksheets/sheet1.xml"));
    bool wanted = false, shared = false;
    while (!r.atEnd()) {
        if (r.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (r.name() == QLatin1String("c")) {
            wanted = r.attributes().value("r").startsWith(column);
            shared = r.attributes().value("t") == QLatin1String("s");
        } else if (r.name() == QLatin1String("v") && wanted) {
            const QString v = r.readElementText();
            texts << (shared ? strings.value(v.toInt()) : v);
        }
    }
    return texts;
}

} // namespace

TEST(RecordsWindowKeys, CaptionsFiltersAndTheRoleRule)
{
    for (const QString& role : {QStringLiteral(" 일반관리자 "), QStringLiteral("중간관리자")}) {
        SCOPED_TRACE(role.toStdString());
        const bool general = role.trimmed() == QStringLiteral("일반관리자");
        Window w(QStringLiteral("Gorse시리즈"), role);
        InstantWaits();
        auto owned = std::make_unique<ScriptedSerialPort>();
        ScriptedSerialPort& port = *owned;
        w.Open(std::move(owned));

        const char* keys[] = {"a", "b", "c", "d", "h", "i", "e", "f", "g"};
        const QStringList captions = {"다운로드", "검색하기", "기록 삭제", "전부 삭제", "전자지도", "지도분석",
                                      "출력하기 ", "엑설전환", "돌아가기"};
        QStringList shown;
        for (QAction* action : w.window->findChild<QToolBar*>(QStringLiteral("Toolbar1"))->actions())
            shown << action->text() + (action->isVisible() ? QString() : QStringLiteral("(hidden)"));
        QStringList expected = captions;
        expected[5] += QStringLiteral("(hidden)");
        EXPECT_EQ(shown, expected);
        // The buttons show the captions as they stand, blanks included.
        EXPECT_EQ(w.Key("e")->text(), captions[6]);
        for (const char* key : keys)
            if (qstrcmp(key, "i") != 0)
                EXPECT_EQ(w.Key(key)->isEnabled(), !(general && (qstrcmp(key, "c") == 0 || qstrcmp(key, "d") == 0))) << key;

        // Each list is usable while its box is ticked; the time box starts ticked.
        auto* place = w.window->findChild<QCheckBox*>(QStringLiteral("Check1"));
        EXPECT_FALSE(place->isChecked());
        EXPECT_TRUE(w.window->findChild<QCheckBox*>(QStringLiteral("Check4"))->isChecked());
        EXPECT_FALSE(w.Combo("Combo1")->isEnabled());
        place->click();
        EXPECT_TRUE(w.Combo("Combo1")->isEnabled());

        // A download that ends gives the keys back, but not the deletes to 일반관리자.
        QTest::mouseClick(w.Key("a"), Qt::LeftButton);
        port.deliver(QByteArray::fromHex("1A2B000000000000"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !w.env.messages().shown().empty(); }, 5000));
        EXPECT_EQ(w.Key("d")->isEnabled(), !general);
        EXPECT_TRUE(w.Key("b")->isEnabled());
    }
}

TEST(RecordsWindowKeys, FilterListsFollowTheSeriesAndTheStoredSeries)
{
    Window w(QStringLiteral("Thorn시리즈"));
    const QString thorn = QStringLiteral("Thorn시리즈");
    for (const char* place : {" 정문 ", "후문", "정문"})
        w.db->exec(QStringLiteral("INSERT INTO gtnhdd (nh, dd, sblb) VALUES ('1', ?, ?)"), {QString::fromUtf8(place), thorn});
    w.db->exec(QStringLiteral("INSERT INTO gtnhdd (nh, dd, sblb) VALUES ('1', '다른계열', '0')"));
    w.db->exec(QStringLiteral("INSERT INTO gtnhry (bh, ry, sblb) VALUES ('0001', '박', ?)"), {thorn});
    w.db->exec(QStringLiteral("INSERT INTO gtbhsz (bh, bhsx, sblb) VALUES ('1', '본관', ?)"), {thorn});
    w.db->exec(QStringLiteral("INSERT INTO gtsjsz (bh, sj, sblb) VALUES ('001', '화재', ?)"), {thorn});
    w.db->exec(QStringLiteral("INSERT INTO gtsjsz (nh, sj, sblb) VALUES ('1', ' 누수 ', '0')"));
    w.Open();
    EXPECT_EQ(Window::Items(w.Combo("Combo1")), (QStringList {"정문", "후문", "정문"}));
    EXPECT_EQ(Window::Items(w.Combo("Combo2")), QStringList {"박"});
    EXPECT_EQ(Window::Items(w.Combo("Combo3")), QStringList {"본관"});
    // Not the stored Fern시리즈: the events of the series "0", whatever the series in force.
    EXPECT_EQ(Window::Items(w.Combo("Combo4")), QStringList {"누수"});
    EXPECT_TRUE(w.Combo("Combo1")->currentText().isEmpty());

    // Returning from the print preview reloads the lists and empties their
    // texts; ticked boxes stay ticked.
    w.db->exec(QStringLiteral("UPDATE gtsys SET sblb = 'Fern시리즈'"));
    w.window->findChild<QCheckBox*>(QStringLiteral("Check5"))->click();
    w.Combo("Combo4")->setEditText(QStringLiteral("화재"));
    const platform::ReportLayout* printed = nullptr;
    platform::SetReportPreviewHook([&](QWidget*, const platform::ReportLayout& layout, const platform::QueryRows&) {
        printed = &layout;
    });
    w.Press("e");
    ASSERT_TRUE(printed);
    EXPECT_EQ(printed->name, QStringLiteral("DReLiulan"));
    EXPECT_EQ(Window::Items(w.Combo("Combo4")).size(), 10);
    EXPECT_EQ(Window::Items(w.Combo("Combo4")).value(3), QStringLiteral("도난"));
    EXPECT_TRUE(w.Combo("Combo4")->currentText().isEmpty());
    EXPECT_TRUE(w.window->findChild<QCheckBox*>(QStringLiteral("Check5"))->isChecked());
}

TEST(RecordsWindowKeys, DeleteOneAndAllWithTheDatabaseRefusing)
{
    Window w;
    w.Add("r1", "정문", "2024-05-17 08:00:00");
    w.Add("r2", "정문", "2024-05-17 07:00:00");
    w.Add("r3", "정문", "2024-05-17 06:00:00");
    w.Add("yesterday", "정문", "2024-05-16 06:00:00");
    w.Open();
    ASSERT_EQ(w.Listed(), (QStringList {"r3/1", "r2/2", "r1/3"}));

    // Cancel deletes nothing; OK deletes the current row, and a gap stays in the numbers.
    w.env.messages().setNextAnswer(platform::MsgAnswer::Cancel);
    w.Press("c");
    EXPECT_EQ(w.Stored().size(), 4);
    w.Grid()->setCurrentIndex(w.window->grid().index(1, 0));
    w.Press("c");
    EXPECT_EQ(w.env.messages().shown().back().text, QStringLiteral("이 기록을 삭제하시겠습니까?"));
    EXPECT_EQ(w.env.messages().shown().back().buttons, platform::MsgButtons::OkCancel);
    EXPECT_EQ(w.Listed(), (QStringList {"r3/1", "r1/3"}));
    EXPECT_EQ(w.Stored(), (QStringList {"r1", "r3", "yesterday"}));

    // Refused: the row stays listed and the user is told; "전부 삭제" deletes none.
    w.db->exec(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON gtmain WHEN OLD.nh = 'r1' "
                              "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    w.env.messages().clear();
    w.Grid()->setCurrentIndex(w.window->grid().index(1, 0));
    w.Press("c");
    w.Press("d");
    EXPECT_EQ(w.env.messages().texts(),
              (QStringList {"이 기록을 삭제하시겠습니까?", "기록을 삭제하지 못했습니다. 아무것도 지우지 않았습니다.",
                            "전부 기록을 삭제하시겠습니까?", "기록을 삭제하지 못했습니다. 아무것도 지우지 않았습니다."}));
    EXPECT_EQ(w.Listed(), (QStringList {"r3/1", "r1/3"}));
    EXPECT_EQ(w.Stored(), (QStringList {"r1", "r3", "yesterday"}));

    // Allowed: exactly the listed rows go, and nothing is left to hand on.
    w.db->exec(QStringLiteral("DROP TRIGGER refuse"));
    w.Press("d");
    EXPECT_EQ(w.Stored(), QStringList {"yesterday"});
    EXPECT_EQ(w.window->grid().layout(), records::RecordGridModel::Layout::Empty);
    EXPECT_EQ(w.window->grid().headerData(0, Qt::Vertical).toString(), QString());
    EXPECT_TRUE(program::Program().HandOverQuery.sql.isEmpty());
    w.env.messages().clear();
    w.Press("h");
    EXPECT_EQ(w.env.messages().texts(), QStringList {"먼저 검색하세요"});
    EXPECT_EQ(w.env.messages().shown()[0].title, std::nullopt);
    w.Press("i");
    EXPECT_EQ(w.env.messages().texts().last(), QStringLiteral("먼제 데이터를 검색하세요"));
    EXPECT_TRUE(w.window->isVisible());
}

TEST(RecordsWindowKeys, TheChartsKeyIsShownWhereTheInstallationShowsEveryMenu)
{
    Window w;
    program::Program().Menus = platform::ShownMenus::All;
    w.Add("first", "정문");
    QStringList opened;
    program::SetWindowOpener([&](const QString& name, QWidget*) { opened << name; });
    w.Open();
    QToolButton* charts = w.Key("i");
    ASSERT_TRUE(charts);
    EXPECT_TRUE(charts->isVisible());
    EXPECT_EQ(charts->text(), QStringLiteral("지도분석"));
    // Every key stays on the toolbar, none in its overflow.
    for (const char* key : {"a", "b", "c", "d", "h", "e", "f", "g"})
        EXPECT_TRUE(w.Key(key)->isVisible()) << key;
    QTest::mouseClick(charts, Qt::LeftButton);
    EXPECT_EQ(opened, QStringList {QStringLiteral("FrmTxFx")});
}

TEST(RecordsWindowKeys, DeletingTheOnlyRowEmptiesTheGrid)
{
    Window w;
    w.Add("only", "정문");
    w.Open();
    w.Press("c");
    EXPECT_TRUE(w.Stored().isEmpty());
    EXPECT_EQ(w.window->grid().layout(), records::RecordGridModel::Layout::Empty);
    EXPECT_TRUE(program::Program().HandOverQuery.sql.isEmpty());
}

TEST(RecordsWindowKeys, AfterASortPrintAndExportDeliverTheGridsRowsInItsOrder)
{
    // Rows of the series stored earlier, whose places sort first.
    Window w(QStringLiteral("Gorse시리즈"));
    for (const char* nh : {"earlier1", "earlier2"})
        w.Add(nh, "가", "2024-05-17 08:00:00", "Gorse시리즈");
    w.db->exec(QStringLiteral("INSERT INTO gtnhdd (nh, dd, sblb) VALUES ('00000000A001', '다', 'Gorse시리즈')"));
    w.db->exec(QStringLiteral("INSERT INTO gtnhdd (nh, dd, sblb) VALUES ('00000000A002', '나', 'Gorse시리즈')"));
    ASSERT_TRUE(w.OpenAndDownloadThree());

    // A double-click on the "장소" column: the three rows just stored, by place.
    QTableView* grid = w.Grid();
    const int placeColumn = 3;
    const QPoint cell = grid->visualRect(w.window->grid().index(0, placeColumn)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell);
    const QStringList byPlace = {"00000000A002/1", "00000000A001/2", "00000000A003/3"};
    EXPECT_EQ(w.Listed(), byPlace);

    QStringList printed;
    platform::SetReportPreviewHook([&](QWidget*, const platform::ReportLayout&, const platform::QueryRows& rows) {
        const int place = static_cast<int>(rows.columns.indexOf(QStringLiteral("장소")));
        for (const QVariantList& row : rows.rows)
            printed << row.value(place).toString();
    });
    w.Press("e");
    const QStringList inGridOrder = {"나", "다", "확인요망 장소"};
    EXPECT_EQ(printed, inGridOrder);

    QString exported;
    platform::SetDesktopOpener([&](const QString& path) {
        exported = path;
        return true;
    });
    w.Press("f");
    ASSERT_FALSE(exported.isEmpty());
    EXPECT_EQ(ExportedColumn(exported, QLatin1Char('D')), QStringList {"장소"} + inGridOrder);

    // A double-click on a hidden or unmapped column changes nothing; one on
    // a heading sorts by its column; a new search orders by id again.
    w.window->SortByColumn(8);
    EXPECT_EQ(w.Listed(), byPlace);
    DoubleClickHeading(*grid, 2);
    EXPECT_EQ(w.Listed(), (QStringList {"00000000A001/1", "00000000A002/2", "00000000A003/3"}));
    EXPECT_EQ(w.PrintedCards(), (QStringList {"00000000A001", "00000000A002", "00000000A003"}));
    w.Press("b");
    EXPECT_EQ(w.PrintedCards(), w.Stored());
}

// A sort orders the rows listed and reads none anew: after a delete in the
// download view the next newest row of the series stays out, and print and
// export deliver the grid's rows in its order.
TEST(RecordsWindowKeys, ASortAfterADeleteKeepsToTheRowsListed)
{
    Window w(QStringLiteral("Gorse시리즈"));
    w.Add("earlier", "가", "2024-05-17 08:00:00", "Gorse시리즈");
    ASSERT_TRUE(w.OpenAndDownloadThree());
    // Before any sort print delivers the stored rows newest first.
    EXPECT_EQ(w.PrintedCards(), (QStringList {"00000000A003", "00000000A002", "00000000A001"}));

    w.Press("c"); // the current row: the first listed, 08:00
    EXPECT_EQ(w.Listed(), (QStringList {"00000000A002/2", "00000000A003/3"}));
    EXPECT_EQ(w.PrintedCards(), (QStringList {"00000000A003", "00000000A002"}));
    w.window->SortByColumn(2); // 센서번호
    EXPECT_EQ(w.Listed(), (QStringList {"00000000A002/1", "00000000A003/2"}));
    EXPECT_EQ(w.PrintedCards(), (QStringList {"00000000A002", "00000000A003"}));
}

// A search capped at 10,000 rows: a delete and a sort bring in none of the
// rows beyond the cap; numbers sort by their value.
TEST(RecordsWindowKeys, ASortOfACappedSearchKeepsToTheRowsListed)
{
    Window w;
    {
        platform::Transaction tx(w.db);
        for (int i = 1; i <= records::SearchRowLimit + 2; ++i)
            w.Add(QByteArray::number(i).constData(), i % 3 == 0 ? "100" : i % 3 == 1 ? "9" : "10");
        tx.commit();
    }
    w.Open();
    ASSERT_EQ(w.window->grid().dataRows(), records::SearchRowLimit);
    w.Press("c");
    ASSERT_FALSE(w.Stored().contains(QStringLiteral("1")));

    w.window->SortByColumn(3); // 장소
    records::RecordGridModel& grid = w.window->grid();
    ASSERT_EQ(grid.dataRows(), records::SearchRowLimit - 1);
    QStringList places;
    QSet<QString> cards;
    for (int row = 0; row < grid.dataRows(); ++row) {
        if (places.isEmpty() || places.last() != grid.data(grid.index(row, 3)).toString())
            places << grid.data(grid.index(row, 3)).toString();
        cards.insert(grid.data(grid.index(row, 2)).toString());
    }
    EXPECT_EQ(places, (QStringList {"9", "10", "100"}));
    for (const QString& outside : {QStringLiteral("1"), QString::number(records::SearchRowLimit + 1),
                                   QString::number(records::SearchRowLimit + 2)})
        EXPECT_FALSE(cards.contains(outside)) << outside.toStdString();
    // Within a place the rows keep the order of their ids.
    EXPECT_EQ(grid.data(grid.index(0, 2)).toString(), QStringLiteral("4"));

    const platform::QueryRows printed = w.window->printRows();
    ASSERT_EQ(printed.rows.size(), static_cast<size_t>(grid.dataRows()));
    for (int row = 0; row < grid.dataRows(); row += 997)
        EXPECT_EQ(printed.rows[static_cast<size_t>(row)].value(2).toString(), grid.data(grid.index(row, 2)).toString());
}

TEST(RecordsWindowKeys, TheMapReplayAndTheChartsGetTheLastQuery)
{
    for (const char* key : {"h", "i"}) {
        Window w;
        w.Add("first", "정문", "2024-05-17 08:00:00");
        w.Add("second", "후문", "2024-05-17 07:00:00");
        QStringList opened;
        program::SetWindowOpener([&](const QString& name, QWidget*) {
            opened << name;
            // The records window has closed before the other window opens.
            EXPECT_FALSE(w.window->isVisible());
        });
        w.Open();
        w.Press(key);
        EXPECT_EQ(opened, QStringList {qstrcmp(key, "h") == 0 ? QStringLiteral("FrmDtys") : QStringLiteral("FrmTxFx")});
        EXPECT_EQ(w.window->result(), QDialog::Accepted);

        if (qstrcmp(key, "h") == 0) {
            // The replay opens on the first row of the handed query (oldest stored first).
            maps::MapReplayWindow replay;
            EXPECT_EQ(replay.windowTitle(), QStringLiteral("전자지도 시범"));
            QStringList fields;
            for (const char* name : {"Text1", "Text2", "Text3", "Text4", "Text5"})
                fields << replay.findChild<QLineEdit*>(name)->text();
            EXPECT_EQ(fields, (QStringList {"김", "정문", "2024-05-17 08:00:00", "first", "본관"}));
        }
    }
}
