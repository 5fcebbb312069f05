/*
 * Drives OrderedCheckWindow through its toolbar buttons and named child widgets, against a fixture
 * of two routes over two days, and checks what the grid lists after a run, a search, a sort, a
 * print and an export. RunCheck fills in the planned days and presses the first button.
 * FilterByTime ticks the time box and sets its bounds. Button finds a toolbar action by its
 * one-based position. The filter, its order and the sort column live in program::Program(), so
 * they outlive a window; the fixture clears them first, and the last two tests depend on them
 * carrying over into the next window.
 */
#include "CheckFixture.h"

#include "checks/OrderedCheckWindow.h"
#include "platform/Clock.h"
#include "program/Roles.h"
#include "support/ResultWindowOutput.h"
#include "support/SheetText.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QTableView>
#include <QTest>
#include <QTimeEdit>
#include <QToolBar>

#include <gtest/gtest.h>

#include <memory>

using namespace checks;

namespace {

// Two routes over two days: 8 result rows, of which those at the store are missed.
struct OrderedWindowFixture : ResultWindowFixture {
    // Planned times are each route's start plus the running travel minutes: 08:00 at 정문 and 08:10
    // at 창고, then 09:00 at 후문 and 09:10 at 정문, on each day.
    OrderedWindowFixture()
    {
        // Program() state outlives every window and every fixture, so the filter, order and sort
        // column left by an earlier test are cleared here.
        program::Program().OrderedCheckFilter = {};
        program::Program().OrderedCheckOrder = {};
        program::Program().OrderedCheckSortColumn = -1;
        Stops("정문순찰", {{"정문", 10}, {"창고", 5}});
        Stops("후문순찰", {{"후문", 10}, {"정문", 5}});
        db->exec("INSERT INTO gtyxjhsz (kssj, xlmc) VALUES ('08:00:00', '정문순찰'), ('09:00:00', '후문순찰')");
        // Each day has 정문 at 08:01 and the second route's stops exactly at 09:00 and 09:10, but
        // nothing at 창고, which gives the two 미순찰 rows.
        for (const char* day : {"2024-05-01", "2024-05-02"}) {
            Record("정문", QStringLiteral("%1 08:01:00").arg(day), "김철수");
            Record("후문", QStringLiteral("%1 09:00:00").arg(day), "이영희");
            Record("정문", QStringLiteral("%1 09:10:00").arg(day), "이영희");
        }
        // These three places fill DataCombo2; the first test counts them, and the reopening test
        // removes one.
        db->exec("INSERT INTO gtnhdd (nh, dd, sblb) VALUES ('1', '정문', '0'), ('2', '창고', '0'), ('3', '후문', '0')");
    }
};

// Positions are one-based and follow the toolbar order as the tests use it: 1 runs the check, 2
// searches, 3 prints, 4 exports and 5 closes.
QAction* Button(ResultWindow& w, int position)
{
    return w.toolbar()->actions().at(position - 1);
}

// ksjh and jsjh span May 1 to May 2, the days of the fixture's records, and wcsj is set to 00:05
// before the first button is pressed.
void RunCheck(OrderedCheckWindow& w)
{
    w.findChild<QDateEdit*>("ksjh")->setDate(QDate(2024, 5, 1));
    w.findChild<QDateEdit*>("jsjh")->setDate(QDate(2024, 5, 2));
    w.findChild<QTimeEdit*>("wcsj")->setTime(QTime(0, 5));
    Button(w, 1)->trigger();
}

// Ticks "시간" with the planned times from `from` to `to`.
void FilterByTime(OrderedCheckWindow& w, const QDateTime& from, const QDateTime& to)
{
    // Ticking sj puts the four date and time fields in force; both bounds are included, as the
    // 08:00 and 09:10 rows of the search test show.
    w.findChild<QCheckBox*>("sj")->setChecked(true);
    w.findChild<QDateEdit*>("ksrq")->setDate(from.date());
    w.findChild<QTimeEdit*>("kssjstr")->setTime(from.time());
    w.findChild<QDateEdit*>("jsrq")->setDate(to.date());
    w.findChild<QTimeEdit*>("jssjstr")->setTime(to.time());
}

} // namespace

