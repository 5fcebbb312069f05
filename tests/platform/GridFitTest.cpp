// The grids' column widths, the merged cells' text place and the windows
// that grow.

#include "platform/GridView.h"
#include "platform/GrowingDialog.h"
#include "platform/SpanTextDelegate.h"
#include "platform/Twips.h"
#include "support/GridCells.h"
#include "support/ShownText.h"

#include <QScrollBar>
#include <QStandardItemModel>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

using platform::ColumnStarts;
using platform::GridView;

namespace {

const QString Time = QStringLiteral("2026-12-17 08:00:00");
const QString LongName = QStringLiteral("김철수경비원제일조장"); // ten characters

void Fill(QStandardItemModel& model, const std::vector<QStringList>& rows)
{
    model.clear();
    model.setHorizontalHeaderLabels({QStringLiteral("순찰시간"), QStringLiteral("인원"), QStringLiteral("수치")});
    for (const QStringList& row : rows) {
        QList<QStandardItem*> items;
        for (const QString& text : row)
            items << new QStandardItem(text);
        model.appendRow(items);
    }
}

// A shown grid of three columns designed 1500 twips (100 pixels) wide.
struct Grid {
    // The model is declared before the view, so members are destroyed in reverse order and the
    // view goes before the model it points at.
    QStandardItemModel model;
    GridView view;
    explicit Grid(const QSize& size = {600, 300})
    {
        view.setModel(&model);
        view.resize(size);
        ColumnStarts starts;
        // Three columns of 1500 twips each, which the tests expect as 100 pixels each (15 twips to
        // the pixel).
        starts.twips = {1500, 1500, 1500};
        view.SetColumnStarts(starts);
        view.show();
        // This is an expectation rather than an assertion, so a window that never shows is
        // recorded as a failure while the test still runs.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
};

// The width the grid's shown columns take together.
int ColumnsWidth(const QTableView& view)
{
    // Hidden columns add nothing, so the sum can be compared directly with the viewport width.
    int sum = 0;
    for (int c = 0; c < view.model()->columnCount(); ++c)
        sum += view.isColumnHidden(c) ? 0 : view.columnWidth(c);
    return sum;
}

} // namespace

TEST(GridColumns, GrowToHoldTheirTextsAndNeverShrinkBelowTheDesign)
{
    Grid g;
    // Column 0 holds a full timestamp, wider than 100 pixels, so it must grow; column 2 holds only
    // digits and stays at its design width.
    Fill(g.model, {{Time, LongName, QStringLiteral("1")}, {Time, QStringLiteral("박"), QStringLiteral("2")}});
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 3; ++column)
            EXPECT_TRUE(ShowsWhole(g.view, row, column)) << row << "," << column;
    EXPECT_GT(g.view.columnWidth(0), 100);
    EXPECT_EQ(g.view.columnWidth(2), 100);

    // Rows read later, in batches, widen the columns too.
    g.model.appendRow({new QStandardItem(QStringLiteral("x")),
                       new QStandardItem(LongName + LongName), new QStandardItem(QStringLiteral("3"))});
    // This row is appended after the view is shown, and the doubled name must still widen column
    // 1.
    EXPECT_TRUE(ShowsWhole(g.view, 2, 1));

    // Filled anew with short texts, the columns go back to their design.
    Fill(g.model, {{QStringLiteral("08:00"), QStringLiteral("박"), QStringLiteral("1")}});
    // Fill clears the model before refilling it, and with only short texts left, columns 0 and 1
    // shrink back to exactly 100 pixels.
    EXPECT_EQ(g.view.columnWidth(0), 100);
    EXPECT_EQ(g.view.columnWidth(1), 100);
}

