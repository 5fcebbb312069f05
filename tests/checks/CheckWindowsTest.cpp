/*
 * Drives the unordered and multi-day check windows through their toolbars and grids. It covers
 * running a check, the merged route and window cells, colours and tooltips, sorting by
 * double-click, and how print and export follow the grid's order. Print and export are caught by
 * the result-window fixture, and the clock stands on 2024-05-03 10:00. As the tests use them,
 * toolbar position 1 runs the check, 2 prints, 3 exports and 4 clears.
 */
#include "CheckFixture.h"

#include "checks/MultiDayCheckWindow.h"
#include "checks/UnorderedCheckWindow.h"
#include "program/Roles.h"
#include "support/ModelText.h"
#include "support/SheetText.h"

#include <QAction>
#include <QDateEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

using namespace checks;

namespace {

// The top role keeps the run key enabled, and a sort column of -1 starts each test with no
// unordered sort kept from an earlier one.
struct WindowsFixture : ResultWindowFixture {
    WindowsFixture()
    {
        program::Program().UserRole = program::Roles::Top;
        program::Program().UnorderedCheckSortColumn = -1;
    }
};

QStringList Column(const QTableView& grid, int column)
{
    return ModelColumn(*grid.model(), column);
}

QStringList Headers(const QTableView& grid)
{
    return ModelHeaders(*grid.model());
}

// Positions count from 1, as the toolbar's keys are read left to right.
void Press(ResultWindow& w, int position)
{
    w.toolbar()->actions().at(position - 1)->trigger();
}

// Clicks the centre of the cell, then returns the tooltip the grid set for it; an empty text means
// the column shows none.
QString Click(QTableView& grid, int row, int column)
{
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(grid.model()->index(row, column)).center());
    return grid.toolTip();
}

// Two plans of route A (정문, 창고), the later one written first, and one visit
// of 창고 within it.
void TwoMultiDayPlans(WindowsFixture& f)
{
    f.Stops("A", {{"정문", 8}, {"창고", 8}});
    // The later plan is inserted first, so the written order (10-02 before 09-30) differs from the
    // date order that sorting shows.
    f.db->exec("INSERT INTO gtdtjhsz (xlmc, ksrq, jsrq) VALUES ('A', '2024-10-2', '2024-10-5'), ('A', '2024-9-30', '2024-10-1')");
    // 10-03 falls within the plan of 10-02 to 10-05, so only that plan's 창고 is visited.
    f.Record("창고", "2024-10-03 09:00:00", "경비1");
}

} // namespace

TEST(CheckWindows, EmptyResultsShowTheHeadersAndTheRoleRule)
{
    WindowsFixture f;
    // A general user may not run the check, so its key is disabled.
    program::Program().UserRole = program::Roles::General;
    UnorderedCheckWindow unordered;
    unordered.show();
    EXPECT_EQ(unordered.windowTitle(), QStringLiteral("무계획 설치"));
    EXPECT_EQ(Headers(*unordered.grid()),
              (QStringList{"노선명칭", "시작시간", "마감일자", "인원", "장소", "도착시간", "상태"}));
    // Even with no results the grid shows one row, and clicking it yields no tooltip.
    EXPECT_EQ(unordered.grid()->model()->rowCount(), 1);
    EXPECT_TRUE(Click(*unordered.grid(), 0, 4).isEmpty());
    // The start date defaults to the day before the fixture's clock.
    EXPECT_EQ(unordered.findChild<QDateEdit*>("kssjstr")->date(), QDate(2024, 5, 2));
    EXPECT_FALSE(unordered.toolbar()->actions().at(0)->isEnabled());

    MultiDayCheckWindow multiDay;
    multiDay.show();
    EXPECT_EQ(multiDay.windowTitle(), QStringLiteral("멀티데이 계획실시"));
    EXPECT_EQ(Headers(*multiDay.grid()),
              (QStringList{"노선", "시작시간", "마감시간", "장소", "상태", "도착시간", "kssj", "jssj", "인원"}));
    EXPECT_TRUE(multiDay.grid()->isColumnHidden(6));
    EXPECT_TRUE(multiDay.grid()->isColumnHidden(7));
    EXPECT_FALSE(multiDay.toolbar()->actions().at(0)->isEnabled());
    for (int position = 2; position <= 4; ++position)
        EXPECT_TRUE(multiDay.toolbar()->actions().at(position - 1)->isEnabled());
    // Export with nothing to write shows only 기록없음!.
    Press(multiDay, 3);
    EXPECT_EQ(f.env.messages().texts(), QStringList{"기록없음!"});
}