// A fresh fixture per role keeps one role's state from reaching the next; only Roles::General gets
// a disabled run button.
TEST(OrderedCheckWindow, OpensOnTheLastRunsRowsWithItsControlsAndRoleRule)
{
    for (const QString& role : program::Roles::All()) {
        OrderedWindowFixture f;
        program::Program().UserRole = role;
        OrderedCheckWindow w;
        w.show();
        EXPECT_EQ(w.windowTitle(), QStringLiteral("순서별 계획설정"));
        QStringList captions;
        for (QAction* action : w.toolbar()->actions())
            captions << action->text();
        EXPECT_EQ(captions, (QStringList{"계획분선", "검색하기", "출력하기", "엑셀전환", "돌아가기"}));
        EXPECT_EQ(Button(w, 1)->isEnabled(), role != program::Roles::General);
        for (int position = 2; position <= 5; ++position)
            EXPECT_TRUE(Button(w, position)->isEnabled());
        EXPECT_EQ(w.findChild<QDateEdit*>("ksjh")->date(), QDate(2024, 5, 2));
        EXPECT_EQ(w.findChild<QDateEdit*>("jsjh")->date(), QDate(2024, 5, 3));
        EXPECT_EQ(w.findChild<QTimeEdit*>("wcsj")->time().minute(), 30);
        EXPECT_EQ(w.findChild<QTimeEdit*>("kssjstr")->time(), QTime(16, 54, 55));
        // Combo1 shows 정시순찰 but stays disabled while its box zt is unticked; the reopening test
        // sees it enabled once zt is in force.
        EXPECT_EQ(w.findChild<QComboBox*>("Combo1")->currentText(), QStringLiteral("정시순찰"));
        EXPECT_FALSE(w.findChild<QComboBox*>("Combo1")->isEnabled());
        EXPECT_EQ(w.findChild<QComboBox*>("DataCombo2")->count(), 3);
        EXPECT_FALSE(w.findChild<QGroupBox*>("Frame3")->isVisible());

        // An empty result table: the header row of seven columns, one empty row, no tooltip.
        const QTableView& grid = *w.grid();
        ASSERT_EQ(grid.model()->columnCount(), 7);
        EXPECT_EQ(grid.model()->headerData(4, Qt::Horizontal).toString(), QStringLiteral("도착시간"));
        EXPECT_EQ(grid.model()->rowCount(), 1);
        // With no record in the grid there is nothing to count, so a click on the blank row's cell
        // leaves the tooltip empty.
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(grid.model()->index(0, 2)).center());
        EXPECT_TRUE(grid.toolTip().isEmpty());
    }
}

TEST(OrderedCheckWindow, ARunListsEveryRowByPlannedTimeColouredMergedAndWithItsTooltip)
{
    OrderedWindowFixture f;
    OrderedCheckWindow w;
    w.show();
    // Filters ticked before a run do not narrow what the run lists.
    w.findChild<QCheckBox*>("zt")->setChecked(true);
    RunCheck(w);
    EXPECT_TRUE(f.env.messages().shown().empty());
    EXPECT_FALSE(w.findChild<QGroupBox*>("Frame3")->isVisible());
    EXPECT_TRUE(Button(w, 1)->isEnabled());
    const QTableView& grid = *w.grid();
    // Eight rows come from two routes, two stops and two days, ordered by planned time across both
    // routes.
    ASSERT_EQ(grid.model()->rowCount(), 8);
    EXPECT_EQ(OrderedWindowFixture::Column(grid, 1),
              (QStringList{"2024-05-01 08:00:00", "2024-05-01 08:10:00", "2024-05-01 09:00:00", "2024-05-01 09:10:00",
                           "2024-05-02 08:00:00", "2024-05-02 08:10:00", "2024-05-02 09:00:00", "2024-05-02 09:10:00"}));
    EXPECT_EQ(OrderedWindowFixture::Column(grid, 5).count(QStringLiteral("미순찰")), 2);

    // The route column merges neighbours and is never coloured; the state colours the rest.
    EXPECT_EQ(grid.rowSpan(0, 0), 2);
    // Rows 2 and 3 are 후문순찰 on May 1, merged just as rows 0 and 1 are for 정문순찰; every row has a
    // different planned time, so column 1 never spans.
    EXPECT_EQ(grid.rowSpan(2, 0), 2);
    EXPECT_EQ(grid.rowSpan(0, 1), 1);
    EXPECT_FALSE(grid.model()->index(1, 0).data(Qt::BackgroundRole).isValid());
    // Row 1 is the missed 창고 visit at 08:10 and takes 0xFFC0C0 in columns 1 to 5; row 0, on time
    // at 정문, takes 0x8080FF.
    for (int c = 1; c <= 5; ++c) {
        EXPECT_EQ(grid.model()->index(1, c).data(Qt::BackgroundRole).value<QColor>(), QColor(0xFF, 0xC0, 0xC0));
        EXPECT_EQ(grid.model()->index(0, c).data(Qt::BackgroundRole).value<QColor>(), QColor(0x80, 0x80, 0xFF));
    }

    auto click = [&grid](int row, int column) {
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(grid.model()->index(row, column)).center());
        return grid.toolTip();
    };
    // The tooltip counts rows from one, so grid row 3 reads 기록4 out of 8; a click in the route
    // column gives no tooltip.
    EXPECT_EQ(click(3, 3), QStringLiteral("현재 기록4   총 기록수8"));
    EXPECT_TRUE(click(4, 0).isEmpty());
}

