// Every window with a grid, over realistic rows (whole times, names of ten
// Korean characters): each cell shows its text whole at the window's first
// size, and the records window gives its grid the room it is enlarged by.

#include "checks/MultiDayCheckWindow.h"
#include "checks/OrderedCheckWindow.h"
#include "checks/UnorderedCheckWindow.h"
#include "display/assessment/AssessmentWindow.h"
#include "display/device/ArchiveWindow.h"
#include "display/plans/DisplayEventsWindow.h"
#include "display/plans/DisplayPersonnelWindow.h"
#include "display/plans/DisplayPlanDetailsWindow.h"
#include "map/MapSetupWindow.h"
#include "plans/MultiDayPlansWindow.h"
#include "plans/PlanWindow.h"
#include "platform/Clock.h"
#include "platform/GridView.h"
#include "platform/Twips.h"
#include "program/ProgramState.h"
#include "records/RecordGridModel.h"
#include "records/RecordsWindow.h"
#include "registration/RegistrationWindow.h"
#include "support/Eventually.h"
#include "support/GridCells.h"
#include "support/TestEnvironment.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace {

// Rows take these lists by index modulo 4, so each text column repeats the same four long texts.
const QStringList People = {QStringLiteral("김철수경비원제일조장"), QStringLiteral("이영희순찰대원둘째반"),
                            QStringLiteral("박민수야간근무책임자"), QStringLiteral("최지우주간경비담당자")};
const QStringList Places = {QStringLiteral("주차장입구동쪽출입문"), QStringLiteral("본관건물뒤편비상계단"),
                            QStringLiteral("지하주차장기계실앞쪽"), QStringLiteral("정문경비실옆화단구역")};
const QStringList Routes = {QStringLiteral("본관주간순찰노선제일"), QStringLiteral("동관야간순찰노선제이")};
// Series used by the display-reader windows; all the others use "0".
const QString Thorn = QStringLiteral("Thorn시리즈");