TEST(CheckWindows, UnorderedResultsMergeByRouteAndWindowAndListAndPrintInTheLastSortedOrder)
{
    WindowsFixture f;
    f.Stops("A노선", {{"정문", 8}, {"창고", 8}, {"후문", 8}});
    f.db->exec("INSERT INTO gtwxjhsz (kssj, jssj, xlmc) VALUES ('08:00:00', '10:00:00', 'A노선')");
    f.Record("창고", "2024-05-01 09:00:00", "경비2");
    f.Record("정문", "2024-05-02 09:00:00", "경비1");
    {
        UnorderedCheckWindow w;
        w.show();
        w.findChild<QDateEdit*>("kssjstr")->setDate(QDate(2024, 5, 1));
        w.findChild<QDateEdit*>("jssjstr")->setDate(QDate(2024, 5, 2));
        Press(w, 1);
        QTableView& grid = *w.grid();
        // Three stops on each of the two days in the date range give six rows.
        ASSERT_EQ(grid.model()->rowCount(), 6);
        // One route cell; one start and end cell per window.
        EXPECT_EQ(grid.rowSpan(0, 0), 6);
        EXPECT_EQ(grid.rowSpan(0, 1), 3);
        EXPECT_EQ(grid.rowSpan(3, 2), 3);
        EXPECT_EQ(Column(grid, 1).at(3), QStringLiteral("2024-05-02 08:00:00"));
        EXPECT_FALSE(grid.model()->index(1, 2).data(Qt::BackgroundRole).isValid());
        EXPECT_EQ(grid.model()->index(0, 3).data(Qt::BackgroundRole).value<QColor>(), QColor(0xFF, 0xC0, 0xC0));
        EXPECT_EQ(grid.model()->index(1, 6).data(Qt::BackgroundRole).value<QColor>(), QColor(0x80, 0x80, 0xFF));
        // The tooltip counts rows from 1: the third of six.
        EXPECT_EQ(Click(grid, 2, 4), QStringLiteral("현재 기록3   총 기록수6"));
        EXPECT_TRUE(Click(grid, 2, 3).isEmpty());

        // Before any double-click print follows the grid's route and window order; then the sorted grid.
        Press(w, 2);
        EXPECT_EQ(f.printedLayout, QStringLiteral("DReWxjhss"));
        EXPECT_EQ(f.printed.columns,
                  (QStringList{"시작시간", "마감일자", "노선명칭", "장소", "상태", "도착시간", "인원"}));
        EXPECT_EQ(f.Printed("장소"), (QStringList{"정문", "창고", "후문", "정문", "창고", "후문"}));
        // Double-clicking a cell of the 인원 column sorts by person, with empty ones first and ties
        // by id. That lists the missed rows of 정문 and 후문 on day one and 창고 and 후문 on day two, then
        // 경비1's 정문 and 경비2's 창고, and print then lists places in that order.
        DoubleClick(grid, 0, 3);
        EXPECT_EQ(Column(grid, 3), (QStringList{"", "", "", "", "경비1", "경비2"}));
        Press(w, 2);
        EXPECT_EQ(f.Printed("장소"), (QStringList{"정문", "후문", "창고", "후문", "정문", "창고"}));
        EXPECT_EQ(f.Printed("장소"), Column(grid, 4));
        DoubleClick(grid, 0, 4);
        EXPECT_EQ(Column(grid, 4), (QStringList{"정문", "정문", "창고", "창고", "후문", "후문"}));
        Press(w, 3);
        ASSERT_EQ(f.exported.size(), 1);
        // The start and the end of each window are dates alike; the arrival where there is one.
        const SheetCells book(f.exported.front());
        EXPECT_EQ(book.at("B1").text, QStringLiteral("마감일자"));
        EXPECT_EQ(book.columnKinds('A'), QStringList(6, QStringLiteral("datetime")));
        EXPECT_EQ(book.columnKinds('B'), QStringList(6, QStringLiteral("datetime")));
        EXPECT_EQ(book.columnKinds('F').count(QStringLiteral("datetime")), 2);
        EXPECT_EQ(book.columnKinds('F').count(QStringLiteral("blank")), 4);
        EXPECT_EQ(book.columnKinds('C'), QStringList(6, QStringLiteral("text")));
        // The fourth key empties the results table.
        Press(w, 4);
        EXPECT_TRUE(f.Rows("gtwxjhss", "id").isEmpty());
    }
    // The order outlives the window: a new run lists and prints by place, then id.
    UnorderedCheckWindow again;
    again.show();
    again.findChild<QDateEdit*>("kssjstr")->setDate(QDate(2024, 5, 1));
    again.findChild<QDateEdit*>("jssjstr")->setDate(QDate(2024, 5, 2));
    // Sorted before they are shown: the grid is filled, and its columns fitted, once.
    QSignalSpy shown(again.grid()->model(), &QAbstractItemModel::modelReset);
    Press(again, 1);
    EXPECT_EQ(shown.count(), 1);
    EXPECT_EQ(Column(*again.grid(), 4), (QStringList{"정문", "정문", "창고", "창고", "후문", "후문"}));
    Press(again, 2);
    EXPECT_EQ(f.Printed("장소"), Column(*again.grid(), 4));
    // Within one place ties go by id, so day one's 정문 comes before day two's.
    EXPECT_EQ(f.Printed("시작시간").at(0), QStringLiteral("2024-05-01 08:00:00"));
}