TEST(OrderedCheckWindow, SearchFiltersByBoundValuesAndRunMessagesEndWithTheList)
{
    OrderedWindowFixture f;
    OrderedCheckWindow w;
    w.show();
    RunCheck(w);

    // With dd on 정문 and a time range of May 1 08:00 to 09:10, only May 1's two visits to 정문 are
    // left: 정문순찰 at 08:00 and 후문순찰 at 09:10, both on a bound.
    w.findChild<QCheckBox*>("dd")->setChecked(true);
    w.findChild<QComboBox*>("DataCombo2")->setCurrentText(QStringLiteral("정문"));
    FilterByTime(w, QDateTime(QDate(2024, 5, 1), QTime(8, 0)), QDateTime(QDate(2024, 5, 1), QTime(9, 10)));
    Button(w, 2)->trigger();
    EXPECT_EQ(OrderedWindowFixture::Column(*w.grid(), 1), (QStringList{"2024-05-01 08:00:00", "2024-05-01 09:10:00"}));

    // A value with a quote is a value, not SQL.
    w.findChild<QCheckBox*>("ry")->setChecked(true);
    // The quoted text is added to DataCombo3 and index 0 is chosen; the search finds no row, so
    // the grid shows only the blank row of an empty result.
    w.findChild<QComboBox*>("DataCombo3")->addItem(QStringLiteral("x' OR '1'='1"));
    w.findChild<QComboBox*>("DataCombo3")->setCurrentIndex(0);
    Button(w, 2)->trigger();
    EXPECT_EQ(w.grid()->model()->rowCount(), 1);
    EXPECT_TRUE(OrderedWindowFixture::Column(*w.grid(), 0).join(QString()).isEmpty());

    // A run that ends at a route without stops keeps the filter and says so.
    f.db->exec("INSERT INTO gtyxjhsz (kssj, xlmc) VALUES ('10:00:00', '없는노선')");
    // Unticking ry leaves dd and the time range in force. The run finishes 정문순찰 and 후문순찰 on both
    // days before stopping at 없는노선, and the kept filter narrows those eight rows to the same two.
    w.findChild<QCheckBox*>("ry")->setChecked(false);
    Button(w, 2)->trigger();
    RunCheck(w);
    EXPECT_EQ(f.env.messages().texts(), QStringList{"노선설정을 하지 않음"});
    EXPECT_EQ(w.grid()->model()->rowCount(), 2);
}