// Formats a December 2026 moment as whole date-time text, e.g. At(17, 8, 5) gives "2026-12-17
// 08:05:00". Day 17 is the pinned clock's date.
QString At(int day, int hour, int minute, int second = 0)
{
    return QDateTime(QDate(2026, 12, day), QTime(hour, minute, second)).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Tour records of today, the registered cards, routes and plans, and the
// results of a check over 31 days, in the series of the window under test.
struct Site {
    TestEnvironment env;
    // Opened in the member initialiser, so db exists before the constructor body inserts anything.
    std::shared_ptr<platform::Database> db = env.open();

    explicit Site(const QString& series)
    {
        program::Program().CurrentSeries = series;
        program::Program().UserRole = QStringLiteral("최고관리자");
        // Pins the clock to 10:00 on 17 December 2026, so the records dated day 17 are today's.
        platform::SetClock([] { return QDateTime(QDate(2026, 12, 17), QTime(10, 0)); });
        program::OpenDatabase();
        // One transaction wraps the thousands of inserts below, committed at the end.
        db->exec("BEGIN");
        // Record i gets hour i / 12, minute i × 5 % 60 and second i % 60. For example, i = 25
        // gives 02:05:25, and i = 199 gives 16:35:19.
        for (int i = 0; i < 200; ++i)
            db->exec("INSERT INTO gtmain (nh, ry, dd, xjsj, bh, bhsx, sj, sjsz, sblb) "
                     "VALUES ('00000000A001', ?, ?, ?, '2B01', '정문리더기', '순찰내역상황발생', '0', ?)",
                     {People[i % 4], Places[i % 4], At(17, i / 12, i * 5 % 60, i % 60), series});
        for (int i = 0; i < 12; ++i) {
            // Zero-pads to four digits: i = 7 gives "0007". Its last two digits make card
            // "00000000A107", and its last digit is appended to the place name.
            const QString number = QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'));
            db->exec("INSERT INTO gtnhdd (nh, dd, azwz, x, y, sblb) VALUES (?, ?, '본관일층동쪽복도끝', 1000, 1000, ?)",
                     {QStringLiteral("00000000A1") + number.right(2), Places[i % 4] + number.right(1), series});
            db->exec("INSERT INTO gtnhry (nh, bh, ry, lxdh, txdz, sblb) VALUES (?, ?, ?, '010-1234-5678', ?, ?)",
                     {QStringLiteral("00000000B1") + number.right(2), number, People[i % 4], At(16, 8, i), series});
            db->exec("INSERT INTO gtsjsz (nh, bh, sj, sblb) VALUES (?, ?, '화재발생', ?)",
                     {QStringLiteral("00000000C1") + number.right(2), number.right(3), series});
        }
        for (const QString& route : Routes) {
            db->exec("INSERT INTO gtxlmc (xlmc, sblb) VALUES (?, ?)", {route, series});
            for (int stop = 0; stop < 4; ++stop)
                db->exec("INSERT INTO gtxlsz (xlmc, dd, dxydsj, sx, sblb) VALUES (?, ?, 5, ?, ?)",
                         {route, Places[stop], stop + 1, series});
            db->exec("INSERT INTO gtyxjhsz (kssj, xlmc) VALUES ('07:55:00', ?)", {route});
            db->exec("INSERT INTO gtwxjhsz (kssj, jssj, xlmc) VALUES ('07:00:00', '09:00:00', ?)", {route});
            db->exec("INSERT INTO gtdtjhsz (xlmc, ksrq, jsrq) VALUES (?, '2026-12-1', '2026-12-31')", {route});
        }
        db->exec("INSERT INTO gtjhsz (bh, jhmc, tssj) VALUES ('01', '야간순찰', '5')");
        for (const QString& route : Routes)
            db->exec("INSERT INTO gtjhxl (bh, xlmc, kssj, jssj) VALUES ('01', ?, '07:00:00', '09:00:00')", {route});
        // 31 days × 2 routes × 4 stops gives 248 rows in each of the five result tables.
        for (int day = 1; day <= 31; ++day)
            for (const QString& route : Routes)
                for (int stop = 0; stop < 4; ++stop) {
                    // Stop 2 is always unvisited, with an empty arrival; the other stops arrive at
                    // 08:00:17, 08:03:17 and 08:09:17.
                    const QString state = stop == 2 ? QStringLiteral("미순찰") : QStringLiteral("정시순찰");
                    const QString arrived = stop == 2 ? QString() : At(day, 8, stop * 3, 17);
                    db->exec("INSERT INTO gtyxjhss (ry, dd, jhsj, khzt, xlmc, xjsj) VALUES (?, ?, ?, ?, ?, ?)",
                             {People[stop], Places[stop], At(day, 7, 55 + stop), state, route, arrived});
                    db->exec("INSERT INTO gtwxjhss (kssj, jssj, dd, xlmc, khzt, xjsj, ry) VALUES (?, ?, ?, ?, ?, ?, ?)",
                             {At(day, 7, 0), At(day, 9, 0), Places[stop], route, state, arrived, People[stop]});
                    db->exec("INSERT INTO gtdtjhss (kssj, jssj, dd, khzt, xlmc, sdsj, ry) VALUES (?, ?, ?, ?, ?, ?, ?)",
                             {QStringLiteral("2026-12-1"), QStringLiteral("2026-12-31"), Places[stop], state, route,
                              arrived, People[stop]});
                    db->exec("INSERT INTO gtjhkh (bh, jhmc, xlmc, dd, ry, jhsj, xjsj, khzt, sj) "
                             "VALUES ('01', '야간순찰', ?, ?, ?, ?, ?, ?, '화재발생')",
                             {route, Places[stop], People[stop], At(day, 7, 55 + stop), arrived, state});
                }
        db->exec("COMMIT");
    }
    // Clears the pinned clock so later tests see real time.
    ~Site() { platform::SetClock({}); }
};

// One row of the table the first test walks: a trace name, the series the site is filled in, the
// object name of the grid, whether the grid should show times, and a factory for the window.
struct GridWindow {
    const char* name;
    QString series;
    const char* grid;
    // Compared against whether any visible cell matches the time pattern in the first test.
    bool holdsTimes;
    std::function<std::unique_ptr<QWidget>()> open;
};

// Returns a factory that default-constructs Window, so no window is built until a test calls it
// after its Site exists.
template <typename Window>
std::function<std::unique_ptr<QWidget>()> Make()
{
    return [] { return std::make_unique<Window>(); };
}

const std::vector<GridWindow>& Windows()
{
    // Built once on first use; only the factories are stored, never windows.
    static const std::vector<GridWindow> windows = {
        {"records", "0", "MSHFlexGrid1", true, Make<records::RecordsWindow>()},
        {"ordered check", "0", "MSHFlexGrid1", true, Make<checks::OrderedCheckWindow>()},
        {"unordered check", "0", "MSHFlexGrid1", true, Make<checks::UnorderedCheckWindow>()},
        {"multi-day check", "0", "MSHFlexGrid1", true, Make<checks::MultiDayCheckWindow>()},
        {"assessment", Thorn, "MSHFlexGrid1", true, Make<displayassessment::AssessmentWindow>()},
        {"personnel cards", "0", "DataGrid1", true,
         [] { return std::make_unique<registration::RegistrationWindow>(registration::WindowKind::Personnel); }},
        {"checkpoints", "0", "DataGrid1", false,
         [] { return std::make_unique<registration::RegistrationWindow>(registration::WindowKind::Checkpoint); }},
        {"unordered plans", "0", "DataGrid1", true,
         [] { return std::make_unique<plans::PlanWindow>(plans::PlanKind::Unordered); }},
        {"multi-day plans", "0", "DataGrid1", true, Make<plans::MultiDayPlansWindow>()},
        {"map set-up", "0", "DataGrid1", false, Make<maps::MapSetupWindow>()},
        {"display-reader personnel", Thorn, "DataGrid1", true, Make<displayplans::DisplayPersonnelWindow>()},
        {"display-reader events", Thorn, "MSHFlexGrid1", false, Make<displayplans::DisplayEventsWindow>()},
        {"plan details", Thorn, "MSHFlexGrid1", true,
         [] {
             // Set inside the factory, right before construction, to plan "01" and the first route
             // joined by "|"; Site inserts both.
             program::Program().HandOverText = QStringLiteral("01|") + Routes[0];
             return std::make_unique<displayplans::DisplayPlanDetailsWindow>();
         }},
        {"archive events", Thorn, "DataGrid2", false,
         [] { return std::make_unique<displaydevice::ArchiveWindow>(nullptr); }},
    };
    return windows;
}

} // namespace