TEST(CheckWindows, MultiDayResultsSortByTheHiddenDayKeysAndPrintInThatOrder)
{
    WindowsFixture f;
    TwoMultiDayPlans(f);
    MultiDayCheckWindow w;
    w.show();
    Press(w, 1);
    QTableView& grid = *w.grid();
    // Two stops on each of the two plans.
    ASSERT_EQ(grid.model()->rowCount(), 4);
    EXPECT_EQ(Column(grid, 1), (QStringList{"2024-10-02", "2024-10-02", "2024-09-30", "2024-09-30"}));
    // The hidden day key is the start day written without separators, which sorts as text in date
    // order.
    EXPECT_EQ(Column(grid, 6).at(0), QStringLiteral("20241002"));
    EXPECT_EQ(grid.rowSpan(0, 0), 4);
    EXPECT_EQ(grid.rowSpan(0, 1), 2);
    EXPECT_EQ(grid.model()->index(1, 4).data().toString(), QStringLiteral("실시간 점검"));
    EXPECT_EQ(grid.model()->index(1, 8).data(Qt::BackgroundRole).value<QColor>(), QColor(0x80, 0x80, 0xFF));
    EXPECT_FALSE(grid.model()->index(1, 2).data(Qt::BackgroundRole).isValid());
    EXPECT_EQ(Click(grid, 2, 5), QStringLiteral("현재 기록3   전체 기록4"));
    EXPECT_TRUE(Click(grid, 2, 8).isEmpty());

    Press(w, 2);
    EXPECT_EQ(f.printedLayout, QStringLiteral("DReDtjhss"));
    EXPECT_EQ(f.Printed("시작시간"), (QStringList{"2024-10-02", "2024-10-02", "2024-09-30", "2024-09-30"}));
    // Sorting by the start column orders by the hidden day keys, bringing 09-30 first.
    DoubleClick(grid, 0, 1);
    EXPECT_EQ(Column(grid, 1), (QStringList{"2024-09-30", "2024-09-30", "2024-10-02", "2024-10-02"}));
    Press(w, 2);
    EXPECT_EQ(f.Printed("시작시간"), (QStringList{"2024-09-30", "2024-09-30", "2024-10-02", "2024-10-02"}));
    EXPECT_EQ(f.Printed("장소"), (QStringList{"정문", "창고", "정문", "창고"}));
    Press(w, 3);
    ASSERT_EQ(f.exported.size(), 1);
    // First and last day are dates alike, the arrival a date and time.
    const SheetCells book(f.exported.front());
    EXPECT_EQ(book.at("C1").text, QStringLiteral("마감시간"));
    EXPECT_EQ(book.columnKinds('B'), QStringList(4, QStringLiteral("date")));
    EXPECT_EQ(book.columnKinds('C'), QStringList(4, QStringLiteral("date")));
    // After the sort, the visited 창고 of the plan of 10-02 is the fourth row, the only one with an
    // arrival.
    EXPECT_EQ(book.columnKinds('F'), (QStringList{"blank", "blank", "blank", "datetime"}));
    EXPECT_EQ(book.columnKinds('A'), QStringList(4, QStringLiteral("text")));
}