// Both parts share one fixture: inside the block a filtered window is sorted, printed, exported
// and closed, and afterwards a new window must show the filter and order left behind.
TEST(OrderedCheckWindow, ADoubleClickSortsTheGridAndPrintAndExportFollowWithTheFilterThatOutlivesTheWindow)
{
    OrderedWindowFixture f;
    {
        OrderedCheckWindow w;
        w.show();
        RunCheck(w);
        w.findChild<QCheckBox*>("zt")->setChecked(true);
        w.findChild<QComboBox*>("Combo1")->setCurrentText(QStringLiteral("정시순찰"));
        // zt on 정시순찰 drops the two missed 창고 rows, leaving six.
        Button(w, 2)->trigger();
        QTableView& grid = *w.grid();
        ASSERT_EQ(grid.model()->rowCount(), 6);
        // A double-click on a cell of column 3 sorts by place, putting the four 정문 rows before the
        // two 후문 rows.
        DoubleClick(grid, 2, 3);
        EXPECT_EQ(OrderedWindowFixture::Column(grid, 3),
                  (QStringList{"정문", "정문", "정문", "정문", "후문", "후문"}));

        Button(w, 3)->trigger();
        // Print takes the grid's current rows in their current order, so its 장소 and 계획시간 columns
        // equal grid columns 3 and 1.
        EXPECT_EQ(f.printedLayout, QStringLiteral("DReYxjhss"));
        EXPECT_EQ(f.printed.columns, (QStringList{"노선", "인원", "장소", "계획시간", "상태", "jhsj", "도착시간"}));
        EXPECT_EQ(f.Printed("장소"), OrderedWindowFixture::Column(grid, 3));
        EXPECT_EQ(f.Printed("계획시간"), OrderedWindowFixture::Column(grid, 1));

        // Export holds only the six filtered rows, so no 미순찰 appears; columnKinds gives one kind
        // for each of those rows.
        Button(w, 4)->trigger();
        ASSERT_EQ(f.exported.size(), 1);
        const QStringList sheet = SheetStrings(f.exported.front());
        EXPECT_EQ(sheet.mid(0, 6), (QStringList{"노선", "인원", "장소", "계획시간", "상태", "도착시간"}));
        EXPECT_FALSE(sheet.contains(QStringLiteral("미순찰")));
        // 계획시간 and 도착시간 are dates; the names stay texts.
        const SheetCells book(f.exported.front());
        EXPECT_EQ(book.columnKinds('D'), QStringList(6, QStringLiteral("datetime")));
        EXPECT_EQ(book.columnKinds('F'), QStringList(6, QStringLiteral("datetime")));
        EXPECT_EQ(book.columnKinds('C'), QStringList(6, QStringLiteral("text")));

        // Closing hides the window and leaves gtyxjhss empty.
        Button(w, 5)->trigger();
        EXPECT_FALSE(w.isVisible());
        EXPECT_TRUE(f.Rows("gtyxjhss", "id").isEmpty());
    }
    // The next opening keeps the filter and the order for print.
    f.db->exec("INSERT INTO gtyxjhss (xlmc, jhsj, dd, khzt, ry) VALUES ('R', '2024-05-01 08:00:00', 'B', '미순찰', '-'),"
               " ('R', '2024-05-01 08:00:00', 'A', '정시순찰', 'p')");
    // Of the two rows inserted after the close, only the 정시순찰 one at A passes the kept zt filter,
    // and print lists it.
    OrderedCheckWindow again;
    again.show();
    EXPECT_EQ(again.grid()->model()->rowCount(), 1);
    Button(again, 3)->trigger();
    EXPECT_EQ(f.Printed("장소"), QStringList{"A"});
}