TEST(GridWindows, EveryCellShowsItsTextWholeAtTheFirstSize)
{
    for (const GridWindow& w : Windows()) {
        SCOPED_TRACE(w.name);
        // A fresh Site per window gives each one its own database filled in its series.
        Site site(w.series);
        std::unique_ptr<QWidget> window = w.open();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        auto* grid = window->findChild<QTableView*>(QString::fromLatin1(w.grid));
        ASSERT_TRUE(grid);
        const QAbstractItemModel& model = *grid->model();
        ASSERT_GT(model.rowCount(), 1);
        // Matches any hh:mm:ss inside a cell, or a cell that is only a date, such as "2026-12-1".
        const QRegularExpression time(QStringLiteral("\\d\\d:\\d\\d:\\d\\d|^\\d{4}-\\d{1,2}-\\d{1,2}$"));
        int times = 0;
        for (int column = 0; column < model.columnCount(); ++column) {
            // Hidden columns show no text, so they are left out of both the time count and the
            // width check.
            if (grid->isColumnHidden(column))
                continue;
            for (int row = 0; row < model.rowCount(); ++row) {
                const QString text = model.index(row, column).data().toString();
                times += text.contains(time) ? 1 : 0;
                EXPECT_TRUE(ShowsWhole(*grid, row, column))
                    << "row " << row << " column " << column << ": " << text.toStdString() << " in "
                    << grid->columnWidth(column) << " pixels";
            }
        }
        // A window expected to hold times must show at least one, and the others none.
        EXPECT_EQ(times > 0, w.holdsTimes);
        // The designed size is the first and smallest.
        EXPECT_EQ(window->minimumSize(), window->size());
    }
}