TEST(GridColumns, AWidthTheUserDragsStaysThroughReloadsAndTheCutTextShowsInATooltip)
{
    Grid g;
    Fill(g.model, {{Time, LongName, QStringLiteral("1")}});
    // This is the width after fitting to the long name, not the bare design width, and the drag
    // narrows it by 60 pixels.
    const int designed = g.view.columnWidth(1);
    DragColumnEdge(g.view, 1, -60);
    const int dragged = g.view.columnWidth(1);
    ASSERT_LT(dragged, designed);
    // Only the dragged column is flagged as sized by the user.
    EXPECT_TRUE(g.view.columns().userSized(1));
    EXPECT_FALSE(g.view.columns().userSized(0));

    Fill(g.model, {{Time, LongName, QStringLiteral("1")}, {Time, LongName, QStringLiteral("2")}});
    // Reapplying the starts read back from the view carries the dragged width, so a reload does
    // not refit it to the text.
    g.view.SetColumnStarts(g.view.columns().starts());
    EXPECT_EQ(g.view.columnWidth(1), dragged);
    // An undragged column still fits its content after the reload.
    EXPECT_TRUE(ShowsWhole(g.view, 0, 0));

    // The name no longer fits: pointing at it shows it whole.
    const QRect cell = g.view.visualRect(g.model.index(0, 1));
    // Column 1 is now too narrow for the name, so the tooltip must hold the full text.
    ShowToolTip(*g.view.viewport(), cell.center());
    EXPECT_EQ(QToolTip::text(), LongName);
    // The tooltip is hidden so it does not carry into later tests.
    QToolTip::hideText();
}

TEST(GridColumns, ShareTheRoomOfTheGridTheyWereDesignedFor)
{
    // Four columns that fill a grid designed 6000 twips (400 pixels) wide:
    // beside the row numbers they fit without a horizontal scroll bar, and
    // an enlarged grid widens them in proportion.
    QStandardItemModel model(3, 4);
    GridView view;
    view.setModel(&model);
    view.resize(400, 200);
    ColumnStarts starts;
    starts.twips = {1500, 1500, 1500, 1500, 0};
    // A design room of 6000 twips is 400 pixels, exactly the four 1500-twip columns, so they share
    // whatever room the grid has.
    starts.designRoomTwips = 6000;
    view.SetColumnStarts(starts);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    EXPECT_LE(ColumnsWidth(view), view.viewport()->width());
    // Up to 4 pixels may be lost to rounding when the room is shared among the columns.
    EXPECT_GE(ColumnsWidth(view), view.viewport()->width() - 4);
    EXPECT_EQ(view.horizontalScrollBar()->maximum(), 0);

    view.resize(800, 200);
    EXPECT_GE(ColumnsWidth(view), view.viewport()->width() - 4);
    EXPECT_LE(ColumnsWidth(view), view.viewport()->width());
    // Doubling the width scales all four columns alike, so the first and last stay within a pixel
    // of each other.
    EXPECT_NEAR(view.columnWidth(0), view.columnWidth(3), 1);
}

TEST(GridColumns, KeptInViewTheWidestGiveWayAndHeadingsStayWhole)
{
    // Two long names, a long heading over short numbers and a short column,
    // in a grid too narrow for the names: every column stays in view.
    QStandardItemModel model;
    model.setHorizontalHeaderLabels({QStringLiteral("노선명칭"), QStringLiteral("장소"),
                                     QStringLiteral("다음순찰장소까지 시간"), QStringLiteral("순서")});
    model.appendRow({new QStandardItem(LongName + LongName), new QStandardItem(LongName + LongName),
                     new QStandardItem(QStringLiteral("8")), new QStandardItem(QStringLiteral("1"))});
    GridView view;
    view.setModel(&model);
    view.resize(420, 200);
    ColumnStarts starts;
    // There is no per-column list here; the checks below show that fitsRoom keeps every column in
    // view inside the 420-pixel grid.
    starts.othersTwips = 1500;
    starts.fitsRoom = true;
    view.SetColumnStarts(starts);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // In view means the columns fit the viewport and the horizontal scroll bar has no range.
    const auto inView = [&] {
        return ColumnsWidth(view) <= view.viewport()->width() && view.horizontalScrollBar()->maximum() == 0;
    };
    EXPECT_TRUE(inView());
    for (int c = 0; c < 4; ++c)
        EXPECT_GE(view.columnWidth(c), view.horizontalHeader()->sectionSizeHint(c)) << c;
    // The two equally long name columns give up the same width.
    EXPECT_EQ(view.columnWidth(0), view.columnWidth(1));
    // The shrunk name is cut, while the short column 3 still shows whole.
    EXPECT_FALSE(ShowsWhole(view, 0, 0));
    EXPECT_TRUE(ShowsWhole(view, 0, 3));
    // A cut name keeps its end, where two route names often differ.
    EXPECT_EQ(view.textElideMode(), Qt::ElideMiddle);

    // A width the user gives a column stays; the others give way around it.
    DragColumnEdge(view, 3, 40);
    const int dragged = view.columnWidth(3);
    // After the drag widens column 3 by 40 pixels, the starts are reapplied; that width is kept
    // and the other columns shrink so all stay in view.
    view.SetColumnStarts(view.columns().starts());
    EXPECT_EQ(view.columnWidth(3), dragged);
    EXPECT_TRUE(inView());

    // Room for every text: each shows whole.
    view.resize(1400, 200);
    EXPECT_TRUE(ShowsWhole(view, 0, 0));
    EXPECT_TRUE(ShowsWhole(view, 0, 1));
}