// The filter kept from the last opening is in force when the window opens
// again, and its boxes show it; one they cannot show is not in force.
TEST(OrderedCheckWindow, TheReopenedWindowShowsTheFilterInForce)
{
    // zt on 미순찰 and a time range from May 1 08:00 to May 2 08:30 keep both 창고 visits at 08:10; xl
    // ticked with no route chosen adds no condition.
    OrderedWindowFixture f;
    {
        OrderedCheckWindow w;
        w.show();
        RunCheck(w);
        w.findChild<QCheckBox*>("zt")->setChecked(true);
        w.findChild<QComboBox*>("Combo1")->setCurrentText(QStringLiteral("미순찰"));
        FilterByTime(w, QDateTime(QDate(2024, 5, 1), QTime(8, 0)), QDateTime(QDate(2024, 5, 2), QTime(8, 30)));
        w.findChild<QCheckBox*>("xl")->setChecked(true); // a box with no route chosen filters nothing
        Button(w, 2)->trigger();
        EXPECT_EQ(w.grid()->model()->rowCount(), 2);
        Button(w, 5)->trigger();
    }
    // Each reopening replaces the result rows with three fixed ones: 창고 missed on May 1, 정문 on
    // time on May 1, and 정문 missed on May 2 at 09:10, which falls after the kept end of 08:30.
    auto reopen = [&f] {
        f.db->exec("DELETE FROM gtyxjhss");
        f.db->exec("INSERT INTO gtyxjhss (xlmc, jhsj, dd, khzt, ry) VALUES"
                   " ('정문순찰', '2024-05-01 08:10:00', '창고', '미순찰', '무인원체크'),"
                   " ('정문순찰', '2024-05-01 08:00:00', '정문', '정시순찰', '김철수'),"
                   " ('후문순찰', '2024-05-02 09:10:00', '정문', '미순찰', '무인원체크')");
        return std::make_unique<OrderedCheckWindow>();
    };
    // Returns the ticked boxes in a fixed order, so the result can be compared directly with a
    // list.
    auto ticked = [](OrderedCheckWindow& w) {
        QStringList boxes;
        for (const char* box : {"sj", "xl", "dd", "ry", "zt"})
            if (w.findChild<QCheckBox*>(box)->isChecked())
                boxes << box;
        return boxes;
    };

    std::unique_ptr<OrderedCheckWindow> w = reopen();
    // xl comes back unticked because its empty route was never in force; only the May 1 창고 row
    // passes both 미순찰 and the time range.
    EXPECT_EQ(ticked(*w), (QStringList{"sj", "zt"}));
    EXPECT_EQ(w->findChild<QComboBox*>("Combo1")->currentText(), QStringLiteral("미순찰"));
    EXPECT_TRUE(w->findChild<QComboBox*>("Combo1")->isEnabled());
    EXPECT_EQ(w->findChild<QDateEdit*>("ksrq")->date(), QDate(2024, 5, 1));
    EXPECT_EQ(w->findChild<QTimeEdit*>("kssjstr")->time(), QTime(8, 0));
    EXPECT_EQ(w->findChild<QDateEdit*>("jsrq")->date(), QDate(2024, 5, 2));
    EXPECT_EQ(w->findChild<QTimeEdit*>("jssjstr")->time(), QTime(8, 30));
    EXPECT_TRUE(w->findChild<QTimeEdit*>("jssjstr")->isEnabled());
    EXPECT_EQ(OrderedWindowFixture::Column(*w->grid(), 3), QStringList{"창고"});
    // Searching again without touching the boxes keeps the same rows.
    Button(*w, 2)->trigger();
    EXPECT_EQ(OrderedWindowFixture::Column(*w->grid(), 3), QStringList{"창고"});

    // A place filter whose place is gone from the list cannot be shown: it is dropped.
    w->findChild<QCheckBox*>("dd")->setChecked(true);
    w->findChild<QComboBox*>("DataCombo2")->setCurrentText(QStringLiteral("정문"));
    w->findChild<QCheckBox*>("sj")->setChecked(false);
    // With sj off and dd on 정문, only the missed 정문 row of May 2 is left.
    Button(*w, 2)->trigger();
    EXPECT_EQ(OrderedWindowFixture::Column(*w->grid(), 3), QStringList{"정문"});
    // The old window is destroyed before 정문 leaves the places and before the next window is built.
    w.reset();
    f.db->exec("DELETE FROM gtnhdd WHERE dd = '정문'");
    w = reopen();
    // The kept dd filter names a place no longer in DataCombo2, so it is dropped; zt on 미순찰 alone
    // passes both missed rows, in planned-time order.
    EXPECT_EQ(ticked(*w), QStringList{"zt"});
    EXPECT_EQ(OrderedWindowFixture::Column(*w->grid(), 3), (QStringList{"창고", "정문"}));

    // After a run the filter in force is none, and so the boxes show none.
    RunCheck(*w);
    w.reset();
    w = reopen();
    EXPECT_TRUE(ticked(*w).isEmpty());
    EXPECT_EQ(w->grid()->model()->rowCount(), 3);
}