// Print and export follow the grid's sort of this opening only: the next
// opening asks for no order until its grid is sorted, by the person too.
TEST(CheckWindows, MultiDayPrintStartsUnorderedAtEveryOpening)
{
    WindowsFixture f;
    TwoMultiDayPlans(f);
    {
        MultiDayCheckWindow w;
        w.show();
        Press(w, 1);
        DoubleClick(*w.grid(), 0, 3);
        Press(w, 2);
        EXPECT_EQ(f.Printed("장소"), (QStringList{"정문", "정문", "창고", "창고"}));
        // Clearing the results ends this opening; the next window runs afresh.
        Press(w, 4);
    }
    MultiDayCheckWindow again;
    again.show();
    Press(again, 1);
    Press(again, 2);
    // Unlike the unordered window, no sort carries over: print follows the written order.
    EXPECT_EQ(f.Printed("장소"), (QStringList{"정문", "창고", "정문", "창고"}));
    // Sorting by person puts the three empty ones first in id order, then 경비1's row, which gives
    // start days 10-02, 09-30, 09-30, 10-02.
    DoubleClick(*again.grid(), 0, 8);
    EXPECT_EQ(Column(*again.grid(), 8), (QStringList{"", "", "", "경비1"}));
    Press(again, 2);
    EXPECT_EQ(f.Printed("시작시간"), (QStringList{"2024-10-02", "2024-09-30", "2024-09-30", "2024-10-02"}));
    EXPECT_EQ(f.Printed("인원"), Column(*again.grid(), 8));
}

// A run lists its rows in the order written whatever the grid was sorted by
// before, and print and export come in that order with it.
TEST(CheckWindows, MultiDayRunAfterASortPrintsAndExportsAsTheGridLists)
{
    WindowsFixture f;
    TwoMultiDayPlans(f);
    MultiDayCheckWindow w;
    w.show();
    Press(w, 1);
    QTableView& grid = *w.grid();
    DoubleClick(grid, 0, 3);
    ASSERT_EQ(Column(grid, 3), (QStringList{"정문", "정문", "창고", "창고"}));
    // Running again replaces the rows and drops the sort made before.
    Press(w, 1);
    const QStringList written{"정문", "창고", "정문", "창고"};
    EXPECT_EQ(Column(grid, 3), written);
    Press(w, 2);
    EXPECT_EQ(f.Printed("장소"), written);
    Press(w, 3);
    ASSERT_EQ(f.exported.size(), 1);
    const SheetCells book(f.exported.front());
    EXPECT_EQ(book.at("D1").text, QStringLiteral("장소"));
    QStringList exported;
    // Row 1 holds the captions, so the four results are rows 2 to 5.
    for (int row = 2; row <= 5; ++row)
        exported << book.at(QStringLiteral("D%1").arg(row)).text;
    EXPECT_EQ(exported, written);
}