TEST(GridColumns, TheLastColumnCanReachTheRightEdge)
{
    Grid g;
    Fill(g.model, {{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}});
    ColumnStarts starts;
    starts.twips = {1500, 1500, 0};
    // The last column has 0 twips and is hidden, while column 1 stretches to the viewport's right
    // edge; column 0 keeps its 100 pixels.
    starts.lastFills = true;
    g.view.SetColumnStarts(starts);
    EXPECT_TRUE(g.view.isColumnHidden(2));
    EXPECT_EQ(g.view.columnWidth(0), 100);
    EXPECT_EQ(g.view.columnWidth(0) + g.view.columnWidth(1), g.view.viewport()->width());
}

// The text rectangle is the span clipped at the viewport's top, one line high, cut short where
// less than a line is left. For example, a span at -185 with height 190 ends at 5, giving {10, 0,
// 100, 5}. A span at 290 leaves 10 pixels of the 300-pixel view. Spans wholly outside the view
// give an empty rectangle.
TEST(MergedCells, TextStandsAtTheTopOfThePartInView)
{
    const QRect viewport(0, 0, 400, 300);
    constexpr int line = 19;
    struct Case {
        const char* what;
        QRect span;
        QRect text;
    };
    const Case cases[] = {
        {"whole span in view", {10, 40, 100, 190}, {10, 40, 100, line}},
        {"begins above the view", {10, -500, 100, 700}, {10, 0, 100, line}},
        {"taller than the view", {10, -500, 100, 2000}, {10, 0, 100, line}},
        {"begins near the bottom", {10, 290, 100, 190}, {10, 290, 100, 10}},
        {"ends just inside the top", {10, -185, 100, 190}, {10, 0, 100, 5}},
        {"above the view", {10, -400, 100, 190}, {}},
        {"below the view", {10, 310, 100, 190}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::SpanTextRect(c.span, viewport, line), c.text) << c.what;
}

TEST(GrowingWindow, OpensAtItsDesignedSizeAndGivesTheRoomToItsControls)
{
    platform::GrowingDialog window(nullptr);
    window.resize(400, 300);
    auto* grid = new QWidget(&window);
    grid->setGeometry(0, 40, 300, 260);
    auto* side = new QWidget(&window);
    side->setGeometry(300, 40, 100, 100);
    auto* fixed = new QWidget(&window);
    fixed->setGeometry(10, 5, 50, 30);
    // The grid takes the window's growth in both width and height, the side widget moves right by
    // the width growth, and the unregistered widget stays put.
    window.Grows(grid, platform::GrowingDialog::TakesRoom);
    window.Grows(side, platform::GrowingDialog::KeepsRight);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The designed 400x300 size becomes the minimum, and there is no maximum.
    EXPECT_EQ(window.minimumSize(), QSize(400, 300));
    EXPECT_EQ(window.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    EXPECT_TRUE(window.windowFlags() & Qt::WindowMaximizeButtonHint);

    window.resize(700, 500);
    // The window grew by 300 by 200, so the grid goes from 300x260 to 600x460 and the side widget
    // moves from x 300 to x 600 at the same size.
    EXPECT_EQ(grid->geometry(), QRect(0, 40, 600, 460));
    EXPECT_EQ(side->geometry(), QRect(600, 40, 100, 100));
    EXPECT_EQ(fixed->geometry(), QRect(10, 5, 50, 30));
    window.resize(400, 300);
    // Shrinking back restores the designed geometry exactly.
    EXPECT_EQ(grid->geometry(), QRect(0, 40, 300, 260));
}