TEST(GridWindows, TheRecordsWindowGivesItsGridTheRoomItIsEnlargedBy)
{
    Site site(QStringLiteral("0"));
    records::RecordsWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The first size is given in twips and converted with platform::Px.
    EXPECT_EQ(window.size(), QSize(platform::Px(11730), platform::Px(7725)));
    EXPECT_TRUE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
    auto* grid = window.findChild<platform::GridView*>(QStringLiteral("MSHFlexGrid1"));
    ASSERT_TRUE(grid);
    // The six columns stand beside the row numbers without a horizontal
    // scroll bar when what they hold fits.
    ASSERT_EQ(window.grid().dataRows(), 200);
    // Size and column widths are recorded before the resize for later comparison.
    const QSize before = grid->size();
    std::vector<int> widths;
    for (int column = 0; column < 6; ++column)
        widths.push_back(grid->columnWidth(column));

    // The grid must grow by exactly the 400 × 300 the window grows by. No column may shrink, and
    // together they must fill over 97% of the viewport: a 1000-pixel viewport needs more than 970.
    window.resize(window.width() + 400, window.height() + 300);
    EXPECT_EQ(grid->size(), before + QSize(400, 300));
    int sum = 0;
    for (int column = 0; column < 6; ++column) {
        EXPECT_GE(grid->columnWidth(column), widths[size_t(column)]) << column;
        sum += grid->columnWidth(column);
    }
    EXPECT_GT(sum, grid->viewport()->width() * 97 / 100);

    // A width the user sets stays through a search.
    DragColumnEdge(*grid, 1, 50);
    // Records the width that results from dragging column 1's edge, to compare after the "b" key
    // runs again.
    const int dragged = grid->columnWidth(1);
    window.RunKey(QStringLiteral("b"));
    EXPECT_EQ(grid->columnWidth(1), dragged);

    // Returning to the minimum size must restore the grid to its first size exactly.
    window.resize(window.minimumSize());
    EXPECT_EQ(grid->size(), before);
}

TEST(GridWindows, TheRowNumbersOfManyRecordsLeaveTheColumnsInView)
{
    Site site(QStringLiteral("0"));
    // Replaces the site's 200 records with 1200 short ones dated today.
    site.db->exec("DELETE FROM gtmain");
    site.db->exec("BEGIN");
    for (int i = 0; i < 1200; ++i)
        site.db->exec("INSERT INTO gtmain (nh, ry, dd, xjsj, bhsx, sj, sblb) VALUES ('A1', '박', '문', ?, '정문', '화재', '0')",
                      {At(17, 8, i % 60)});
    site.db->exec("COMMIT");
    records::RecordsWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* grid = window.findChild<platform::GridView*>(QStringLiteral("MSHFlexGrid1"));
    ASSERT_EQ(window.grid().dataRows(), 1200);
    // Short waits let the layout settle before the widths are read.
    QTest::qWait(20);
    // Four-digit row numbers make the vertical header wider than Px(200).
    EXPECT_GT(grid->verticalHeader()->width(), platform::Px(200));
    // Only the whole times widen their column past its share; the other
    // columns, as short as their texts, keep theirs beside the row numbers.
    EXPECT_TRUE(ShowsWhole(*grid, 0, 0));
    // The time column's excess over the short column 1 is taken off the total. For example, widths
    // of 180 and 60 give 120 to subtract before comparing with the viewport.
    const int timeGrowth = grid->columnWidth(0) - grid->columnWidth(1);
    int right = 0;
    for (int column = 0; column < 6; ++column)
        right += grid->columnWidth(column);
    EXPECT_LE(right - timeGrowth, grid->viewport()->width());

    // Emptied, the grid shows no horizontal scroll bar.
    window.QueryRecords(2);
    QTest::qWait(20);
    EXPECT_EQ(grid->horizontalScrollBar()->maximum(), 0);
}

TEST(GridWindows, TheEmptyRecordsGridOpensWithoutAHorizontalScrollBar)
{
    // The window lists today's records as it opens; with none, the one empty
    // row's number narrows the room and the columns still fit beside it.
    Site site(QStringLiteral("0"));
    site.db->exec("DELETE FROM gtmain");
    records::RecordsWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* grid = window.findChild<platform::GridView*>(QStringLiteral("MSHFlexGrid1"));
    // Polls for up to 5000 ms until the horizontal scroll range is 0.
    ASSERT_EVENTUALLY_EQ(grid->horizontalScrollBar()->maximum(), 0, 5000);
}
